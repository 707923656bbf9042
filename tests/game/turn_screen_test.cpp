// Held upright, every scene asks to be turned: the screen asking covers it, takes every
// finger, key and gamepad input and keeps the focus off what it covers; a battle pauses
// and, turned back, waits for the player.
#include <gtest/gtest.h>

#include "flow/menu_manager.h"
#include "tests/game/street_world.h"

namespace ct::test {

namespace {

constexpr IVec2 kUpright{390, 844}, kSideways{844, 390};

// The centre of an object's rectangle on the screen.
Vec2 centreOf(Street& street, std::string_view path) {
  const ScreenRect r = street.scene().canvas().rectOf(street.find(path));
  return {r.x + r.w / 2, r.y + r.h / 2};
}

void key(Street& street, const char* name) {
  street.engine.input().key(name, true);
  street.frames(1);
  street.engine.input().key(name, false);
  street.frames(1);
}

}  // namespace

TEST(TurnScreen, UprightPausesABattleThatWaitsForThePlayerOnceTurnedBack) {
  Street street;
  street.engine.input().setScreenSize(kSideways);
  street.startBattle();
  street.engine.input().key("a", true);  // walking left as the phone turns
  street.frames(2);
  ASSERT_TRUE(street.person().left);

  street.engine.input().setScreenSize(kUpright);
  street.frames(1);
  EXPECT_TRUE(street.shown("/TurnScreen/ask"));
  EXPECT_TRUE(street.shown("/Canvas/Pause"));
  EXPECT_FLOAT_EQ(street.engine.time().timeScale(), 0);
  street.frames(1);
  EXPECT_FALSE(street.person().left) << "the held key is let go";
  street.engine.input().key("a", false);

  // Nothing under it is reached: a tap where CONTINUE shows, Esc, Enter and pad A on
  // the focus, a walk key.
  const Vec2 continueAt = centreOf(street, "/Canvas/Pause/panel/Continue");
  street.engine.input().pointer(Input::kMouse, PointerPhase::Down, continueAt);
  street.frames(1);
  street.engine.input().pointer(Input::kMouse, PointerPhase::Up, continueAt);
  street.frames(1);
  for (const char* name : {"escape", "return", "space", "d"}) key(street, name);
  street.engine.input().padButton(0, PadInput::A, true);
  street.frames(1);
  street.engine.input().padButton(0, PadInput::A, false);
  street.frames(1);
  EXPECT_FALSE(street.click("Continue")) << "a finger could touch CONTINUE under it";
  EXPECT_EQ(street.engine.focus().focused(), nullptr);
  EXPECT_TRUE(street.shown("/Canvas/Pause"));
  EXPECT_FLOAT_EQ(street.engine.time().timeScale(), 0);
  EXPECT_FALSE(street.person().right);

  // Turned back: the pause panel stays, with the focus on it, until the player goes on.
  street.engine.input().setScreenSize(kSideways);
  street.frames(30);
  EXPECT_FALSE(street.shown("/TurnScreen/ask"));
  EXPECT_TRUE(street.shown("/Canvas/Pause"));
  EXPECT_FLOAT_EQ(street.engine.time().timeScale(), 0);
  key(street, "escape");
  EXPECT_FALSE(street.shown("/Canvas/Pause"));
  EXPECT_FLOAT_EQ(street.engine.time().timeScale(), 1);
}

TEST(TurnScreen, EveryScreenIsCoveredWholeWhileUpright) {
  Street street;
  for (int scene = 0; scene < street.engine.scenes().count(); ++scene) {
    SCOPED_TRACE(scene);
    street.engine.input().setScreenSize(kSideways);
    street.engine.scenes().load(scene);
    street.frames(2);
    ASSERT_FALSE(street.shown("/TurnScreen/ask"));
    street.engine.input().setScreenSize(kUpright);
    street.frames(1);
    ASSERT_TRUE(street.shown("/TurnScreen/ask"));
    EXPECT_FLOAT_EQ(street.engine.time().timeScale(), 1) << "only a battle pauses";
    const Component* ask = street.find("/TurnScreen/ask").get<Image>();
    for (Vec2 at : {Vec2{1, 1}, Vec2{195, 422}, Vec2{389, 843}, Vec2{20, 800}, Vec2{370, 30}})
      EXPECT_EQ(street.scene().canvas().controlAt(at), ask) << at.x << "," << at.y;
    // The keys move no focus under it, and Esc goes back from nothing (the keys list
    // reads its keys itself).
    key(street, "tab");
    EXPECT_FALSE(street.engine.focus().visible());
    key(street, "escape");
    street.frames(40);
    EXPECT_EQ(street.engine.scenes().currentNumber(), scene);
    if (scene == 0) EXPECT_FALSE(street.shown("/Canvas/QuitAsk"));
    street.engine.input().setScreenSize(kSideways);
    street.frames(1);
    EXPECT_FALSE(street.shown("/TurnScreen/ask"));
  }
}

TEST(TurnScreen, ASwipeUnderItTurnsNoList) {
  Street street;
  street.engine.input().setScreenSize(kSideways);
  street.engine.scenes().load(1);
  street.frames(2);
  ASSERT_TRUE(street.click("choosegun"));
  street.frames(30);
  street.engine.input().setScreenSize(kUpright);
  street.frames(1);
  Input& input = street.engine.input();
  input.pointer(Input::kMouse, PointerPhase::Down, {350, 420});
  street.frames(1);
  input.pointer(Input::kMouse, PointerPhase::Move, {40, 420});
  input.pointer(Input::kMouse, PointerPhase::Up, {40, 420});
  street.frames(1);
  EXPECT_FALSE(street.find("/Canvas/guns").get<Animator>()->getBool("Rightgo"));
}

}  // namespace ct::test
