// The player's character on the street: health from the head wear, the walk and its
// bounds, the walk buttons' guards, the space bar, the health bar and the death.

#include <gtest/gtest.h>

#include "street_world.h"

namespace ct::test {
namespace {

TEST(Person, HealthComesFromTheHeadWear) {
  struct Case {
    int helmet, storedHP, hp;
  };
  for (const Case& c : {Case{0, 150, 100}, Case{3, 150, 150}, Case{9, 160, 100}}) {
    Street s;
    s.setKey("helmet", c.helmet);
    s.setKey("PlayerHP", c.storedHP);
    s.setKey("isLeft", 1);
    s.startBattle();
    EXPECT_EQ(s.person().PlayerHP, c.hp) << c.helmet;
    EXPECT_EQ(s.person().maxHP, c.hp);
    EXPECT_EQ(s.key("PlayerHP"), c.hp);
    EXPECT_EQ(s.key("isLeft"), 0);  // every battle begins facing right
  }
}

// The bounds are tested before the step: from 568 a step of 2 reaches 570 and stops.
TEST(Person, WalkStopsOneStepPastTheBounds) {
  Street s;
  s.person().speed = 2;  // a long stride, so the step past the bound shows
  s.startBattle();
  Object& root = s.find("/Men");
  root.transform.position.x = 568;
  s.person().OnPointerDownRight();
  s.frames(5);
  EXPECT_EQ(root.transform.position.x, 570);
  s.person().OnPointerUpRight();
  s.person().OnPointerDownLeft();
  s.frames(1);
  EXPECT_EQ(root.transform.position.x, 568);
  EXPECT_EQ(s.find("/Men/Menanim").transform.euler.y, 180);
  EXPECT_EQ(s.key("isLeft"), 1);
  root.transform.position.x = -44;
  s.frames(5);
  EXPECT_EQ(root.transform.position.x, -46);
}

TEST(Person, APressIsRefusedWhileTheOtherSideIsHeld) {
  Street s;
  s.startBattle();
  const float restL = s.find("/Canvas/ControlButton/LeftButton").transform.position.y;
  const float restR = s.find("/Canvas/ControlButton/RightButton").transform.position.y;
  Person& p = s.person();
  p.OnPointerDownRight();
  p.OnPointerDownLeft();
  p.OnPointerUpLeft();
  EXPECT_TRUE(p.right);
  EXPECT_FALSE(p.left);
  EXPECT_EQ(s.find("/Canvas/ControlButton/LeftButton").transform.position.y, restL);
  p.OnPointerUpRight();

  // Left, right (refused), release left, release right (no longer refused).
  p.OnPointerDownLeft();
  p.OnPointerDownRight();
  p.OnPointerUpLeft();
  p.OnPointerUpRight();
  EXPECT_EQ(s.find("/Canvas/ControlButton/RightButton").transform.position.y, restR - 6);
  EXPECT_EQ(s.find("/Canvas/ControlButton/LeftButton").transform.position.y, restL);
  EXPECT_FALSE(p.left || p.right);
  EXPECT_FALSE(p.personanimator->getBool("isWalking"));
  EXPECT_TRUE(p.personanimator->getBool("isStending"));
}

// The space bar walks right but leaves the body turned and the facing key as it was.
TEST(Person, SpaceBarWalksRightWithoutTurning) {
  Street s;
  s.startBattle();
  s.person().OnPointerDownLeft();
  s.person().OnPointerUpLeft();
  const float x = s.find("/Men").transform.position.x;
  s.engine.input().key("space", true);
  s.frames(1);
  s.frames(3);
  const float step = street::kPlayerSpeed;
  EXPECT_NEAR(s.find("/Men").transform.position.x, x + 3 * step, 1e-4f);
  EXPECT_TRUE(s.person().right);
  EXPECT_FALSE(s.person().isLeft);
  EXPECT_EQ(s.key("isLeft"), 1);
  EXPECT_EQ(s.find("/Men/Menanim").transform.euler.y, 180);
  s.engine.input().key("space", false);
  s.frames(2);  // the walk step of that frame comes before the release
  EXPECT_FALSE(s.person().right);
  EXPECT_NEAR(s.find("/Men").transform.position.x, x + 4 * step, 1e-4f);
}

// The bar is scaled against 200; it blinks at 25 and below; at 0 the death begins.
TEST(Person, HealthBarBlinkAndDeath) {
  struct Case {
    float hp, scale;
    bool blink, dead;
  };
  for (const Case& c : {Case{100, 0.5f, false, false}, Case{175, 0.875f, false, false},
                        Case{26, 0.13f, false, false}, Case{25, 0.125f, true, false},
                        Case{0, 0, true, true}, Case{-10, 0, true, true}}) {
    Street s;
    s.startBattle();
    s.person().OnPointerDownRight();
    s.person().PlayerHP = c.hp;
    s.frames(1);
    EXPECT_FLOAT_EQ(s.find("/Canvas/ControlButton/Hp/HPline").transform.scale.x, c.scale) << c.hp;
    const Animator& bar = s.on<Animator>("/Canvas/ControlButton/Hp");
    EXPECT_EQ(bar.getBool("Hpblink"), c.blink) << c.hp;
    EXPECT_EQ(bar.getBool("Hpblinkout"), !c.blink);
    EXPECT_EQ(s.person().personanimator->getBool("Dead"), c.dead);
    EXPECT_EQ(s.shown("/Canvas/GameOvermenu"), c.dead);
    EXPECT_EQ(s.person().right, !c.dead);  // the death stops the walk
  }
}

}  // namespace
}  // namespace ct::test
