#include "player/guns.h"

#include <cassert>
#include <charconv>

#include "flow/saved_choices.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "player/held_button.h"
#include "player/shot.h"

namespace ct {

void Guns::start() {
  audioData = object().get<AudioSource>();
  SaveStore& store = engine().store();
  g = store.getInt(saved::gun);
  a = savedGender(store);
  h = savedHelmet(store);
  const int spare = armed() ? BulletCount[std::size_t(g)] : 0;
  store.setInt(saved::Bullets, spare);
  b = magazine();
  showCounter(b, spare);
  auto& helmets = a == 0 ? helmetman : helmetwomen;
  if (armed()) {
    Object& gun = *shownGun();
    gunanimator = gun.get<Animator>();
    shot_ = gun.get<Shot>();
    assert(gunanimator && shot_ && "every gun carries its animator and its discharge");
    gun.setActive(true);
    isShooting_ = gunanimator->parameterIndex("isShooting");
    isStending_ = gunanimator->parameterIndex("isStending");
    isReloading_ = gunanimator->parameterIndex("isReloading");
    isReloadingSteding_ = gunanimator->parameterIndex("isReloadingSteding");
  }
  helmets[std::size_t(h)]->setActive(true);
}

void Guns::update() {
  timerreloading += engine().time().deltaTime();
  bs = engine().store().getInt(saved::Bullets);
  showCounter(b, bs);
  if (waitingToShoot_ && b > 0 && shot_->ready()) {
    waitingToShoot_ = false;
    setPair(isShooting_, isStending_);
  }
  // An empty magazine stops the shooting animation even while the button is held.
  if (b <= 0) setPair(isStending_, isShooting_);
}

// Sets parameter `on` true and `off` false on the shown gun's animator.
void Guns::setPair(int on, int off) {
  if (!gunanimator) return;  // unarmed
  gunanimator->setBool(on, true);
  gunanimator->setBool(off, false);
}

void Guns::showCounter(int inMagazine, int spare) {
  char buf[32];
  char* at = std::to_chars(buf, buf + 12, inMagazine).ptr;
  *at++ = '/';
  at = std::to_chars(at, buf + sizeof buf, spare).ptr;
  Bullets->setText(std::string_view(buf, std::size_t(at - buf)));
}

void Guns::OnPointerDownShot() {
  if (reload) return;
  timerreloading = 0;
  if (b <= 0) {
    audioData->playOneShot(nobullet);
  } else {
    // The first shot of a press leaves at once, unless the last one was too recent:
    // then it leaves as soon as the gun is ready, if the button is still held.
    if (!shot_ || shot_->ready()) {
      setPair(isShooting_, isStending_);
    } else {
      waitingToShoot_ = true;
    }
    sh = true;
  }
  moveHeldButton(*ShotButton, 6);
}

void Guns::OnPointerUpShot() {
  if (reload) return;
  moveHeldButton(*ShotButton, -6);
  setPair(isStending_, isShooting_);
  timerreloading = 0;
  sh = false;
  waitingToShoot_ = false;
}

// The magazine is refilled at once; the wait only keeps the fire button away. A
// reload needs more than 0.2 s since the fire button was last pressed or released.
void Guns::OnPointerDownReload() {
  if (timerreloading <= 0.2f) return;
  setPair(isStending_, isShooting_);
  // The key, not last frame's copy: a kill in this frame has already added to it.
  bs = engine().store().getInt(saved::Bullets);
  if (bs <= 0 || sh) return;
  const int missing = magazine() - b;
  if (bs >= missing) {
    bs -= missing;
    engine().store().setInt(saved::Bullets, bs);
    b = magazine();
  } else {
    b += bs;
    engine().store().setInt(saved::Bullets, 0);
  }
  setPair(isReloading_, isReloadingSteding_);
  ShotButton->setActive(false);
  reload = true;
  engine().time().setTimeScale(1);
  Example();
}

void Guns::Example() {
  if (!reload) return;
  const float wait = armed() ? reloadtime[std::size_t(g)] : 0.f;
  startWait(wait, [this] {
    ShotButton->setActive(true);
    reload = false;
  });
}

const Object* Guns::shownMuzzle() const {
  if (!armed()) return nullptr;
  const Object* gun = (a == 0 ? gunman : gunwoman)[std::size_t(g)].get();
  return gun ? gun->child("BulletPos") : nullptr;
}

void Guns::OnPointerUpReload() { setPair(isReloadingSteding_, isReloading_); }

void Guns::GameOvergunsenable() {
  OnPointerUpReload();
  OnPointerUpShot();
  if (armed()) shownGun()->setActive(false);
}

}  // namespace ct
