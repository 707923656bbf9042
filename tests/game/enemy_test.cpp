// Enemies on a small street with the man at x = 100: the approach, the attack, hits by
// real player bullets, the death and its reward, and the full-volume slots.

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics.h"
#include "player/bullet_move.h"
#include "player/shot.h"
#include "street_fixture.h"

namespace ct::test {
namespace {

bool param(Enemy& e, const char* p) { return e.enemy->get<Animator>()->getBool(p); }

// A player bullet at x, flying right (the man faces right).
void bulletAt(Street& s, float x) {
  Object& b = s.scene().create("Bullet");
  b.setTag("Bullet");
  b.transform.position = {x, 2, 0};
  b.add<Rigidbody2D>().type = BodyType::Dynamic;
  b.add<BoxCollider2D>().size = {2, 1};
  b.add<BulletMove>();
}

TEST(Enemy, WaitsWalksInAndAttacksFromItsDistance) {
  Street s;
  s.startBattle();
  Enemy& e = s.spawnEnemy(*s.enemyTemplate({.speed = 0, .distance0 = 10, .distance1 = 10}), 130);
  Object& root = e.object();
  s.frames(20);  // 1/3 s: still waiting, turned toward the man
  EXPECT_EQ(root.transform.position.x, 130);
  EXPECT_EQ(root.transform.euler.y, 0);
  EXPECT_EQ(e.speedbullet, -100);
  EXPECT_FALSE(param(e, "isWalking"));
  s.frames(14);
  EXPECT_TRUE(param(e, "isWalking"));
  EXPECT_LT(root.transform.position.x, 130);
  const float x = root.transform.position.x;
  s.menu().GamePause();
  s.frames(10);
  EXPECT_EQ(root.transform.position.x, x);
  s.menu().Continue();
  s.frames(60);
  EXPECT_NEAR(root.transform.position.x, 110, 0.5f);
  EXPECT_TRUE(param(e, "isShooting"));
  EXPECT_FALSE(param(e, "isWalking"));
  EXPECT_EQ(e.speed, 0);
  s.frames(60);  // its bullets cross to the man and vanish on him
  EXPECT_GT(s.plays("enemyshot"), 0);
  EXPECT_LT(s.person().PlayerHP, 100);
  EXPECT_EQ(s.scene().countTag("BulletP3"), 0);

  // The man walks out of the band: the attack stops at once, the walk waits.
  s.find("/Men").transform.position.x = 60;
  s.frames(2);
  EXPECT_FALSE(param(e, "isShooting"));
  EXPECT_EQ(e.speed, 0);
  s.frames(35);
  EXPECT_TRUE(param(e, "isWalking"));
}

TEST(Enemy, TurnsTowardTheCharacter) {
  struct Case {
    float x, turn, bullet;
  };
  for (const Case& c : {Case{130, 0, -100}, Case{100, 180, 100}, Case{70, 180, 100}}) {
    Street s;
    s.startBattle();
    Enemy& e = s.spawnEnemy(*s.enemyTemplate({}), c.x);
    s.frames(3);
    EXPECT_EQ(e.object().transform.euler.y, c.turn) << c.x;
    EXPECT_EQ(e.speedbullet, c.bullet) << c.x;
  }
}

// The stop distance includes both ends of the band.
TEST(Enemy, AttacksWithinItsDistanceBothEndsIncluded) {
  struct Case {
    float x;
    bool attacks;
  };
  for (const Case& c : {Case{110, true}, Case{90, true}, Case{110.5f, false}, Case{89.5f, false}}) {
    Street s;
    s.startBattle();
    Enemy& e = s.spawnEnemy(*s.enemyTemplate({.distance0 = 10, .distance1 = 10}), c.x);
    s.frames(2);
    EXPECT_EQ(param(e, "isShooting"), c.attacks) << c.x;
  }
}

// Three bullets of gun 0 (10 each) kill an enemy of 30: score and spare bullets are
// paid once, the slot goes back, and the enemy is gone three seconds later.
TEST(Enemy, BulletsFreezeAndKillAndTheRewardIsPaidOnce) {
  Street s;
  s.startBattle();
  Enemy& e = s.spawnEnemy(*s.enemyTemplate({.hp = 30, .plusscore = 100, .plusBullet = 5}), 130);
  Shot& gun = s.on<Shot>("/Men/Menanim/gun0");
  s.frames(2);
  EXPECT_EQ(s.maker().enemycounterscene, 1);
  gun.shot();
  s.frames(15);
  EXPECT_EQ(e.enemyHP, 20);
  EXPECT_TRUE(e.damage);
  EXPECT_TRUE(param(e, "isDamage"));
  s.frames(15);  // the hit animation ends in damageout
  EXPECT_FALSE(e.damage);
  gun.shot();
  s.frames(30);
  gun.shot();
  s.frames(30);
  EXPECT_TRUE(e.dead);
  EXPECT_EQ(s.key("score"), 100);
  EXPECT_EQ(s.key("Bullets"), 95);
  EXPECT_EQ(s.maker().enemycounterscene, 0);
  EXPECT_EQ(s.plays("enemydead"), 1);
  s.frames(150);
  EXPECT_EQ(s.scene().countTag("enemy"), 1);
  s.frames(30);
  EXPECT_EQ(s.scene().countTag("enemy"), 0);
  EXPECT_EQ(s.key("score"), 100);
  EXPECT_EQ(s.key("Bullets"), 95);
}

// Outside the fourteen guns a hit freezes the enemy but costs nothing.
TEST(Enemy, HitDamageFollowsTheGun) {
  struct Case {
    int gun;
    float hpAfter;
  };
  for (const Case& c : {Case{0, 20}, Case{8, -40}, Case{10, -65}, Case{14, 30}, Case{-1, 30}}) {
    Street s;
    s.setKey("gun", c.gun);
    s.startBattle();
    Enemy& e = s.spawnEnemy(*s.enemyTemplate({.hp = 30}), 130);
    s.frames(2);
    bulletAt(s, 115);
    s.frames(20);
    EXPECT_EQ(e.enemyHP, c.hpAfter) << c.gun;
    EXPECT_TRUE(e.damage || e.dead) << c.gun;
    EXPECT_EQ(e.dead, c.hpAfter <= 0) << c.gun;
  }
}

// Kills in one frame all count: the rewards add to the key as it stands.
TEST(Enemy, TwoDeathsInOneFrameBothPay) {
  Street s;
  s.startBattle();
  const Template* t = s.enemyTemplate({.plusscore = 100, .plusBullet = 5});
  Enemy& a = s.spawnEnemy(*t, 200);
  Enemy& b = s.spawnEnemy(*t, 220);
  s.frames(2);
  a.enemyHP = 0;
  b.enemyHP = 0;
  s.frames(1);
  EXPECT_EQ(s.key("score"), 200);
  EXPECT_EQ(s.key("Bullets"), 100);
}

// Six enemies play at full volume; a seventh whispers until one of the six dies.
TEST(Enemy, SixFullVolumeSlots) {
  Street s;
  s.startBattle();
  const Template* t = s.enemyTemplate({});
  std::vector<Enemy*> enemies;
  for (int i = 0; i < 7; ++i) enemies.push_back(&s.spawnEnemy(*t, 200 + 10.f * float(i)));
  s.frames(3);
  EXPECT_EQ(s.maker().enemycounterscene, 6);
  Enemy& last = *enemies.back();
  EXPECT_FALSE(last.svolume);
  EXPECT_FLOAT_EQ(last.object().get<AudioSource>()->volume, 0.1f);
  enemies[2]->enemyHP = 0;
  s.frames(1);
  EXPECT_TRUE(last.svolume);
  EXPECT_TRUE(last.test);
  EXPECT_FLOAT_EQ(last.object().get<AudioSource>()->volume, 1.0f);
  EXPECT_EQ(s.maker().enemycounterscene, 6);
}

TEST(Enemy, AStrikerHitsTheBodyItTargets) {
  Street s;
  s.startBattle();
  s.spawnEnemy(*s.enemyTemplate({.striker = true}), 105);
  s.frames(40);  // one blow at 0.25 s into the attack
  EXPECT_EQ(s.person().PlayerHP, 70);
  EXPECT_TRUE(s.shown("/Men/Menanim/blood1"));
}

}  // namespace
}  // namespace ct::test
