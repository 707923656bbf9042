// Hits on the character's body: enemy bullets by their tags through real contacts,
// the blows, the blood, and the battle's coins.

#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy_bullet_move.h"
#include "platform/physics/physics.h"
#include "street_fixture.h"

namespace ct::test {
namespace {

int splashesShown(Street& s) {
  int n = 0;
  for (int i = 0; i < 3; ++i)
    if (Object* o = s.scene().findAny("/Men/Menanim/blood" + std::to_string(i))) n += o->activeSelf();
  return n;
}

// Each bullet flies into the man's body, does its tag's damage and vanishes there.
TEST(Mendamage, EnemyBulletsDoTheirTagsDamage) {
  struct Case {
    const char* tag;
    float damage;
  };
  for (const Case& c : {Case{"BulletP2", 5}, Case{"BulletP3", 10}, Case{"BulletSF", 14},
                        Case{"BulletSM", 25}, Case{"BulletFM", 14}, Case{"BulletFF", 10},
                        Case{"BulletB", 20}, Case{"Bullet", 0}, Case{"BulletX", 0}}) {
    Street s;
    s.startBattle();
    Object& bullet = s.scene().create("EnemyBullet");
    bullet.setTag(c.tag);
    bullet.transform.position = {130, 2, 0};
    bullet.add<Rigidbody2D>().type = BodyType::Dynamic;
    bullet.add<BoxCollider2D>().size = {2, 1};
    bullet.add<EnemyBulletMove>();
    bullet.get<Rigidbody2D>()->setVelocity({-100, 0});
    s.frames(30);
    EXPECT_EQ(s.person().PlayerHP, 100 - c.damage) << c.tag;
    EXPECT_EQ(s.scene().countTag(c.tag), 0) << c.tag;
    EXPECT_EQ(splashesShown(s), c.damage > 0 ? 1 : 0) << c.tag;
  }
}

TEST(Mendamage, BlowsShowTheirSplashAndCanKill) {
  Street s;
  s.startBattle();
  s.manDamage().polic();
  EXPECT_EQ(s.person().PlayerHP, 70);
  EXPECT_TRUE(s.shown("/Men/Menanim/blood1"));
  s.person().PlayerHP = 35;
  s.manDamage().hulig();
  s.manDamage().hulig();  // the same splash twice shows it once
  EXPECT_EQ(s.person().PlayerHP, -45);
  EXPECT_EQ(splashesShown(s), 2);
  s.frames(1);
  EXPECT_EQ(s.find("/Canvas/ControlButton/Hp/HPline").transform.scale.x, 0);
  EXPECT_TRUE(s.shown("/Canvas/GameOvermenu"));
  s.frames(30);  // the death animation's deadaudio removes the splashes
  EXPECT_EQ(s.plays("deadsound"), 1);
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
    EXPECT_EQ(s.text("/Men/Menanim/gocoin"), std::to_string(c.coins));
    s.manDamage().dead();
    EXPECT_EQ(s.key("coinvalue"), 20 + c.coins);
  }
}

}  // namespace
}  // namespace ct::test
