#include "enemies/enemy.h"

#include <cassert>

#include "enemies/enemy_maker.h"
#include "flow/saved_choices.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "player/impact_sounds.h"
#include "player/mendamage.h"

namespace ct {

namespace {

// Health a hit costs, by the gun index of the "gun" key.
constexpr float kGunDamage[14] = {10, 15, 12, 35, 42, 30, 35, 40, 70, 90, 95, 15, 17, 12};

constexpr float kWalkSpeed = 0.4f;
constexpr float kBulletSpeed = 100;
constexpr float kQuietVolume = 0.1f;
constexpr float kRemoveAfter = 3.0f;

}  // namespace

float Enemy::gunDamage(int gun) { return gun >= 0 && gun < 14 ? kGunDamage[gun] : 0.f; }

void Enemy::start() {
  Object* manager = scene().find("GameManager");
  assert(manager && "the spawner sits on GameManager");
  if (manager) maker_ = manager->get<EnemyMaker>();
  if (manager) impacts_ = manager->get<ImpactSounds>();
  if (maker_->enemycounterscene <= kFullVolumeSlots - 1) {
    maker_->enemycounterscene += 1;
    svolume = true;
  }
  aded = engine().random().range(0, 3);
  shotsource = object().get<AudioSource>();
  distance = engine().random().range(distance0, distance1);
  mainperson[0] = scene().find("/Men/Menanim");
  mainperson[1] = scene().find("/Women/Womenanim");
  const SaveStore& store = engine().store();
  a = savedGender(store);
  g = store.getInt(saved::gun);
  enemyanimator = enemy->get<Animator>();
  assert(enemyanimator && "the enemy's body carries its animator");

  if (Object* body = mainperson[std::size_t(a)].get()) targetDamage_ = body->get<Mendamage>();
  const Animator& anim = *enemyanimator;
  p_ = {anim.parameterIndex("isWalking"),        anim.parameterIndex("isWalkingStending"),
        anim.parameterIndex("isShooting"),       anim.parameterIndex("isStending"),
        anim.parameterIndex("isDamage"),         anim.parameterIndex("isDamageStending"),
        anim.parameterIndex("isDead")};
}

void Enemy::update() {
  if (!svolume) takeSlotIfFree();
  if (enemyHP <= 0) {
    dead = true;
    deadtimer += engine().time().deltaTime();
  }
  // Removal takes effect at the end of the frame; this step still runs to its end.
  if (deadtimer > kRemoveAfter) scene().destroy(object());
  if (dead)
    dying();
  else if (!damage)
    approach();
}

// An enemy that started while all six slots were held becomes loud in the first frame
// in which one is free.
void Enemy::takeSlotIfFree() {
  if (maker_->enemycounterscene > kFullVolumeSlots - 1) {
    shotsource->volume = kQuietVolume;
  } else {
    maker_->enemycounterscene += 1;
    test = true;
    shotsource->volume = 1.0f;
    svolume = true;
  }
}

// Turns toward the character and walks at a distance per frame; attacks from within
// the stop distance, both ends included.
void Enemy::approach() {
  timetogo += engine().time().deltaTime();
  Object& root = object();
  const float targetX = mainperson[std::size_t(a)]->worldPosition().x;  // stands still in this step
  const float step = speed * engine().time().timeScale();
  if (enemy->worldPosition().x > targetX) {
    root.transform.position.x -= step;
    root.transform.euler = {0, 0, 0};
    speedbullet = -kBulletSpeed;
  } else {
    root.transform.position.x += step;
    root.transform.euler = {0, 180, 0};
    speedbullet = kBulletSpeed;
  }
  const float dx = enemy->worldPosition().x - targetX;
  if (dx > distance || dx < -distance) {
    isWalking = true;
    shootout();
    walk();
  } else {
    isWalking = false;
    walkout();
    shoot();
  }
}

// Runs in every frame until the removal; the reward is paid in the first of them.
// The spare bullets are added to the key as it stands, so a reward paid in the same
// frame as another kill or a reload is never lost.
void Enemy::dying() {
  setParam(p_.isDamage, false);
  setParam(p_.isDamageStending, true);
  walkout();
  shootout();
  setParam(p_.isDead, true);
  if (plus) return;
  if (svolume) maker_->enemycounterscene -= 1;
  SaveStore& store = engine().store();
  store.setInt(saved::score, store.getInt(saved::score) + plusscore);
  store.setInt(saved::Bullets, store.getInt(saved::Bullets) + plusBullet);
  plus = true;
}

void Enemy::walk() {
  if (timetogo <= deltatime) return;
  setParam(p_.isWalking, true);
  setParam(p_.isWalkingStending, false);
  speed = kWalkSpeed;
}

void Enemy::walkout() {
  setParam(p_.isWalking, false);
  setParam(p_.isWalkingStending, true);
  speed = 0;
}

void Enemy::shoot() {
  setParam(p_.isShooting, true);
  setParam(p_.isStending, false);
  timetogo = 0;
}

void Enemy::shootout() {
  setParam(p_.isShooting, false);
  setParam(p_.isStending, true);
}

// A player bullet freezes the enemy in its hit animation, dying or not; with a gun
// outside the fourteen it costs no health.
void Enemy::onTriggerEnter(Object& other) {
  if (!other.hasTag("Bullet")) return;
  damage = true;
  shootout();
  walkout();
  const bool alive = enemyHP > 0;
  enemyHP -= gunDamage(g);
  setParam(p_.isDamage, true);
  setParam(p_.isDamageStending, false);
  if (impacts_ && alive) impacts_->hitGiven(*enemy, enemyHP <= 0);
}

void Enemy::damageout() {
  damage = false;
  setParam(p_.isDamage, false);
  setParam(p_.isDamageStending, true);
}

void Enemy::shot() {
  assert(Bulletpref && "a shooting enemy has its bullet template");
  Object& bullet = scene().instantiate(*Bulletpref, BulletPos->worldPosition());
  Bullet = bullet;
  auto* body = bullet.get<Rigidbody2D>();
  assert(body && "an enemy bullet has a physics body");
  if (body) body->setVelocity({speedbullet, 0});
}

void Enemy::shotaudio() { shotsource->playOneShot(audioshot); }

void Enemy::policeman1() {
  targetDamage_->polic();
  if (impacts_) impacts_->blowLanded(*enemy);
}
void Enemy::huligan() {
  targetDamage_->hulig();
  if (impacts_) impacts_->blowLanded(*enemy);
}

void Enemy::audiodead() { shotsource->playOneShot(deadsound[std::size_t(aded)]); }

}  // namespace ct
