// The game-over menu as a player meets it: the battle's coins paid once whatever is
// pressed and however soon, a way out by touch even when a pause was tapped as the
// character died, the panel dropping in from off the screen, and the watch button
// greyed out while it can do nothing.

#include <gtest/gtest.h>

#include <string>

#include "ads/watch_button.h"
#include "street_world.h"

namespace ct::test {
namespace {

// Every button of the game-over menu that leaves the battle.
constexpr const char* kExits[] = {"restart", "PauseGoHome", "PausegoShop", "goinventory", "coinpluss"};

// Died at score 4000 (1000 coins) with 7 in the wallet, then an exit pressed `after`
// frames after the frame of the death. The press goes through the button's binding,
// whether or not the dropping panel has brought it on the screen yet.
TEST(GameOver, CoinsReachTheWalletOnceWhateverIsPressedAndHowSoon) {
  for (const char* exit : kExits) {
    for (int after = 1; after <= 40; ++after) {
      Street s;
      s.setKey("coinvalue", 7);
      s.startBattle();
      s.quietSpawner();
      s.setKey("score", 4000);
      s.person().PlayerHP = 0;
      s.frames(after);
      ASSERT_TRUE(s.scene().canvas().clickByOperation(exit)) << exit;
      s.frames(120);  // the cover closes and the next scene opens
      EXPECT_EQ(s.key("coinvalue"), 1007) << exit << " pressed " << after << " frames after the death";
    }
  }
}

// The pause is tapped in the frame the character dies: the death wins, the menu drops
// in, and its buttons take a finger.
TEST(GameOver, DeathAndAPauseTapInOneFrameLeaveTheMenuWithinReach) {
  for (const char* exit : {"restart", "PauseGoHome"}) {
    Street s;
    s.startBattle();
    s.quietSpawner();
    s.setKey("score", 400);
    s.person().PlayerHP = 0;
    ASSERT_TRUE(s.scene().canvas().clickByOperation("GamePause"));
    s.frames(1);
    EXPECT_FALSE(s.shown("/Canvas/Pause"));
    EXPECT_TRUE(s.shown("/Canvas/GameOvermenu"));
    s.frames(80);
    EXPECT_EQ(s.engine.time().timeScale(), 0);  // the menu's animation ran to its end
    EXPECT_EQ(s.key("coinvalue"), 100);
    ASSERT_TRUE(s.click(exit)) << exit;
    s.frames(60);
    EXPECT_EQ(s.engine.time().timeScale(), 1) << exit;
    EXPECT_EQ(s.shown("/Canvas/ControlButton"), std::string(exit) == "restart") << exit;
    EXPECT_EQ(s.shown("/Canvas/StartMenu"), std::string(exit) == "PauseGoHome") << exit;
    EXPECT_EQ(s.key("coinvalue"), 100) << exit;
  }
}

// In the frame the death shows it, before its animation has run, the menu shows
// nothing: the panel lies above the screen and the dimmer is clear. From then on the
// panel only comes down, to its resting place.
TEST(GameOver, PanelDropsInFromOffTheScreen) {
  Street s;
  s.startBattle();
  s.person().PlayerHP = 0;
  s.frames(1);
  ASSERT_TRUE(s.shown("/Canvas/GameOvermenu"));
  const Canvas& canvas = s.scene().canvas();
  const ScreenRect first = canvas.rectOf(s.find("/Canvas/GameOvermenu/panel"));
  EXPECT_LE(first.y + first.h, 0) << "the panel shows at " << first.y;
  EXPECT_EQ(s.find("/Canvas/GameOvermenu/dim").get<Image>()->color.a, 0);
  float last = first.y;
  for (int i = 0; i < 40; ++i) {
    s.frames(1);
    const float y = canvas.rectOf(s.find("/Canvas/GameOvermenu/panel")).y;
    EXPECT_GE(y, last) << "frame " << i;
    last = y;
  }
  s.frames(40);
  const ScreenRect rest = canvas.rectOf(s.find("/Canvas/GameOvermenu/panel"));
  EXPECT_NEAR(rest.y + rest.h / 2, 540, 1);
}

// The watch button is greyed out while no video is loaded: before the video arrives,
// when none comes, and once the one video has been watched.
TEST(GameOver, WatchButtonIsGreyedOutWhileItCanDoNothing) {
  for (const bool fills : {true, false}) {
    AdSettings ads;
    ads.fill = fills ? 1 : 0;
    Street s(7, ":memory:", street::Art::Bare, ads);
    s.startBattle();
    s.person().PlayerHP = 0;
    for (int i = 0; i < 200 && !s.shown("ShowRewardedAd"); ++i) s.frames(1);
    ASSERT_TRUE(s.shown("ShowRewardedAd"));
    const WatchButton& watch = *s.find("/Canvas/GameOvermenu").get<WatchButton>();
    for (int i = 0; i < 300 && watch.greyedOut() && fills; ++i) s.frames(1);
    EXPECT_EQ(watch.greyedOut(), !fills);
    const Image& picture = *s.find("ShowRewardedAd").get<Image>();
    EXPECT_EQ(picture.color.a < 1, !fills);
    if (!fills) continue;
    ASSERT_TRUE(s.click("ShowRewardedAd"));
    for (int i = 0; i < 400 && !s.shown("RewardButton"); ++i) s.frames(1);
    ASSERT_TRUE(s.shown("RewardButton"));
    s.frames(1);
    EXPECT_TRUE(watch.greyedOut());
    const int coins = s.key("coinvalue");
    ASSERT_TRUE(s.click("ShowRewardedAd"));  // a press still reaches it, and does nothing
    s.frames(30);
    EXPECT_FALSE(s.shown("AdOverlay"));
    EXPECT_EQ(s.key("coinvalue"), coins);
  }
}

// The watch button comes with the panel, greyed and taking no finger, and can be
// pressed only once the death has paid the battle's coins, at the end of the drop.
TEST(GameOver, TheWatchButtonDropsInWithThePanelAndWorksOnceTheCoinsArePaid) {
  Street s;
  s.startBattle();
  s.person().PlayerHP = 0;
  s.frames(1);
  bool paid = false;
  for (int i = 0; i < 70; ++i) {
    s.frames(1);
    const bool real = s.shown("ShowRewardedAd");
    EXPECT_NE(s.shown("WatchSoon"), real) << "one watch button in every frame, frame " << i;
    if (!real) EXPECT_FALSE(s.click("ShowRewardedAd")) << "frame " << i;
    paid = paid || real;
  }
  EXPECT_TRUE(paid);
}

}  // namespace
}  // namespace ct::test
