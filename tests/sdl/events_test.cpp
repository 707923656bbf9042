// The event pump with SDL's own events (pushed on its queue, and a virtual gamepad):
// pointers, keys and gamepads reach the engine's input, the engine's bindings (a table
// of this test's own) press and click the on-screen controls once per control, and the
// window's news reaches the frame loop.

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/sdl/events.h"
#include "platform/sdl/renderer.h"
#include "platform/ui/ui.h"

namespace ct {
namespace {

class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().setEcho(false);
    engine.bindings().setTable(table());
    engine.scenes().add(0, "controls", [this](Scene& s) { build(s); });
    engine.scenes().openNow(0);
    std::string error;
    renderer = SdlRenderer::offscreen({1280, 720}, {}, &engine.log(), error);
    ASSERT_TRUE(renderer) << error;
    pump = std::make_unique<EventPump>(engine, *renderer, nullptr, &engine.log());
    // The first frame, then the second, whose poll starts the gamepads: their
    // subsystem's own news.
    frame();
    frame();
  }
  void TearDown() override { pump.reset(); }

  static ActionTable table() {
    ActionTable t;
    t.actions = {{true, {"OnPointerDownRight"}}, {true, {"OnPointerDownShot"}},
                 {false, {"GamePause", "Continue"}}, {false, {"TapToStart"}}, {false, {"GamePause"}}};
    t.keys = {{"d", 0}, {"right", 0}, {"left ctrl", 1}, {"escape", 2}, {"return", 3}};
    t.pad = {{PadInput::StickRight, 0}, {PadInput::A, 1}, {PadInput::TriggerRight, 1}};
    t.whenAway = 4;
    return t;
  }

  // On a 1280x720 screen a reference pixel is 2/3 of a pixel: the walk button covers
  // (0..200, 520..720), the fire button (1080..1280, 520..720).
  void build(Scene& s) {
    hold(s, "WalkRight", "OnPointerDownRight", {0, 0});
    hold(s, "Fire", "OnPointerDownShot", {1, 0});
    button(s, "Pause", "GamePause", {1, 1});
    button(s, "Continue", "Continue", {0.5f, 0.5f}).setActive(false);
    button(s, "Start", "TapToStart", {0, 1});
  }
  Object& control(Scene& s, const char* name, Vec2 corner) {
    Object& o = s.create(name);
    auto& r = o.add<UiRect>();
    r.anchor = r.pivot = corner;
    r.size = {300, 300};
    return o;
  }
  void hold(Scene& s, const char* name, const char* op, Vec2 corner) {
    auto& h = control(s, name, corner).add<HoldControl>();
    h.pressOperation = op;
    h.onPress = [this, op] { ++presses[op]; };
    h.onRelease = [this, op] { ++releases[op]; };
  }
  Object& button(Scene& s, const char* name, const char* op, Vec2 corner) {
    Object& o = control(s, name, corner);
    auto& b = o.add<Button>();
    b.operation = op;
    b.onClick = [this, op] { ++clicks[op]; };
    return o;
  }

  void frame() {
    pump->poll();
    engine.frame(1 / 60.f);
  }
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Keys as a US keyboard sends them: SDL's key map is only set up with its video.
  static void key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE) {
    static const std::map<SDL_Keycode, SDL_Scancode> kScancodes = {
        {SDLK_d, SDL_SCANCODE_D},           {SDLK_RIGHT, SDL_SCANCODE_RIGHT}, {SDLK_SPACE, SDL_SCANCODE_SPACE},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL},   {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}, {SDLK_RETURN, SDL_SCANCODE_RETURN},
        {SDLK_m, SDL_SCANCODE_M}};
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym = {kScancodes.at(code), code, mod, 0};
    push(e);
  }
  static void mouse(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button = {e.type, 0, 0, which, SDL_BUTTON_LEFT, Uint8(down ? SDL_PRESSED : SDL_RELEASED), 1, 0, x, y};
    push(e);
  }
  static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280;
    e.tfinger.y = y / 720;
    push(e);
  }
  // A virtual gamepad plugged in, and a frame for the pump to open it; its device index.
  int plugPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    frame();
    return index;
  }
  static SDL_Joystick* opened(int index) {
    SDL_Joystick* pad = index < 0 ? nullptr : SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    EXPECT_NE(pad, nullptr) << "the pump did not open the gamepad";
    return pad;
  }
  static void window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }

  SaveStore store{":memory:"};
  Engine engine{store, 1};
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<EventPump> pump;
  std::map<std::string, int> presses, releases, clicks;
};

