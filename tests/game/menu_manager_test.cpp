// The street scene's driver: menus, the start of a battle, pause, game over, restart
// and the ways out through the cover.

#include <gtest/gtest.h>

#include <functional>

#include "street_world.h"

namespace ct::test {
namespace {

TEST(MenuManager, StartMenuThenCharacterChoiceThenBattle) {
  Street s;
  s.setKey("rew", 40);
  s.frames(1);
  EXPECT_TRUE(s.shown("/Canvas/StartMenu"));
  EXPECT_FALSE(s.shown("/Canvas/ControlButton"));
  EXPECT_FALSE(s.shown("/Canvas/Pause"));
  EXPECT_FALSE(s.shown("/Canvas/GameOvermenu"));
  EXPECT_FALSE(s.find("/Canvas/ControlButton/add").activeSelf());  // nothing equipped
  EXPECT_FALSE(s.person().enabled());
  EXPECT_FALSE(s.maker().enabled());
  EXPECT_EQ(s.key("rew"), 0);

  s.menu().Choosegender();
  EXPECT_TRUE(s.shown("/Canvas/ChooseGender"));
  EXPECT_FALSE(s.shown("/Canvas/StartMenu"));
  s.menu().Choosegenderwomen();
  EXPECT_EQ(s.key("gender"), 1);
  EXPECT_TRUE(s.shown("/Canvas/StartMenu"));
  EXPECT_EQ(s.plays("buttonsound"), 2);

  s.menu().TapToStart();
  s.frames(1);
  EXPECT_EQ(s.plays("buttonsound"), 2);  // the tap plays no click
  EXPECT_TRUE(s.scene().find("/Women/Womenanim"));
  EXPECT_FALSE(s.scene().find("/Men/Menanim"));
  EXPECT_TRUE(s.guns().gunwoman[0]->activeInHierarchy());
  EXPECT_TRUE(s.shown("/Canvas/ControlButton"));
  EXPECT_FALSE(s.shown("/Canvas/StartMenu"));
  EXPECT_TRUE(s.on<Animator>("/City").getBool("city"));
  EXPECT_TRUE(s.person().started() && s.guns().started() && s.maker().started());
}

// The character button shows who the next battle uses; Esc leaves the choice as it
// came, keeping that character.
TEST(MenuManager, CharacterButtonShowsTheChoiceAndEscGoesBackFromIt) {
  Street s;
  s.setKey("gender", 1);
  s.frames(1);
  auto icon = [&] { return s.find("/Canvas/StartMenu/Choosegender/icon").get<Image>()->image; };
  EXPECT_EQ(icon(), "ui/icon_woman");
  ASSERT_TRUE(s.click("Choosegender"));
  ASSERT_TRUE(s.click("Choosegendermen"));
  EXPECT_EQ(icon(), "ui/icon_man");
  ASSERT_TRUE(s.click("Choosegender"));
  ASSERT_TRUE(s.shown("/Canvas/ChooseGender"));
  // The choice marks the fighter chosen, and only that one.
  s.frames(1);
  EXPECT_TRUE(s.shown("/Canvas/ChooseGender/panel/chosenmen"));
  EXPECT_FALSE(s.shown("/Canvas/ChooseGender/panel/chosenwomen"));
  const int clicks = s.plays("buttonsound");
  s.engine.input().key("escape", true);
  s.frames(1);
  s.engine.input().key("escape", false);
  s.frames(1);
  EXPECT_FALSE(s.shown("/Canvas/ChooseGender"));
  EXPECT_TRUE(s.shown("/Canvas/StartMenu"));
  EXPECT_EQ(s.key("gender"), 0);
  EXPECT_EQ(s.plays("buttonsound"), clicks + 1);
  EXPECT_EQ(icon(), "ui/icon_man");
}

TEST(MenuManager, PauseStopsTimeAndContinueRestoresIt) {
  Street s;
  s.startBattle();
  s.person().OnPointerDownRight();
  s.menu().GamePause();
  EXPECT_EQ(s.engine.time().timeScale(), 0);
  EXPECT_TRUE(s.shown("/Canvas/Pause"));
  EXPECT_FALSE(s.shown("/Canvas/ControlButton"));
  const float x = s.find("/Men").transform.position.x;
  s.frames(30);
  EXPECT_EQ(s.find("/Men").transform.position.x, x);  // a held walk button moves nothing
  s.menu().Continue();
  EXPECT_EQ(s.engine.time().timeScale(), 1);
  EXPECT_FALSE(s.shown("/Canvas/Pause"));
  EXPECT_TRUE(s.shown("/Canvas/ControlButton"));
  s.frames(1);
  EXPECT_GT(s.find("/Men").transform.position.x, x);
}

// The death runs the game over in every frame; its animation pays the coins before the
// game-over menu's animation stops time.
TEST(MenuManager, DeathRecordsHighScorePaysCoinsAndStopsTime) {
  struct Case {
    int stored;  // -1: no high score yet
    int score;
    int expected;  // -1: the key stays unwritten
  };
  for (const Case& c : {Case{-1, 0, -1}, Case{100, 120, 120}, Case{2500, 2000, 2500}}) {
    Street s;
    if (c.stored >= 0) s.setKey("highscorevalue", c.stored);
    s.setKey("coinvalue", 7);
    s.startBattle();
    s.setKey("score", c.score);
    s.person().PlayerHP = 0;
    s.frames(1);
    EXPECT_TRUE(s.shown("/Canvas/GameOvermenu"));
    EXPECT_FALSE(s.shown("/Canvas/ControlButton"));
    EXPECT_FALSE(s.guns().gunman[0]->activeInHierarchy());
    bool written = false;
    for (auto& [k, v] : s.store.all()) written |= k == "highscorevalue";
    EXPECT_EQ(written, c.expected >= 0) << c.score;
    if (c.expected >= 0) {
      EXPECT_EQ(s.key("highscorevalue"), c.expected);
    }
    s.frames(70);  // past the end of both animations
    EXPECT_EQ(s.engine.time().timeScale(), 0) << c.score;
    EXPECT_EQ(s.key("coinvalue"), 7 + c.score / 4) << c.score;
    EXPECT_EQ(s.plays("deadsound.man"), 1);
  }
}

TEST(MenuManager, GameOverFollowsAScoreThatStillGrows) {
  Street s;
  s.setKey("highscorevalue", 100);
  s.startBattle();
  s.setKey("score", 150);
  s.person().PlayerHP = -5;
  s.frames(2);
  s.setKey("score", 180);  // a bullet still in flight kills after the death
  s.frames(1);
  EXPECT_EQ(s.key("highscorevalue"), 180);
}

TEST(MenuManager, RestartBeginsABattleAtOnceWithTimeRunning) {
  Street s;
  s.startBattle();
  s.person().PlayerHP = 0;
  s.frames(80);
  ASSERT_EQ(s.engine.time().timeScale(), 0);
  s.menu().restart();
  EXPECT_EQ(s.key("restart"), 1);
  s.frames(2);
  EXPECT_EQ(s.engine.time().timeScale(), 1);
  EXPECT_EQ(s.key("restart"), 0);
  EXPECT_FALSE(s.shown("/Canvas/StartMenu"));
  EXPECT_TRUE(s.shown("/Canvas/ControlButton"));
  EXPECT_TRUE(s.person().started());
  EXPECT_EQ(s.person().PlayerHP, 100);
}

// A way out sets time running at once, even from the pause panel, and the cover's end
// event loads the destination.
TEST(MenuManager, NavigationClosesTheCoverAndLoadsTheDestination) {
  using Op = void (MenuManager::*)();
  struct Case {
    Op op;
    int destination;
  };
  for (const Case& c : {Case{&MenuManager::PauseGoHome, 0}, Case{&MenuManager::PausegoShop, 1},
                        Case{&MenuManager::goinventory, 2}, Case{&MenuManager::coinpluss, 3}}) {
    Street s;
    s.startBattle();
    s.setKey("score", 500);
    s.menu().GamePause();
    (s.menu().*c.op)();
    EXPECT_EQ(s.engine.time().timeScale(), 1);
    EXPECT_EQ(s.menu().goscene, c.destination);
    const Animator& cover = s.on<Animator>("/Canvas/scenechange");
    EXPECT_TRUE(cover.getBool("sceneout"));
    EXPECT_FALSE(cover.getBool("scenein"));
    s.frames(10);
    EXPECT_EQ(s.engine.scenes().currentNumber(), 0);  // the cover is still closing
    s.frames(30);
    EXPECT_EQ(s.engine.scenes().currentNumber(), c.destination);
    if (c.destination == 0) {
      s.frames(1);
      EXPECT_TRUE(s.shown("/Canvas/StartMenu"));
      EXPECT_EQ(s.key("highscorevalue"), 0);  // a battle left this way records nothing
    }
  }
}

TEST(MenuManager, ClaimPaysFreeCoinsOncePerBattle) {
  Street s;
  s.setKey("coinvalue", 50);
  s.startBattle();
  s.setKey("score", 2000);
  s.frames(1);
  EXPECT_EQ(s.text("Rewardingtext"), "YOU GOT 600 COINS FOR FREE");
  s.menu().Rewarding();
  EXPECT_TRUE(s.find("RewardButton").activeSelf());
  s.menu().rewardingbutton();
  EXPECT_FALSE(s.find("RewardButton").activeSelf());
  EXPECT_EQ(s.key("coinvalue"), 650);
  EXPECT_EQ(s.key("rew"), 600);
  s.frames(1);
  EXPECT_EQ(s.text("gocoin"), "1100");  // 2000 / 4 + 600
  s.menu().Rewarding();
  s.menu().rewardingbutton();
  EXPECT_EQ(s.key("coinvalue"), 650);
  EXPECT_FALSE(s.find("RewardButton").activeSelf());
}

}  // namespace
}  // namespace ct::test
