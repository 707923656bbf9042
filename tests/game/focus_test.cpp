// The focus on every screen and panel of the real scenes: where it starts, where the
// keys and a gamepad take it, what choosing and going back do, and how a pointer and the
// keys share it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/menu_manager.h"
#include "flow/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_manager.h"
#include "screens/catalogue.h"
#include "street_world.h"

namespace ct {
namespace {

using test::Street;

// A key by its name, or a gamepad input.
struct Press {
  const char* key = nullptr;
  PadInput pad{};
};
Press key(const char* name) { return {name}; }
Press pad(PadInput input) { return {nullptr, input}; }

void tap(Street& s, const Press& p) {
  if (p.key) s.engine.input().key(p.key, true);
  else s.engine.input().padButton(0, p.pad, true);
  s.frames(1);
  if (p.key) s.engine.input().key(p.key, false);
  else s.engine.input().padButton(0, p.pad, false);
  s.frames(1);
}

std::string focused(Street& s) {
  const Button* b = s.engine.focus().focused();
  return b ? b->operation : "";
}

void openScene(Street& s, int scene) {
  s.engine.scenes().openNow(scene);
  s.frames(2);
}

// After the setup, the focus shows on `first` at the first press (which only shows it);
// each press then takes it to the control named beside it; `after` checks what the last
// press did when it chose or went back.
struct Step {
  Press press;
  const char* focus;  // the control in focus after the press; empty: the focus does not work
};
struct Case {
  const char* name;
  std::function<void(Street&)> setup;
  const char* first;
  std::vector<Step> steps;
  std::function<bool(Street&)> after = [](Street&) { return true; };
};

const std::string kFirstGun = catalogue::kGuns[0].operation;

TEST(Focus, EveryScreenAndPanelByKeysAndByGamepad) {
  const Case cases[] = {
      {"the start menu by keys",
       [](Street& s) { s.frames(1); },
       "TapToStart",
       {{key("down"), "goinventory"},
        {key("left"), "PausegoShop"},
        {key("tab"), "goinventory"},
        {key("up"), "TapToStart"},
        {key("left"), "PausegoShop"},
        {key("left"), "Choosegender"},
        {key("up"), "TapToStart"},
        {key("return"), ""}},
       [](Street& s) { return s.shown("ControlButton") && !s.shown("StartMenu"); }},
      {"the start menu by the gamepad, Tab back with Shift",
       [](Street& s) { s.frames(1); },
       "TapToStart",
       {{pad(PadInput::DpadDown), "goinventory"},
        {pad(PadInput::StickRight), "coinpluss"},
        {pad(PadInput::DpadRight), "goSettings"},
        {pad(PadInput::DpadRight), "askQuit"},
        {key("tab"), "TapToStart"},
        {pad(PadInput::A), ""}},
       [](Street& s) { return s.shown("ControlButton"); }},
      {"the character choice starts on the one chosen before, B keeps it",
       [](Street& s) {
         s.setKey(saved::gender, 1);
         s.frames(1);
         s.menu().Choosegender();
         s.frames(1);
       },
       "Choosegenderwomen",
       {{key("left"), "Choosegendermen"}, {pad(PadInput::B), "TapToStart"}},
       [](Street& s) { return s.key(saved::gender) == 1 && s.shown("StartMenu"); }},
      {"the question whether to quit: PLAY plays on",
       [](Street& s) {
         s.frames(1);
         tap(s, key("escape"));
       },
       "quitGame",
       {{key("right"), "quitNo"}, {key("space"), "TapToStart"}},
       [](Street& s) { return !s.shown("QuitAsk") && !s.engine.quitRequested(); }},
      {"the question whether to quit: QUIT quits",
       [](Street& s) {
         s.frames(1);
         tap(s, pad(PadInput::B));
       },
       "quitGame",
       {{pad(PadInput::A), "quitGame"}},
       [](Street& s) { return s.engine.quitRequested(); }},
      {"the pause panel, Esc goes on",
       [](Street& s) {
         s.startBattle();
         tap(s, key("escape"));
       },
       "Continue",
       {{key("down"), "PausegoShop"},
        {key("right"), "restart"},
        {pad(PadInput::DpadRight), "goSettings"},
        {key("escape"), ""}},
       [](Street& s) { return s.shown("ControlButton") && s.engine.time().timeScale() == 1; }},
      {"the game over, Esc goes home",
       [](Street& s) {
         s.startBattle();
         s.menu().GameOver();
         s.frames(70);
       },
       "restart",
       {{key("right"), "PauseGoHome"}, {pad(PadInput::StickRight), "PausegoShop"}, {key("escape"), "PausegoShop"}},
       [](Street& s) { return s.menu().goscene == 0 && s.scene().findAny("scenechange")->get<Animator>()->getBool("sceneout"); }},
      {"the shop: the tiles, then the first card; B back to the tiles",
       [](Street& s) { openScene(s, 1); },
       "choosegun",
       {{key("right"), "chooseadd"}, {key("left"), "choosegun"}, {key("return"), kFirstGun.c_str()},
        {key("up"), "Inventary"}, {pad(PadInput::B), "choosegun"}},
       [](Street& s) { return s.shown("choose") && !s.shown("guns"); }},
      {"the inventory: the starting gun first",
       [](Street& s) { openScene(s, 2); },
       "choosegun",
       {{pad(PadInput::A), catalogue::kStartingGun.operation}},
       [](Street& s) { return s.shown("guns"); }},
      {"the coin screen, Esc goes home",
       [](Street& s) { openScene(s, 3); },
       "goHome",
       {{key("right"), "Inventary"}, {key("right"), "Shop"}, {key("escape"), ""}},
       [](Street& s) {
         s.frames(60);
         return s.shown("StartMenu");
       }},
      {"the settings lead their rows themselves",
       [](Street& s) {
         s.frames(1);
         s.scene().canvas().clickByOperation("goSettings");
         s.frames(1);
       },
       "",
       {{key("down"), ""}},
       [](Street& s) { return s.shown("Settings"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Street s;
    c.setup(s);
    tap(s, c.steps.front().press.key ? key("tab") : pad(PadInput::DpadUp));  // shows the focus, moves nothing
    EXPECT_EQ(focused(s), c.first);
    EXPECT_EQ(s.engine.focus().visible(), *c.first != 0);
    for (const Step& step : c.steps) {
      tap(s, step.press);
      if (*step.focus) {
        EXPECT_EQ(focused(s), step.focus) << (step.press.key ? step.press.key : "a pad input");
      }
    }
    EXPECT_TRUE(c.after(s));
  }
}

// A pointer hides the focus; the next key shows it where it was and moves it only after.
TEST(Focus, APointerHidesItUntilTheNextKey) {
  Street s;
  openScene(s, 1);
  tap(s, key("tab"));
  tap(s, key("right"));
  ASSERT_EQ(focused(s), "chooseadd");
  s.engine.input().pointer(Input::kMouse, PointerPhase::Down, {960, 1060});
  s.frames(1);
  s.engine.input().pointer(Input::kMouse, PointerPhase::Up, {960, 1060});
  s.frames(1);
  EXPECT_FALSE(s.engine.focus().visible());
  EXPECT_EQ(s.engine.focus().framed(), nullptr);
  tap(s, key("left"));
  EXPECT_TRUE(s.engine.focus().visible());
  EXPECT_EQ(focused(s), "chooseadd");
  tap(s, key("left"));
  EXPECT_EQ(focused(s), "choosegun");
}

// The shop's list turns its page when the focus goes onto a card of the other part, and
// the shoulders turn it with the focus onto the first card there.
TEST(Focus, TheShopsPagesTurnWithTheFocusAndTheShoulders) {
  Street s;
  openScene(s, 1);
  tap(s, key("return"));
  tap(s, key("return"));
  ASSERT_TRUE(s.shown("guns"));
  Animator& list = *s.scene().findAny("guns")->get<Animator>();
  for (int i = 0; i < 3; ++i) tap(s, key("right"));
  EXPECT_FALSE(list.getBool("Rightgo")) << "the fourth card is on the first part";
  tap(s, key("right"));
  EXPECT_TRUE(list.getBool("Rightgo"));
  tap(s, pad(PadInput::LeftShoulder));
  EXPECT_TRUE(list.getBool("Leftgo"));
  EXPECT_EQ(focused(s), kFirstGun);
  tap(s, pad(PadInput::RightShoulder));
  EXPECT_TRUE(list.getBool("Rightgo"));
  s.frames(30);
  EXPECT_EQ(focused(s), catalogue::kGuns[catalogue::kGunsPerPage].operation);
}

// In a battle the focus stays out: the arrows walk, and 1, 2 and 3 (Y, LB, RB) use the
// healing items shown.
TEST(Focus, InABattleTheNumbersUseTheHealingItems) {
  for (bool byPad : {false, true}) {
    SCOPED_TRACE(byPad ? "gamepad" : "keys");
    Street s;
    s.setKey(saved::apk, 1);
    s.setKey(saved::pk, 1);
    s.setKey(saved::adn, 2);
    s.setKey(saved::adr2, 1);
    s.setKey(saved::f, 1);
    s.setKey(saved::fak, 1);
    s.startBattle();
    EXPECT_EQ(s.engine.focus().focused(), nullptr);
    tap(s, byPad ? pad(PadInput::Y) : key("1"));
    EXPECT_EQ(s.key(saved::apk), 0);
    tap(s, byPad ? pad(PadInput::LeftShoulder) : key("2"));
    EXPECT_EQ(s.key(saved::adn), 0);
    EXPECT_EQ(s.key(saved::adr2), 0);
    tap(s, byPad ? pad(PadInput::RightShoulder) : key("3"));
    EXPECT_EQ(s.key(saved::f), 0);
  }
}

}  // namespace
}  // namespace ct
