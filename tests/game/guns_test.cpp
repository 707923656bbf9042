// The weapons on the street: the counter, firing through the gun's animation, the
// reload rule and wait, the bullets' direction, and an unarmed character. The man
// carries the starting pistol unless a test sets `gun`; its tuning row sets the counts.

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics.h"
#include "player/shot.h"
#include "street_world.h"

namespace ct::test {
namespace {

using street::kGuns;

Object& manGun(Street& s, int g = 0) { return *s.guns().gunman[std::size_t(g)]; }
Shot& manShot(Street& s, int g = 0) { return *manGun(s, g).get<Shot>(); }
bool gunParam(Street& s, const char* p) { return manGun(s).get<Animator>()->getBool(p); }
std::string counter(int magazine, int spare) { return std::to_string(magazine) + "/" + std::to_string(spare); }

constexpr const char* kCounter = "/Canvas/ControlButton/Bullets";
constexpr const char* kFire = "/Canvas/ControlButton/ShotButton";

TEST(Guns, ReloadMovesSpareBulletsIntoTheMagazine) {
  const int m = kGuns[0].magazine;
  struct Case {
    int spare, fired;
    std::string after;
    bool reloads;
  };
  for (const Case& c : {Case{60, 5, counter(m, 55), true}, Case{3, 10, counter(m - 7, 0), true},
                        Case{60, 0, counter(m, 60), true}, Case{0, 5, counter(m - 5, 0), false}}) {
    Street s;
    s.guns().BulletCount[0] = c.spare;  // the tuning row's spare bullets, overridden
    s.startBattle();
    EXPECT_EQ(s.text(kCounter), counter(m, c.spare));
    for (int i = 0; i < c.fired; ++i) manShot(s).shot();
    s.frames(20);
    s.guns().OnPointerDownReload();
    s.frames(1);
    EXPECT_EQ(s.text(kCounter), c.after) << c.spare << "/" << c.fired;
    EXPECT_EQ(s.guns().reload, c.reloads);
    EXPECT_EQ(s.shown(kFire), !c.reloads);
    if (!c.reloads) continue;
    // The wait stands still while paused and goes on where it stood: 1.2 s is 72 frames.
    s.frames(30);
    s.menu().GamePause();
    s.frames(120);
    EXPECT_TRUE(s.guns().reload);
    s.menu().Continue();
    s.frames(40);
    EXPECT_TRUE(s.guns().reload);
    s.frames(3);
    EXPECT_FALSE(s.guns().reload);
    EXPECT_TRUE(s.shown(kFire));
    EXPECT_EQ(s.plays("audioreloading"), 1);
  }
}

// Holding fire empties the magazine through the animation's discharges, three a
// second; the reload waits for the release and more than 0.2 s after it.
TEST(Guns, HeldFireEmptiesTheMagazineAndBlocksTheReload) {
  const int m = kGuns[0].magazine;
  Street s;
  s.startBattle();
  s.quietSpawner();  // no kill pays spare bullets into the counter
  const float rest = s.find(kFire).transform.position.y;
  s.guns().OnPointerDownShot();
  EXPECT_EQ(s.find(kFire).transform.position.y, rest + 6);
  s.frames(300);  // twelve discharges take four seconds
  EXPECT_EQ(s.guns().b, 0);
  EXPECT_EQ(s.plays("audioshot.pistol"), m);
  EXPECT_EQ(s.text(kCounter), counter(0, kGuns[0].spare));
  EXPECT_FALSE(gunParam(s, "isShooting"));
  EXPECT_TRUE(s.guns().sh);

  s.guns().OnPointerDownReload();  // still held
  s.frames(1);
  EXPECT_EQ(s.text(kCounter), counter(0, kGuns[0].spare));
  s.guns().OnPointerUpShot();
  EXPECT_EQ(s.find(kFire).transform.position.y, rest);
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
  EXPECT_EQ(s.text(kCounter), counter(m, kGuns[0].spare - m));
}

// Letting go of the fire button stops the gun's animation, so no discharge follows.
TEST(Guns, ReleasingFireStopsTheDischarges) {
  for (int gun : {0, 11}) {  // a pistol and an automatic
    Street s;
    s.setKey("gun", gun);
    s.startBattle();
    s.guns().OnPointerDownShot();
    s.frames(20);
    s.guns().OnPointerUpShot();
    s.frames(1);
    const int left = s.guns().b;
    EXPECT_LT(left, kGuns[std::size_t(gun)].magazine) << gun;
    s.frames(120);
    EXPECT_EQ(s.guns().b, left) << gun;
    EXPECT_FALSE(gunParam(s, "isShooting"));
  }
}

// A kill in the same frame as a reload adds to the key, and the reload counts it.
TEST(Guns, ReloadCountsBulletsPaidInTheSameFrame) {
  Street s;
  s.guns().BulletCount[0] = 0;
  s.startBattle();
  for (int i = 0; i < 10; ++i) manShot(s).shot();
  s.frames(20);
  s.setKey("Bullets", s.key("Bullets") + 8);  // as a kill pays
  s.guns().OnPointerDownReload();
  EXPECT_EQ(s.guns().b, 10);
  EXPECT_EQ(s.key("Bullets"), 0);
}

// The facing when fired decides the side; the muzzle is mirrored with the body. A
// bullet that meets nobody is caught at the end of the street.
TEST(Guns, BulletsFlyToTheFacingUntilTheEndOfTheStreet) {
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
    const float x = s.find("/Men").transform.position.x;
    manShot(s).shot();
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
    EXPECT_EQ(bullet->worldPosition().x > x, c.velocity > 0);
    s.frames(438);  // 7.3 s: past the catchers at both ends, short of the world's bounds
    EXPECT_EQ(s.scene().countTag("Bullet"), 0);
  }
}

TEST(Guns, AGunOutsideTheFourteenLeavesTheCharacterUnarmed) {
  for (int gun : {14, -1}) {
    Street s;
    s.setKey("gun", gun);
    s.setKey("helmet", 2);
    s.setKey("PlayerHP", 135);
    s.startBattle();
    EXPECT_EQ(s.text(kCounter), "0/0");
    for (int g = 0; g < Guns::kGunCount; ++g) EXPECT_FALSE(manGun(s, g).activeSelf());
    EXPECT_TRUE(s.guns().helmetman[2]->activeInHierarchy());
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

namespace ct::test {
namespace {

// Bullets fired in two seconds with the fire button held, or tapped (a frame down, a
// frame up) every `tapEvery` frames; 0 holds. The magazine is made bottomless.
int shotsInTwoSeconds(int gun, int tapEvery) {
  Street s;
  s.setKey("gun", gun);
  s.startBattle();
  s.quietSpawner();
  s.guns().b = 100000;
  constexpr int kFrames = 120;
  if (tapEvery == 0) {
    s.press("OnPointerDownShot", 7);
    s.frames(kFrames - 1);
    s.release(7);
  } else {
    for (int at = 0; at < kFrames; at += tapEvery) {
      s.press("OnPointerDownShot", 7);
      s.release(7);
      s.frames(tapEvery - 2);
    }
  }
  return 100000 - s.guns().b;
}

// However fast a player taps, no gun fires more than held: its rate of fire, and the
// first shot of a press at once.
TEST(Guns, TappingNeverBeatsTheRateOfFire) {
  for (int g = 0; g < Guns::kGunCount; ++g) {
    const int held = shotsInTwoSeconds(g, 0);
    const float rate = kGuns[std::size_t(g)].shotsPerSecond;
    EXPECT_GE(held, int(2 * rate)) << kGuns[std::size_t(g)].key;
    EXPECT_LE(held, int(2 * rate) + 1) << kGuns[std::size_t(g)].key;
    for (int every : {2, 4, 8}) {
      const int tapped = shotsInTwoSeconds(g, every);
      EXPECT_LE(tapped, held) << kGuns[std::size_t(g)].key << " tapped every " << every << " frames";
      EXPECT_GE(tapped, 1) << kGuns[std::size_t(g)].key;
      // A gun ready again within the tap's interval fires at every tap.
      if (60.f / rate <= float(every)) {
        EXPECT_EQ(tapped, 120 / every) << kGuns[std::size_t(g)].key;
      }
    }
  }
}

}  // namespace
}  // namespace ct::test
