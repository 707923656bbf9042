// The keys list as a player meets it: a row chosen by keyboard, gamepad or mouse waits
// for the next key or button, which then does that action in a battle while the old one
// no longer does; refusals name who has the key and change nothing; the reset puts the
// game's own keys back; and while the list is open, no key reaches the panels under it.

#include "scenes/keys_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/key_names.h"
#include "scenes/key_bindings.h"
#include "street_world.h"

namespace ct::test {
namespace {

struct KeysList : Street {
  KeysList() {
    engine.scenes().openNow(4);
    frames(2);
  }
  void tapKey(const char* name) {
    engine.input().key(name, true);
    frames(1);
    engine.input().key(name, false);
    frames(1);
  }
  void pad(PadInput input) {
    engine.input().padButton(0, input, true);
    frames(1);
    engine.input().padButton(0, input, false);
    frames(1);
  }
  std::string cell(const char* action, const char* column) {
    return text(std::string("/Canvas/Keys/panel/") + action + "/" + column);
  }
  std::string message() { return text("keysMessage"); }
  int settingsStored() {
    int n = 0;
    for (const auto& [k, v] : store.all()) n += k.rfind("settings.", 0) == 0 && v != 0;
    return n;
  }
};

bool sameBindings(const ActionTable& a, const ActionTable& b) { return a.keys == b.keys && a.pad == b.pad; }

TEST(KeysList, KeysChosenFromTheKeyboardDoTheirActionsInTheBattleAndTheOldOnesNoLonger) {
  KeysList s;
  s.tapKey("down");
  s.tapKey("down");
  s.tapKey("return");
  EXPECT_EQ(s.cell("fire", "key"), "PRESS A KEY");
  s.tapKey("q");
  EXPECT_EQ(s.cell("fire", "key"), "Q / LEFT CTRL") << "the game's own second key stays";
  EXPECT_EQ(s.message(), "FIRE: Q IN PLACE OF J");
  EXPECT_EQ(s.cell("fire", "pad"), "A / RT") << "its gamepad inputs stay";
  EXPECT_EQ(s.key("settings.key.fire"), keyNumber("q"));
  s.tapKey("up");
  s.tapKey("return");
  s.tapKey("l");
  EXPECT_EQ(s.cell("walkRight", "key"), "L / →");
  s.tapKey("escape");
  s.frames(1);
  ASSERT_EQ(s.engine.scenes().currentNumber(), 0) << "Esc leaves the list";

  s.startBattle();
  s.quietSpawner();
  s.engine.input().key("j", true);
  s.frames(2);
  EXPECT_FALSE(s.guns().sh) << "J no longer fires";
  s.engine.input().key("j", false);
  s.engine.input().key("q", true);
  s.frames(2);
  EXPECT_TRUE(s.guns().sh) << "Q fires";
  s.engine.input().key("q", false);
  s.frames(1);
  EXPECT_FALSE(s.guns().sh);

  // Walk right moved to L: D no longer walks, the arrow and the space bar still do.
  for (const char* k : {"d", "space", "l", "right"}) {
    s.engine.input().key(k, true);
    s.frames(2);
    EXPECT_EQ(s.person().right, k != std::string("d")) << k;
    s.engine.input().key(k, false);
    s.frames(2);
  }
}

TEST(KeysList, ABindingAnotherActionHasIsRefusedByNameAndChangesNothing) {
  struct Case {
    const char* row;
    const char* key;  // nullptr: gamepad input
    PadInput input;
    const char* says;
  } cases[] = {
      {"fire", "a", {}, "A IS ALREADY WALK LEFT"},
      {"fire", "space", {}, "SPACE IS ALREADY WALK RIGHT"},
      {"reload", "m", {}, "M IS ALREADY MUTE"},
      {"reload", "printscreen", {}, "PRINTSCREEN CANNOT BE USED"},
      {"padMenu", "q", {}, "MENU TAKES ONLY A GAMEPAD BUTTON"},
      {"back", nullptr, PadInput::A, "A IS ALREADY FIRE"},
      {"walkLeft", nullptr, PadInput::StickRight, "STICK → IS ALREADY WALK RIGHT"},
      // Actions without a row are named by what they do.
      {"walkLeft", "down", {}, "↓ IS ALREADY DOWN IN THE MENUS"},
      {"fire", "up", {}, "↑ IS ALREADY UP IN THE MENUS"},
      {"reload", nullptr, PadInput::B, "B IS ALREADY BACK IN THE MENUS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    KeysList s;
    ASSERT_TRUE(s.click(("rebind." + std::string(c.row)).c_str()));
    if (c.key) s.tapKey(c.key);
    else s.pad(c.input);
    EXPECT_EQ(s.message(), c.says);
    EXPECT_TRUE(sameBindings(s.engine.bindings().table(), keyBindings()));
    EXPECT_EQ(s.settingsStored(), 0);
    s.tapKey("x");
    EXPECT_NE(s.cell(c.row, "key"), "PRESS A KEY") << "the row no longer waits: X binds nothing";
    EXPECT_TRUE(sameBindings(s.engine.bindings().table(), keyBindings()));
  }
}

TEST(KeysList, GamepadBindingsAndTheResetThatPutsTheGamesOwnBack) {
  KeysList s;
  for (int i = 0; i < 3; ++i) s.pad(PadInput::DpadDown);
  s.pad(PadInput::A);
  s.pad(PadInput::B);  // waiting: B is taken as a binding, not as the way out, and B steps back in the settings
  EXPECT_EQ(s.message(), "B IS ALREADY BACK IN THE MENUS");
  EXPECT_TRUE(s.shown("Keys"));
  s.pad(PadInput::A);
  s.pad(PadInput::TriggerLeft);
  EXPECT_EQ(s.cell("reload", "pad"), "LT");
  EXPECT_EQ(s.cell("reload", "key"), "R");
  ASSERT_TRUE(s.click("rebind.fire"));
  s.tapKey("left shift");
  EXPECT_EQ(s.cell("fire", "key"), "LEFT SHIFT / LEFT CTRL");
  EXPECT_EQ(s.settingsStored(), 2);

  for (int i = 0; i < 10; ++i) s.tapKey("down");
  s.tapKey("return");
  EXPECT_EQ(s.message(), "THE GAME'S OWN KEYS ARE BACK");
  EXPECT_TRUE(sameBindings(s.engine.bindings().table(), keyBindings()));
  EXPECT_EQ(s.settingsStored(), 0);
  EXPECT_EQ(s.cell("fire", "key"), "J / LEFT CTRL");
  EXPECT_EQ(s.cell("reload", "pad"), "X");
}

TEST(KeysList, AWaitEndsWithEscOrAfterFiveSecondsOfNothing) {
  KeysList s;
  ASSERT_TRUE(s.click("rebind.walkLeft"));
  s.tapKey("escape");
  EXPECT_EQ(s.cell("walkLeft", "key"), "A / ←");
  EXPECT_EQ(s.engine.scenes().currentNumber(), 4) << "Esc while waiting stays in the list";
  ASSERT_TRUE(s.click("rebind.walkLeft"));
  s.frames(int(keys::KeysPanel::kWaitSeconds * 60) + 2);
  EXPECT_EQ(s.cell("walkLeft", "key"), "A / ←");
  s.tapKey("q");
  EXPECT_EQ(s.cell("walkLeft", "key"), "A / ←") << "a key after the wait binds nothing";
  EXPECT_TRUE(sameBindings(s.engine.bindings().table(), keyBindings()));
}

// How the list opens, waits and gives up as a keyboard player meets it: each case a run
// of keys from the list (or from the street's settings), then what the WALK LEFT row,
// the message and the screen show.
TEST(KeysList, OpeningTheWaitsAndTheirEndAsAKeyboardPlayerMeetsThem) {
  const std::string wait = "five seconds";
  struct Case {
    const char* what;
    bool fromSettings;  // the list opened with Enter on the settings' KEYS row
    std::vector<std::string> keys;
    const char* walkLeft;
    const char* says;
    bool listShown;
  } cases[] = {
      {"Enter on KEYS opens the list and nothing waits", true, {"return"}, "A / ←", "", true},
      {"the key after it binds nothing", true, {"return", "q"}, "A / ←", "", true},
      {"Enter in the list begins the wait", true, {"return", "return"}, "PRESS A KEY",
       "PRESS A KEY OR A GAMEPAD BUTTON · ESC KEEPS IT", true},
      {"a key takes the place of the player's and keeps the arrow", false, {"return", "q"}, "Q / ←",
       "WALK LEFT: Q IN PLACE OF A", true},
      {"the arrow alone", false, {"return", "left"}, "←", "WALK LEFT: ← IN PLACE OF A", true},
      {"a wait that runs out says so", false, {"return", wait}, "A / ←", "NOTHING PRESSED · WALK LEFT KEEPS ITS KEYS",
       true},
      {"the Esc after it only ends the wait", false, {"return", wait, "escape"}, "A / ←", "", true},
      {"the next Esc leaves", false, {"return", wait, "escape", "escape"}, "A / ←", "", false},
      {"a key after it moves on as ever", false, {"return", wait, "down", "escape"}, "A / ←", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysList s;
    if (c.fromSettings) {
      s.engine.scenes().openNow(0);
      s.frames(2);
      ASSERT_TRUE(s.click("goSettings"));
      for (int i = 0; i < 5; ++i) s.tapKey("down");
    }
    for (const std::string& k : c.keys)
      if (k == wait) s.frames(int(keys::KeysPanel::kWaitSeconds * 60) + 2);
      else s.tapKey(k.c_str());
    s.frames(1);
    EXPECT_EQ(s.shown("Keys"), c.listShown);
    if (!c.listShown) continue;
    EXPECT_EQ(s.cell("walkLeft", "key"), c.walkLeft);
    EXPECT_EQ(s.message(), c.says);
  }
}

// Keys in one frame come in order: Enter begins the wait and the key after it is taken.
// A tap comes in the input phase, in no order against the frame's keys: none is taken.
TEST(KeysList, WhatComesInTheFrameAWaitBegins) {
  KeysList s;
  Input& in = s.engine.input();
  in.key("return", true);
  in.key("q", true);
  s.frames(1);
  EXPECT_EQ(s.cell("walkLeft", "key"), "Q / ←");

  Vec2 at;
  Canvas& canvas = s.scene().canvas();
  ASSERT_TRUE(canvas.freePointOf(*canvas.findControl("rebind.fire"), at));
  in.pointer(Input::kMouse, PointerPhase::Down, at);
  s.frames(1);
  in.pointer(Input::kMouse, PointerPhase::Up, at);
  in.key("e", true);
  s.frames(1);
  EXPECT_EQ(s.cell("fire", "key"), "PRESS A KEY");
}

// Opened over the pause panel: Esc leaves the list, and the battle stays paused.
TEST(KeysList, OverThePausePanelKeysReachOnlyTheList) {
  Street s;
  s.startBattle();
  s.quietSpawner();
  ASSERT_TRUE(s.click("GamePause"));
  keys::buildKeysPanel(s.scene(), s.find("Canvas"));
  s.frames(1);
  ASSERT_TRUE(keys::openKeysPanel(s.scene()));
  s.frames(1);
  s.engine.input().key("escape", true);
  s.frames(1);
  s.engine.input().key("escape", false);
  s.frames(1);
  EXPECT_FALSE(s.shown("Keys"));
  EXPECT_TRUE(s.shown("Pause")) << "Esc did not reach the pause panel's Continue";
  EXPECT_EQ(s.engine.time().timeScale(), 0.f);
  s.engine.input().key("escape", true);
  s.frames(2);
  EXPECT_FALSE(s.shown("Pause")) << "once the list is gone, Esc goes on";
}

}  // namespace
}  // namespace ct::test
