#include "player/person.h"

#include <algorithm>
#include <cassert>

#include "flow/menu_manager.h"
#include "flow/saved_choices.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui.h"
#include "player/held_button.h"
#include "player/guns.h"

namespace ct {

void Person::start() {
  SaveStore& store = engine().store();
  store.setInt(saved::isLeft, 0);
  a = savedGender(store);
  h = savedHelmet(store);
  if (h == 0) store.setInt(saved::PlayerHP, 100);
  const int hp = store.getInt(saved::PlayerHP);
  PlayerHP = float(hp);
  maxHP = hp;
  if (Object* beyond = HPbeyond.get()) {
    const float share = std::clamp(1 - float(hp) / 200, 0.f, 1.f);
    beyond->get<UiRect>()->size.x *= share;
    beyond->setActive(share > 0);
  }
  mainpersonmove[std::size_t(a)]->setActive(true);
  personanimator = mainperson[std::size_t(a)]->get<Animator>();
  assert(personanimator && "the body carries its animator");
  isWalking_ = personanimator->parameterIndex("isWalking");
  isStending_ = personanimator->parameterIndex("isStending");
  dead_ = personanimator->parameterIndex("Dead");

  menu_ = object().get<MenuManager>();
  guns_ = object().get<Guns>();
  assert(menu_ && guns_ && "Person sits on /GameManager with the driver and the weapons");
  hpAnimator_ = Hp->get<Animator>();
  hpblink_ = hpAnimator_->parameterIndex("Hpblink");
  hpblinkout_ = hpAnimator_->parameterIndex("Hpblinkout");
}

// The walk is a distance per frame, stopped by a time scale of 0. The bounds are
// tested before the step, so the root passes a bound by at most one step.
void Person::update() {
  Hpcontroler();
  Object& root = *mainpersonmove[std::size_t(a)];
  const float step = speed * engine().time().timeScale();
  if (right && root.transform.position.x <= kRightBound) root.transform.position.x += step;
  if (left && root.transform.position.x >= kLeftBound) root.transform.position.x -= step;
  // The space bar walks right too, but neither turns the body nor records the facing.
  const Input& input = engine().input();
  if (input.keyWentDown("space")) pressWalkRight();
  if (input.keyWentUp("space")) releaseWalkRight();
}

void Person::setWalking(bool walking) {
  personanimator->setBool(isWalking_, walking);
  personanimator->setBool(isStending_, !walking);
}

void Person::pressWalkRight() {
  moveHeldButton(*RightButton, 6);
  setWalking(true);
  isLeft = false;
  right = true;
}

void Person::releaseWalkRight() {
  moveHeldButton(*RightButton, -6);
  setWalking(false);
  right = false;
}

// A press of one direction is refused while the other is held.
void Person::OnPointerDownRight() {
  if (left) return;
  pressWalkRight();
  Flip();
}

void Person::OnPointerUpRight() {
  if (left) return;
  releaseWalkRight();
}

void Person::OnPointerDownLeft() {
  if (right) return;
  moveHeldButton(*LeftButton, 6);
  setWalking(true);
  left = true;
  isLeft = true;
  Flip();
}

void Person::OnPointerUpLeft() {
  if (right) return;
  moveHeldButton(*LeftButton, -6);
  setWalking(false);
  left = false;
}

// Only the body turns; a body turned about the vertical axis mirrors its gun, so the
// muzzle moves to the side it faces.
void Person::Flip() {
  Object& body = *mainperson[std::size_t(a)];
  SaveStore& store = engine().store();
  if (isLeft) {
    body.transform.euler = {0, 180, 0};
    store.setInt(saved::isLeft, 1);
  } else {
    store.setInt(saved::isLeft, 0);
    body.transform.euler = {0, 0, 0};
  }
}

// The bar is scaled against a fixed 200, so a full 100 fills half of it.
void Person::Hpcontroler() {
  HPline->transform.scale = {PlayerHP >= 0 ? PlayerHP / 200 : 0, 1, 1};
  hpAnimator_->setBool(hpblink_, PlayerHP <= 25);
  hpAnimator_->setBool(hpblinkout_, !(PlayerHP <= 25));
  if (PlayerHP <= 0) {
    OnPointerUpLeft();
    OnPointerUpRight();
    personanimator->setBool(dead_, true);
    menu_->GameOver();
    guns_->GameOvergunsenable();
  }
}

}  // namespace ct
