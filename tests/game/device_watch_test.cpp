// The device in a battle: the screen is kept awake from the battle's start, through its
// pause, to its end or the street's leaving; hits taken and kills vibrate only when the
// player wants it, a hit longer than a kill.

#include "flow/device_watch.h"

#include <gtest/gtest.h>

#include "player/shot.h"
#include "scenes/settings.h"
#include "street_world.h"

namespace ct::test {
namespace {

constexpr int kWeakShooter = 2;  // hooligan_pistol

TEST(DeviceWatch, TheScreenStaysAwakeWhileABattleRunsPausedOrNot) {
  Street s;
  s.frames(2);
  EXPECT_FALSE(s.engine.device().awake()) << "at the start menu";
  s.startBattle();
  EXPECT_TRUE(s.engine.device().awake());
  ASSERT_TRUE(s.click("GamePause"));
  EXPECT_TRUE(s.engine.device().awake()) << "paused";
  ASSERT_TRUE(s.click("Continue"));
  s.person().PlayerHP = 0;
  s.frames(2);
  EXPECT_FALSE(s.engine.device().awake()) << "after the death";

  Street left;
  left.startBattle();
  ASSERT_TRUE(left.click("GamePause"));
  ASSERT_TRUE(left.click("PausegoShop"));
  left.frames(60);
  ASSERT_EQ(left.engine.scenes().currentNumber(), 1);
  EXPECT_FALSE(left.engine.device().awake()) << "in the shop";
}

TEST(DeviceWatch, HitsAndKillsVibrateWhenThePlayerWantsIt) {
  for (const int wanted : {0, 1}) {
    SCOPED_TRACE(wanted);
    Street s;
    s.setKey(settings::vibration.name(), wanted);
    s.startBattle();
    s.quietSpawner();
    s.frames(2);
    const int before = s.engine.device().vibrations();
    s.manDamage().polic();
    s.frames(1);
    EXPECT_EQ(s.engine.device().vibrations(), before + wanted) << "a hit";
    Enemy& e = s.enemy(kWeakShooter, 30);
    e.speed = 0;
    e.enemyHP = 1;
    s.frames(2);
    s.guns().gunman[0]->get<Shot>()->shot();
    s.frames(30);
    ASSERT_TRUE(e.dead);
    EXPECT_EQ(s.engine.device().vibrations(), before + 2 * wanted) << "a kill";
  }
}

}  // namespace
}  // namespace ct::test
