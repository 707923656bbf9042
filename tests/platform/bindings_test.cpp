// Input meets the components in the real frame loop: no handler a control calls, for a
// tap, a key or a gamepad, reaches a component before its start step, whatever comes in
// one frame; and the bindings turn keys and gamepad inputs into presses and clicks.

#include "platform/ui/bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "test_world.h"

namespace ct {
namespace {

// A component that says, when a control calls it, whether it had started.
struct Target : Component {
  std::vector<std::string>* log = nullptr;
  explicit Target(std::vector<std::string>& l) : log(&l) {}
  void start() override { log->push_back("start"); }
  void use(const char* what) { log->push_back(std::string(what) + (started() ? "" : " before start")); }
};

// On a 1920x1080 screen: "Enable" (a button at the left that turns on the target) and
// "Use" (a hold control at the right that reaches it); the target starts disabled, as a
// battle's components do until the start menu's tap.
struct InputLog {  // first, so it stands before the world builds the scene
  std::vector<std::string> log;
  Target* target = nullptr;
};

struct InputWorld : InputLog, test::World {
  explicit InputWorld(bool targetEnabled)
      : World([this, targetEnabled](Scene& s) { build(s, targetEnabled); }) {
    engine.input().setScreenSize({1920, 1080});
    ActionTable t;
    t.actions = {{false, {"Enable"}}, {true, {"Use"}}, {false, {"Away"}}};
    t.keys = {{"e", 0}, {"u", 1}, {"left", 1}};
    t.pad = {{PadInput::A, 1}, {PadInput::StickLeft, 1}};
    t.whenAway = 2;
    engine.bindings().setTable(t);
  }
  void build(Scene& s, bool targetEnabled) {
    target = &s.create("Target").add<Target>(log);
    target->setEnabled(targetEnabled);
    Object& enable = control(s, "Enable", {0.25f, 0.5f});
    auto& b = enable.add<Button>();
    b.operation = "Enable";
    b.onClick = [this] { target->setEnabled(true); };
    Object& use = control(s, "Use", {0.75f, 0.5f});
    auto& h = use.add<HoldControl>();
    h.pressOperation = "Use";
    h.onPress = [this] { target->use("press"); };
    h.onRelease = [this] { target->use("release"); };
    auto& away = control(s, "Away", {0.5f, 0.9f}).add<Button>();
    away.operation = "Away";
    away.onClick = [this] { log.push_back("away"); };
  }
  static Object& control(Scene& s, const char* name, Vec2 anchor) {
    Object& o = s.create(name);
    auto& r = o.add<UiRect>();
    r.anchor = anchor;
    r.size = {200, 200};
    return o;
  }
  void tap(Vec2 at) {
    engine.input().pointer(Input::kMouse, PointerPhase::Down, at);
    engine.input().pointer(Input::kMouse, PointerPhase::Up, at);
  }
};

constexpr Vec2 kEnable{480, 540}, kUse{1440, 540};

TEST(InputBeforeStart, WhateverComesInTheFirstFramesReachesOnlyStartedComponents) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* what;
    bool enabled;
    void (*send)(InputWorld&);
    Log expected;
  } cases[] = {
      {"a finger down and up on the control in the scene's first frame", true,
       [](InputWorld& w) {
         w.engine.input().pointer(7, PointerPhase::Down, kUse);
         w.engine.input().pointer(7, PointerPhase::Up, kUse);
       },
       {"start", "press", "release"}},
      {"a key in the scene's first frame", true, [](InputWorld& w) { w.engine.input().key("u", true); },
       {"start", "press"}},
      {"a tap that enables the target, then a key that reaches it", false,
       [](InputWorld& w) {
         w.tap(kEnable);
         w.engine.input().key("u", true);
       },
       {"start", "press"}},
      {"a key that enables it, then a gamepad button", false,
       [](InputWorld& w) {
         w.engine.input().key("e", true);
         w.engine.input().padButton(3, PadInput::A, true);
       },
       {"start", "press"}},
      {"a key that enables it, then the stick pushed", false,
       [](InputWorld& w) {
         w.engine.input().key("e", true);
         w.engine.input().padAxis(3, PadAxis::LeftX, -0.9f);
       },
       {"start", "press"}},
  };
  for (const Case& c : cases) {
    InputWorld w(c.enabled);
    c.send(w);
    w.frames(1);
    EXPECT_EQ(w.log, c.expected) << c.what;
  }
}

TEST(Bindings, EachSourceCountsOnceAndTheControlIsHeldWhileAnyIsDown) {
  InputWorld w(true);
  Input& in = w.engine.input();
  in.key("u", true);
  in.key("u", true);  // said twice: still one source
  in.padButton(1, PadInput::A, true);
  in.padButton(1, PadInput::A, true);
  w.frames(1);
  in.key("u", false);
  in.key("left", false);  // never went down: lets go of nothing
  w.frames(1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"start", "press"}));
  in.padButton(1, PadInput::A, false);
  w.frames(1);
  EXPECT_EQ(w.log.back(), "release");
}

TEST(Bindings, FocusLossLetsGoThenClicksWhatTheTableSaysAndLaterUpsAreNothing) {
  InputWorld w(true);
  Input& in = w.engine.input();
  in.key("left", true);
  in.padAxis(0, PadAxis::LeftX, -1);
  w.frames(1);
  in.focusLost();
  w.frames(1);
  in.key("left", false);
  in.padAxis(0, PadAxis::LeftX, 0);
  w.frames(1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"start", "press", "release", "away"}));
  in.padAxis(0, PadAxis::LeftX, -1);  // pushed again after the player came back
  w.frames(1);
  EXPECT_EQ(w.log.back(), "press");
}

// Outside a battle the walk keys step through a menu: a hold whose control is hidden
// clicks the first visible of its other controls, once a press, and holds again as soon
// as its control shows.
TEST(Bindings, AHoldWhoseControlIsHiddenClicksTheNextVisibleInstead) {
  InputWorld w(true);
  ActionTable t;
  t.actions = {{true, {"Use", "Hidden", "Away"}}};
  t.keys = {{"u", 0}};
  w.engine.bindings().setTable(t);
  Input& in = w.engine.input();
  w.frames(1);
  Object& use = *w.engine.scene().find("/Use");
  use.setActive(false);
  in.key("u", true);
  w.frames(2);
  in.key("u", false);
  w.frames(1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"start", "away"}));
  use.setActive(true);
  in.key("u", true);
  w.frames(1);
  in.key("u", false);
  w.frames(1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"start", "away", "press", "release"}));
}

}  // namespace
}  // namespace ct
