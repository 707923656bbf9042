#include "player/mendamage.h"

#include <cassert>

#include "flow/saved_keys.h"
#include "flow/wallet.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "player/impact_sounds.h"
#include "player/person.h"

namespace ct {

namespace {

struct BulletHit {
  std::string_view tag;
  float damage;
};

constexpr BulletHit kBulletHits[] = {
    {"BulletP2", 5}, {"BulletP3", 10}, {"BulletSF", 14}, {"BulletSM", 25},
    {"BulletFM", 14}, {"BulletFF", 10}, {"BulletB", 20},
};

}  // namespace

float Mendamage::bulletDamage(std::string_view tag) {
  for (const BulletHit& hit : kBulletHits)
    if (hit.tag == tag) return hit.damage;
  return 0;
}

void Mendamage::start() {
  engine().store().setInt(saved::rew, 0);
  feetsource = object().get<AudioSource>();
  Object* manager = scene().find("/GameManager");
  assert(manager && "the character sits on /GameManager");
  if (manager) person_ = manager->get<Person>();
  if (manager) impacts_ = manager->get<ImpactSounds>();
  assert(person_ && "the driver's Person sits on /GameManager");
}

// Recomputed every frame, so free coins claimed after the death show at once.
void Mendamage::update() {
  const SaveStore& store = engine().store();
  score = store.getInt(saved::score);
  // Integer division drops the remainder: a score of 43 with 5 in the other key gives 5 + 10 = 15.
  coin = store.getInt(saved::rew) + score / 4;
  gocoin->setInt(coin);
}

void Mendamage::onTriggerEnter(Object& other) {
  const float damage = bulletDamage(other.tag());
  if (damage == 0) return;
  person_->PlayerHP -= damage;
  showBlood(engine().random().range(0, 3));
  if (impacts_) impacts_->hitTaken();
}

// A splash already shown runs on; once the death has removed them, none shows.
void Mendamage::showBlood(int splash) {
  if (Object* o = blood[std::size_t(splash)].get()) o->setActive(true);
}

void Mendamage::polic() {
  // Blows use a fixed splash, 1 here and 2 in hulig(), while bullets pick one at random.
  showBlood(1);
  person_->PlayerHP -= 30;
}

void Mendamage::hulig() {
  showBlood(2);
  person_->PlayerHP -= 40;
}

// Pays the total as update() last stored it, without rereading the keys.
void Mendamage::dead() { payIntoWallet(engine().store(), coin); }

void Mendamage::deadaudio() {
  feetsource->playOneShot(deadsound);
  for (ObjectRef& splash : blood)
    if (Object* o = splash.get()) scene().destroy(*o);
}

void Mendamage::leftaudio() { feetsource->playOneShot(leftsound); }
void Mendamage::rightaudio() { feetsource->playOneShot(rightsound); }

}  // namespace ct
