// The healing items of a battle: the panel of equipped items, their use, and the
// painkiller's countdown. Health itself belongs to Person.

#include "flow/menu_manager.h"

#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "player/mendamage.h"
#include "player/person.h"

namespace ct {

namespace {

// A slot key names the equipped variant: 1 or 2. Anything else is read as none, so no
// button outside the three of a kind is ever looked at.
int slotValue(const SaveStore& store, SavedKey key) {
  const int v = store.getInt(key);
  return v == 1 || v == 2 ? v : 0;
}

constexpr float kFirstAidKit = 50;

}  // namespace

void MenuManager::setUpHealingPanel() {
  const SaveStore& store = engine().store();
  const int apk = slotValue(store, saved::apk);
  const int adn = slotValue(store, saved::adn);
  const int f = slotValue(store, saved::f);
  add->setActive(apk != 0 || adn != 0 || f != 0);
  if (apk != 0) mpk[std::size_t(apk)]->setActive(true);
  if (adn != 0) madr[std::size_t(adn)]->setActive(true);
  if (f != 0) mfak[std::size_t(f)]->setActive(true);
}

// While a painkiller runs, health is put back every frame and the countdown falls by
// twice the frame's game time: a painkiller of 15 lasts 7.45 seconds.
void MenuManager::countDownPainkiller() {
  const float dt = engine().time().deltaTime();
  timer -= dt;
  if (!painkiller) return;
  person_->PlayerHP = php;
  timer -= dt;
  Painkill->setActive(true);
  Pkline->transform.scale = {timer / 30, 1, 1};
  if (timer <= 0.1f) {
    painkiller = false;
    Painkill->setActive(false);
    if (Object* man = scene().find("/Men/Menanim"))
      if (auto* damage = man->get<Mendamage>()) damage->setEnabled(true);
  }
}

void MenuManager::takePainkiller(float seconds, SavedKey ownershipKey, int button) {
  php = person_->PlayerHP;
  timer = seconds;
  SaveStore& store = engine().store();
  store.setInt(ownershipKey, 0);
  store.setInt(saved::apk, 0);
  mpk[std::size_t(button)]->setActive(false);
  painkiller = true;
}

// Adds the amount when there is room for all of it, else fills health to the maximum.
void MenuManager::heal(float amount, SavedKey ownershipKey, SavedKey slotKey,
                       const ObjectRef& button) {
  SaveStore& store = engine().store();
  store.setInt(ownershipKey, 0);
  store.setInt(slotKey, 0);
  const float gap = float(person_->maxHP) - person_->PlayerHP;
  if (gap >= amount)
    person_->PlayerHP += amount;
  else
    person_->PlayerHP = float(person_->maxHP);
  button->setActive(false);
}

void MenuManager::pk() { takePainkiller(15, saved::pk, 1); }
void MenuManager::pkx2() { takePainkiller(30, saved::pk2, 2); }
void MenuManager::adr() { heal(15, saved::adr, saved::adn, madr[1]); }
void MenuManager::adrx2() { heal(30, saved::adr2, saved::adn, madr[2]); }
void MenuManager::fak() { heal(kFirstAidKit, saved::fak, saved::f, mfak[1]); }
void MenuManager::fakbig() { heal(100, saved::fakb, saved::f, mfak[2]); }

}  // namespace ct