TEST_F(EventPumpTest, TwoKeysOfOneControlPressItOnceAndReleaseItWithTheLast) {
  key(SDLK_d, true);
  frame();
  key(SDLK_RIGHT, true);
  frame();
  EXPECT_EQ(presses["OnPointerDownRight"], 1);
  key(SDLK_d, false);
  frame();
  EXPECT_EQ(releases["OnPointerDownRight"], 0);
  key(SDLK_RIGHT, false);
  frame();
  EXPECT_EQ(releases["OnPointerDownRight"], 1);
}

TEST_F(EventPumpTest, KeysReachTheGameByTheirLowerCaseNames) {
  key(SDLK_SPACE, true);
  key(SDLK_LCTRL, true);
  frame();
  EXPECT_TRUE(engine.input().keyWentDown("space"));
  EXPECT_TRUE(engine.input().keyHeld("left ctrl"));
  EXPECT_EQ(presses["OnPointerDownShot"], 1);  // Left Ctrl fires
  EXPECT_EQ(presses["OnPointerDownRight"], 0);  // the space bar is the game's own
}

TEST_F(EventPumpTest, ClickKeysTakeTheFirstVisibleButton) {
  key(SDLK_ESCAPE, true);
  frame();
  EXPECT_EQ(clicks["GamePause"], 1);
  engine.scene().findAny("Pause")->setActive(false);
  engine.scene().findAny("Continue")->setActive(true);
  key(SDLK_ESCAPE, false);
  key(SDLK_ESCAPE, true);
  frame();
  EXPECT_EQ(clicks["Continue"], 1);
  EXPECT_EQ(clicks["GamePause"], 1);

  key(SDLK_RETURN, true, KMOD_LALT);  // full screen, not the start menu
  frame();
  EXPECT_EQ(clicks["TapToStart"], 0);
  key(SDLK_RETURN, false);
  key(SDLK_RETURN, true);
  frame();
  EXPECT_EQ(clicks["TapToStart"], 1);
}

TEST_F(EventPumpTest, MouseAndEachFingerArePointersOfTheirOwn) {
  mouse(true, 100, 600);
  mouse(true, 1180, 600, SDL_TOUCH_MOUSEID);  // made up by SDL from a touch: not counted
  frame();
  EXPECT_EQ(presses["OnPointerDownRight"], 1);
  EXPECT_EQ(presses["OnPointerDownShot"], 0);
  finger(SDL_FINGERDOWN, 7, 1180, 600);
  frame();
  EXPECT_EQ(presses["OnPointerDownShot"], 1);
  finger(SDL_FINGERUP, 7, 1180, 600);
  frame();
  EXPECT_EQ(releases["OnPointerDownShot"], 1);
  EXPECT_EQ(releases["OnPointerDownRight"], 0);  // the mouse still holds the walk
  mouse(false, 100, 600);
  frame();
  EXPECT_EQ(releases["OnPointerDownRight"], 1);
}

TEST_F(EventPumpTest, LosingFocusLetsGoOfEverythingThenDoesWhatTheTableSays) {
  key(SDLK_d, true);
  frame();
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  EXPECT_EQ(releases["OnPointerDownRight"], 1);
  EXPECT_EQ(clicks["GamePause"], 1);
  key(SDLK_d, false);  // the key comes up later: nothing is released twice
  frame();
  EXPECT_EQ(releases["OnPointerDownRight"], 1);
  EXPECT_EQ(clicks["GamePause"], 1);
}

TEST_F(EventPumpTest, WindowNewsAndTheMuteKey) {
  window(SDL_WINDOWEVENT_MINIMIZED);
  pump->poll();
  EXPECT_TRUE(pump->minimised());
  window(SDL_WINDOWEVENT_RESTORED);
  key(SDLK_m, true);
  pump->poll();
  EXPECT_FALSE(pump->minimised());
  EXPECT_TRUE(engine.audio().output().muted());
  EXPECT_FALSE(pump->quit());
  window(SDL_WINDOWEVENT_CLOSE);
  pump->poll();
  EXPECT_TRUE(pump->quit());
}

