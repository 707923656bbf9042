// Hits on the character's body: the enemies' real bullets by their tags through real
// contacts, the blows, the blood, and the battle's coins.

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics.h"
#include "street_world.h"

namespace ct::test {
namespace {

using street::kEnemies;

int splashesShown(Street& s) {
  int n = 0;
  for (const ObjectRef& b : s.manDamage().blood)
    if (Object* o = b.get()) n += o->activeSelf();
  return n;
}

// Every shooter fires from inside its stop distance; its first bullet flies into the
// man's body, does its tag's damage and vanishes there.
TEST(Mendamage, EnemyBulletsDoTheirTagsDamage) {
  struct Case {
    int enemy;
    float damage;
  };
  for (const Case& c : {Case{2, 5}, Case{3, 10}, Case{4, 10}, Case{5, 14}, Case{6, 14}, Case{7, 25},
                        Case{8, 20}}) {
    const std::string tag(kEnemies[std::size_t(c.enemy)].bulletTag);
    Street s;
    s.startBattle();
    s.quietSpawner();
    s.enemy(c.enemy, s.find("/Men").transform.position.x + kEnemies[std::size_t(c.enemy)].distanceMin - 1);
    int frames = 0;
    while (s.person().PlayerHP == 100 && frames++ < 300) s.frames(1);
    EXPECT_EQ(s.person().PlayerHP, 100 - c.damage) << tag;
    EXPECT_EQ(s.scene().countTag(tag), 0) << tag;
    EXPECT_EQ(splashesShown(s), 1) << tag;
  }
}

// A bullet of a tag that does no damage still vanishes on the body.
TEST(Mendamage, AnUnknownBulletDoesNoHarm) {
  Street s;
  s.startBattle();
  s.quietSpawner();
  Enemy& shooter = s.enemy(2, 200);
  s.frames(1);
  Object& bullet = s.scene().instantiate(*shooter.Bulletpref, {20, 20, 0});
  bullet.setTag("BulletX");
  s.frames(1);
  bullet.get<Rigidbody2D>()->setVelocity({-100, 0});
  s.frames(30);
  EXPECT_EQ(s.person().PlayerHP, 100);
  EXPECT_EQ(s.scene().countTag("BulletX"), 0);
  EXPECT_EQ(splashesShown(s), 0);
}

TEST(Mendamage, BlowsShowTheirSplashAndCanKill) {
  Street s;
  s.startBattle();
  s.manDamage().polic();
  EXPECT_EQ(s.person().PlayerHP, 70);
  EXPECT_TRUE(s.manDamage().blood[1]->activeSelf());
  s.person().PlayerHP = 35;
  s.manDamage().hulig();
  s.manDamage().hulig();  // the same splash twice shows it once
  EXPECT_EQ(s.person().PlayerHP, -45);
  EXPECT_EQ(splashesShown(s), 2);
  s.frames(1);
  EXPECT_EQ(s.find("/Canvas/ControlButton/Hp/HPline").transform.scale.x, 0);
  EXPECT_TRUE(s.shown("/Canvas/GameOvermenu"));
  s.frames(30);  // the death animation's deadaudio removes the splashes
  EXPECT_EQ(s.plays("deadsound.man"), 1);
  s.manDamage().polic();
  EXPECT_EQ(splashesShown(s), 0);
}

// The label counts a quarter of the score plus the free coins; the death pays it.
TEST(Mendamage, BattleCoinsFollowScoreAndReward) {
  struct Case {
    int score, rew, coins;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1000, 300, 550}, Case{1003, 0, 250}}) {
    Street s;
    s.setKey("coinvalue", 20);
    s.startBattle();
    s.setKey("score", c.score);
    s.setKey("rew", c.rew);
    s.frames(1);
    EXPECT_EQ(s.text("gocoin"), std::to_string(c.coins));
    s.manDamage().dead();
    EXPECT_EQ(s.key("coinvalue"), 20 + c.coins);
  }
}

}  // namespace
}  // namespace ct::test
