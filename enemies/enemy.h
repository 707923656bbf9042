#pragma once
// A policeman or a hooligan, on the root of every enemy template. Its frame step only
// decides when the enemy walks, stands, attacks, flinches and dies, through the
// parameters of its body's animator; the attacks themselves (a bullet, a blow) are
// events of the body's animations, so the animation sets the rate of attack.
//
// Six enemies at a time play their sounds at full volume; the others whisper, so a
// crowded street does not drown the player's own gun.

#include <array>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

struct Template;
class EnemyMaker;
class Mendamage;

class Enemy : public Component {
 public:
  static constexpr int kFullVolumeSlots = 6;

  bool svolume = false;
  bool test = false;
  std::array<ClipRef, 4> deadsound;
  int plusscore = 0;
  int plusBullet = 0;
  ObjectRef enemy;
  float speed = 0;
  float distance0 = 0;
  float distance1 = 0;
  float distance = 0;
  float timetogo = 0;
  bool isWalking = false;
  float deltatime = 0;
  int a = 0;
  int g = 0;
  const Template* Bulletpref = nullptr;
  ObjectRef BulletPos;
  float speedbullet = 0;
  float enemyHP = 0;
  bool damage = false;
  bool dead = false;
  float deadtimer = 0;
  bool plus = false;
  ClipTakes audioshot;
  int aded = 0;

  // The four states, set by the frame step and the hit.
  void walk();
  void walkout();
  void shoot();
  void shootout();

  // Events of the body's animations.
  void shot();
  void shotaudio();
  void policeman1();
  void huligan();
  void damageout();  // the end of the hit animation
  void audiodead();

  // Health a player bullet costs an enemy with this gun equipped; 0 outside the 14.
  static float gunDamage(int gun);

 protected:
  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;

 private:
  std::array<ObjectRef, 2> mainperson;
  Ref<Animator> enemyanimator;
  ObjectRef Bullet;
  Ref<AudioSource> shotsource;

  void takeSlotIfFree();
  void approach();
  void dying();
  void setParam(int index, bool value) { enemyanimator->setBool(index, value); }

  Ref<EnemyMaker> maker_;
  Ref<Mendamage> targetDamage_;
  struct Params {
    int isWalking = -1, isWalkingStending = -1, isShooting = -1, isStending = -1;
    int isDamage = -1, isDamageStending = -1, isDead = -1;
  } p_;
};

}  // namespace ct
