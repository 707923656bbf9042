// The weapons on a small street: the counter, firing through the gun's animation,
// the reload rule and wait, the bullets' direction, and an unarmed character.

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics.h"
#include "player/shot.h"
#include "street_fixture.h"

namespace ct::test {
namespace {

Shot& manGun(Street& s, int g = 0) { return s.on<Shot>("/Men/Menanim/gun" + std::to_string(g)); }

bool gunParam(Street& s, const char* p) { return s.on<Animator>("/Men/Menanim/gun0").getBool(p); }

TEST(Guns, ReloadMovesSpareBulletsIntoTheMagazine) {
  struct Case {
    int spare, fired;
    std::string counter;
    bool reloads;
  };
  for (const Case& c : {Case{90, 12, "30/78", true}, Case{10, 25, "15/0", true},
                        Case{90, 0, "30/90", true}, Case{0, 5, "25/0", false}}) {
    Street s({.spare = c.spare, .reloadTime = 1.0f});
    s.startBattle();
    EXPECT_EQ(s.text("/Canvas/ControlButton/Bullets"), "30/" + std::to_string(c.spare));
    for (int i = 0; i < c.fired; ++i) manGun(s).shot();
    s.frames(20);
    s.guns().OnPointerDownReload();
    s.frames(1);
    EXPECT_EQ(s.text("/Canvas/ControlButton/Bullets"), c.counter) << c.spare << "/" << c.fired;
    EXPECT_EQ(s.guns().reload, c.reloads);
    EXPECT_EQ(s.shown("/Canvas/ControlButton/ShotButton"), !c.reloads);
    if (!c.reloads) continue;
    // The wait stands still while paused and goes on where it stood.
    s.frames(30);
    s.menu().GamePause();
    s.frames(120);
    EXPECT_TRUE(s.guns().reload);
    s.menu().Continue();
    s.frames(28);
    EXPECT_TRUE(s.guns().reload);
    s.frames(3);
    EXPECT_FALSE(s.guns().reload);
    EXPECT_TRUE(s.shown("/Canvas/ControlButton/ShotButton"));
    EXPECT_EQ(s.plays("audioreloading"), 1);
  }
}

// Holding fire empties the magazine through the animation's discharges; the reload
// waits for the release and more than 0.2 s after it.
TEST(Guns, HeldFireEmptiesTheMagazineAndBlocksTheReload) {
  Street s({.magazine = 5});
  s.startBattle();
  const float rest = s.find("/Canvas/ControlButton/ShotButton").transform.position.y;
  s.guns().OnPointerDownShot();
  EXPECT_EQ(s.find("/Canvas/ControlButton/ShotButton").transform.position.y, rest + 6);
  s.frames(60);
  EXPECT_EQ(s.guns().b, 0);
  EXPECT_EQ(s.plays("audioshot"), 5);
  EXPECT_EQ(s.scene().countTag("Bullet"), 5);
  EXPECT_EQ(s.text("/Canvas/ControlButton/Bullets"), "0/90");
  EXPECT_FALSE(gunParam(s, "isShooting"));
  EXPECT_TRUE(s.guns().sh);

  s.guns().OnPointerDownReload();  // still held
  s.frames(1);
  EXPECT_EQ(s.text("/Canvas/ControlButton/Bullets"), "0/90");
  s.guns().OnPointerUpShot();
  EXPECT_EQ(s.find("/Canvas/ControlButton/ShotButton").transform.position.y, rest);
  s.guns().OnPointerDownShot();  // empty: only the click
  EXPECT_EQ(s.plays("nobullet"), 1);
  s.guns().OnPointerUpShot();
  s.frames(6);  // 0.1 s
  s.guns().OnPointerDownReload();
  EXPECT_FALSE(s.guns().reload);
  s.frames(12);  // 0.3 s
  s.guns().OnPointerDownReload();
  EXPECT_TRUE(s.guns().reload);
  s.frames(1);
  EXPECT_EQ(s.text("/Canvas/ControlButton/Bullets"), "5/85");
}

// A kill in the same frame as a reload adds to the key, and the reload counts it.
TEST(Guns, ReloadCountsBulletsPaidInTheSameFrame) {
  Street s({.spare = 0});
  s.startBattle();
  for (int i = 0; i < 10; ++i) manGun(s).shot();
  s.frames(20);
  s.setKey("Bullets", s.key("Bullets") + 8);  // as a kill pays
  s.guns().OnPointerDownReload();
  EXPECT_EQ(s.guns().b, 28);
  EXPECT_EQ(s.key("Bullets"), 0);
}

// The facing when fired decides the side; the muzzle is mirrored with the body.
TEST(Guns, BulletsFlyToTheFacingAndVanishAtTheirFirstContact) {
  struct Case {
    bool walkLeft;
    int forcedKey;  // -1: as the walk wrote it
    float velocity;
  };
  for (const Case& c : {Case{false, -1, 100}, Case{true, -1, -100}, Case{false, 7, 100}}) {
    Street s;
    s.startBattle();
    if (c.walkLeft) s.person().OnPointerDownLeft();
    if (c.forcedKey >= 0) s.setKey("isLeft", c.forcedKey);
    manGun(s).shot();
    s.frames(2);
    if (c.walkLeft) {
      s.person().OnPointerUpLeft();
      s.person().OnPointerDownRight();
    }
    s.frames(2);
    Object* bullet = nullptr;
    s.scene().forEachObject([&](Object& o) {
      if (o.hasTag("Bullet")) bullet = &o;
    });
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->get<Rigidbody2D>()->velocity().x, c.velocity);
    EXPECT_EQ(bullet->worldPosition().x > 100, c.velocity > 0);
  }
  Street s;
  s.startBattle();
  Object& wall = s.scene().create("wall");
  wall.transform.position = {120, 2, 0};
  wall.add<BoxCollider2D>().size = {2, 40};
  s.frames(1);
  manGun(s).shot();
  s.frames(30);
  EXPECT_EQ(s.scene().countTag("Bullet"), 0);
}

TEST(Guns, AGunOutsideTheFourteenLeavesTheCharacterUnarmed) {
  for (int gun : {14, -1}) {
    Street s;
    s.setKey("gun", gun);
    s.setKey("helmet", 2);
    s.setKey("PlayerHP", 135);
    s.startBattle();
    EXPECT_EQ(s.text("/Canvas/ControlButton/Bullets"), "0/0");
    for (int g = 0; g < Guns::kGunCount; ++g)
      EXPECT_FALSE(s.find("/Men/Menanim/gun" + std::to_string(g)).activeSelf());
    EXPECT_TRUE(s.shown("/Men/Menanim/helmet2"));
    s.guns().OnPointerDownShot();
    EXPECT_EQ(s.plays("nobullet"), 1);
    s.guns().OnPointerUpShot();
    s.frames(20);
    s.guns().OnPointerDownReload();
    s.person().PlayerHP = 0;
    s.frames(2);
    EXPECT_TRUE(s.shown("/Canvas/GameOvermenu"));
  }
}

}  // namespace
}  // namespace ct::test
