// The hints a new player meets in the street: on a desktop each battle control's key
// beside it until the player has used it by that key (remembered in the save for the
// next battles), the gamepad's inputs once a gamepad is played with, TAP TO START's key
// on the start menu; on touch a word to hold the walk and fire buttons until each is
// held, which the save never hears of.

#include <gtest/gtest.h>

#include <string>

#include "street_world.h"

namespace ct::test {
namespace {

struct Hints : Street {
  void tapKey(const char* name) {
    engine.input().key(name, true);
    frames(1);
    engine.input().key(name, false);
    frames(1);
  }
  std::string hint(const std::string& control) {
    const std::string path = "/Canvas/ControlButton/" + control + "/hint";
    return shown(path) ? text(path + "/words") : "";
  }
  int settingsStored() {
    int n = 0;
    for (const auto& [k, v] : store.all()) n += k.rfind("settings.", 0) == 0;
    return n;
  }
};

TEST(ControlHints, EachKeyShowsBesideItsControlUntilThatKeyIsUsedAndStaysLearnt) {
  struct Case {
    const char* control;
    const char* key;
    const char* says;
    const char* learnt;
  } cases[] = {
      {"LeftButton", "left", "A", "settings.hint.walkLeft"},  // either of its keys teaches it
      {"RightButton", "d", "D", "settings.hint.walkRight"},
      {"ShotButton", "j", "J", "settings.hint.fire"},
      {"ReloadButton", "r", "R", "settings.hint.reload"},
      {"PauseButton", "escape", "ESC", "settings.hint.pause"},
      {"add/mpk1", "1", "1", "settings.hint.painkiller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Hints s;
    s.setKey(saved::apk, 1);
    s.setKey(saved::pk, 1);
    s.startBattle();
    s.quietSpawner();
    s.frames(1);
    EXPECT_EQ(s.hint(c.control), c.says);
    EXPECT_EQ(s.hint("ShotButton"), "J") << "the others show too";
    s.tapKey(c.key);
    EXPECT_EQ(s.key(c.learnt), 1);
    s.engine.scenes().openNow(0);
    s.startBattle();
    s.frames(1);
    EXPECT_EQ(s.hint(c.control), "") << "learnt in the battle before";
    if (std::string(c.control) != "ShotButton") EXPECT_EQ(s.hint("ShotButton"), "J");
  }
}

TEST(ControlHints, AGamepadShowsItsInputsAndAKeyBringsTheKeysBack) {
  Hints s;
  s.frames(1);
  EXPECT_EQ(s.text("/Canvas/StartMenu/hint/words"), "ENTER");
  s.startBattle();
  s.quietSpawner();
  s.engine.input().padButton(0, PadInput::X, true);
  s.frames(1);
  s.engine.input().padButton(0, PadInput::X, false);
  s.frames(1);
  EXPECT_EQ(s.hint("LeftButton"), "D-PAD ←");
  EXPECT_EQ(s.hint("ShotButton"), "A");
  EXPECT_EQ(s.hint("PauseButton"), "START");
  EXPECT_EQ(s.hint("ReloadButton"), "") << "X reloaded";
  s.tapKey("left shift");
  EXPECT_EQ(s.hint("LeftButton"), "A");
  EXPECT_EQ(s.hint("ReloadButton"), "") << "learnt by its gamepad input";
}

TEST(ControlHints, OnTouchTheHeldButtonsSayHoldUntilHeldAndTheSaveHearsNothing) {
  Hints s;
  s.startBattle();
  s.quietSpawner();
  ASSERT_TRUE(s.press("OnPointerDownShot", 1));
  EXPECT_EQ(s.hint("LeftButton"), "HOLD");
  EXPECT_EQ(s.hint("RightButton"), "HOLD");
  EXPECT_EQ(s.hint("ShotButton"), "") << "held";
  EXPECT_EQ(s.hint("ReloadButton"), "") << "tapped, not held: no word";
  EXPECT_EQ(s.hint("PauseButton"), "");
  s.release(1);
  EXPECT_FALSE(s.shown("/Canvas/StartMenu/hint"));
  EXPECT_EQ(s.settingsStored(), 0);
  // After a battle that scored, touch shows no more words.
  s.setKey(saved::highscorevalue, 120);
  s.frames(1);
  EXPECT_EQ(s.hint("LeftButton"), "");
}

}  // namespace
}  // namespace ct::test