// A page's safe area comes in points; the game lays out in pixels, rounded outward, and
// keeps it when the screen changes size.
TEST_F(EventPumpTest, TheSafeAreaReachesTheGameInWholePixels) {
  pump->setSafeArea(47.2f, 0, 47, -3);
  EXPECT_EQ(engine.input().safeInsets(), (SafeInsets{48, 0, 47, 0}));
  engine.input().setSafeInsets({});
  window(SDL_WINDOWEVENT_SIZE_CHANGED);
  pump->poll();
  EXPECT_EQ(engine.input().safeInsets(), (SafeInsets{48, 0, 47, 0}));
}

TEST_F(EventPumpTest, TheSystemAskingToQuitIsAQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  pump->poll();
  EXPECT_TRUE(pump->quit());
}

TEST_F(EventPumpTest, GamepadPluggedInWalksFiresAndLetsGoWhenUnplugged) {
  int index = plugPad();
  SDL_Joystick* pad = opened(index);
  ASSERT_NE(pad, nullptr);

  struct Step {
    const char* what;
    int axis, value;  // axis < 0: button A pressed or let go (value 1 or 0)
    int walkPresses, walkReleases, firePresses, fireReleases;
  };
  const Step steps[] = {
      {"stick resting", SDL_CONTROLLER_AXIS_LEFTX, 3000, 0, 0, 0, 0},
      {"stick past half way", SDL_CONTROLLER_AXIS_LEFTX, 20000, 1, 0, 0, 0},
      {"back to a third: still held", SDL_CONTROLLER_AXIS_LEFTX, 12000, 1, 0, 0, 0},
      {"below a third: let go", SDL_CONTROLLER_AXIS_LEFTX, 8000, 1, 1, 0, 0},
      {"stick again", SDL_CONTROLLER_AXIS_LEFTX, 30000, 2, 1, 0, 0},
      {"button A", -1, 1, 2, 1, 1, 0},
      {"right trigger too: fire stays pressed once", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, 2, 1, 1, 0},
  };
  for (const Step& s : steps) {
    if (s.axis < 0) {
      SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, Uint8(s.value));
    } else {
      SDL_JoystickSetVirtualAxis(pad, s.axis, Sint16(s.value));
    }
    frame();
    EXPECT_EQ(presses["OnPointerDownRight"], s.walkPresses) << s.what;
    EXPECT_EQ(releases["OnPointerDownRight"], s.walkReleases) << s.what;
    EXPECT_EQ(presses["OnPointerDownShot"], s.firePresses) << s.what;
    EXPECT_EQ(releases["OnPointerDownShot"], s.fireReleases) << s.what;
  }
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  frame();
  EXPECT_EQ(releases["OnPointerDownRight"], 2);
  EXPECT_EQ(releases["OnPointerDownShot"], 1);
}

// SDL takes the first value an axis reports as where it rests and tells no event of it;
// a pad that did not report its axes when opened (the browser's) pushes that way from
// rest to full. Here SDL's events are dropped as such a pad's would be: the stick SDL
// holds still walks, and lets go back at its centre.
// SDL goes through the system's devices to find gamepads: a start does not wait for it
// before its first frame is on the screen.
TEST_F(EventPumpTest, GamepadsAreLookedForOnceTheFirstFrameIsShown) {
  pump.reset();
  pump = std::make_unique<EventPump>(engine, *renderer, nullptr, &engine.log());
  frame();
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
  frame();
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
}

TEST_F(EventPumpTest, AStickPushedWithoutAnEventStillWalks) {
  int index = plugPad();
  SDL_Joystick* pad = opened(index);
  ASSERT_NE(pad, nullptr);
  for (Sint16 value : {Sint16(32767), Sint16(0)}) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, value);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERAXISMOTION);
    frame();
  }
  EXPECT_EQ(presses["OnPointerDownRight"], 1);
  EXPECT_EQ(releases["OnPointerDownRight"], 1);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  frame();
}

}  // namespace
}  // namespace ct
