// Touch that forgives, on the street's real controls: a thumb slides from one walk arrow
// onto the other to turn and off both to stop, and pause works whatever other fingers hold.
#include <gtest/gtest.h>

#include "tests/game/street_world.h"

namespace ct::test {

namespace {

Vec2 centreOf(Street& street, std::string_view path) {
  const ScreenRect r = street.scene().canvas().rectOf(street.find(path));
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

TEST(Touch, AThumbSlidesFromArrowToArrowAndOffThemToStop) {
  Street street;
  street.startBattle();
  Input& input = street.engine.input();
  const Vec2 left = centreOf(street, "/Canvas/ControlButton/LeftButton");
  const Vec2 right = centreOf(street, "/Canvas/ControlButton/RightButton");
  const Vec2 street_ = centreOf(street, "/Canvas/ControlButton/score") + Vec2{0, 300};
  constexpr int kThumb = 3;
  input.pointer(kThumb, PointerPhase::Down, left);
  street.frames(1);
  ASSERT_TRUE(street.person().left);
  EXPECT_EQ(street.key("isLeft"), 1);

  const struct {
    const char* what;
    Vec2 to;
    bool left, right;
  } slides[] = {
      {"onto the right arrow", right, false, true},
      {"off both", street_, false, false},
      {"back onto the left arrow", left, true, false},
      {"a little within it", left + Vec2{10, 5}, true, false},
  };
  for (const auto& slide : slides) {
    input.pointer(kThumb, PointerPhase::Move, slide.to);
    street.frames(1);
    EXPECT_EQ(street.person().left, slide.left) << slide.what;
    EXPECT_EQ(street.person().right, slide.right) << slide.what;
  }
  input.pointer(kThumb, PointerPhase::Move, right);
  street.frames(1);
  EXPECT_EQ(street.key("isLeft"), 0) << "the character did not turn";
  input.pointer(kThumb, PointerPhase::Up, right);
  street.frames(1);
  EXPECT_FALSE(street.person().right);

  // Fire does not slide: a finger drifting off it keeps firing until it lifts.
  const Vec2 fire = centreOf(street, "/Canvas/ControlButton/ShotButton");
  input.pointer(kThumb, PointerPhase::Down, fire);
  street.frames(1);
  input.pointer(kThumb, PointerPhase::Move, street_);
  street.frames(1);
  EXPECT_TRUE(street.guns().sh) << "a drift off the fire button stopped firing";
  input.pointer(kThumb, PointerPhase::Up, street_);
  street.frames(1);
}

TEST(Touch, ASecondFingersTapPausesWhileTheFirstHoldsWalk) {
  Street street;
  street.startBattle();
  Input& input = street.engine.input();
  input.pointer(1, PointerPhase::Down, centreOf(street, "/Canvas/ControlButton/LeftButton"));
  street.frames(1);
  const Vec2 pause = centreOf(street, "/Canvas/ControlButton/PauseButton");
  input.pointer(2, PointerPhase::Down, pause);
  street.frames(1);
  input.pointer(2, PointerPhase::Up, pause);
  street.frames(1);
  EXPECT_TRUE(street.shown("/Canvas/Pause"));
  EXPECT_FLOAT_EQ(street.engine.time().timeScale(), 0);
}

}  // namespace ct::test
