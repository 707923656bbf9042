// What a frame's steps read from the input: the primary pointer and the keys.

#include "platform/ui/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ct {
namespace {

// One frame of events, then what the primary pointer read: "down@x", "up@x", "-@x".
std::string frame(Input& in, std::vector<PointerEvent> events) {
  for (const PointerEvent& e : events) in.pointer(e.id, e.phase, e.position);
  in.beginFrame();
  std::string s = in.pointerWentDown() ? "down" : "";
  if (in.pointerWentUp()) s += "up";
  return (s.empty() ? "-" : s) + "@" + std::to_string(int(in.pointerPosition().x));
}

constexpr auto kDown = PointerPhase::Down, kMove = PointerPhase::Move, kUp = PointerPhase::Up;

TEST(Input, ThePrimaryPointerIsTheMouseOrTheFirstLoneFinger) {
  Input in;
  EXPECT_EQ(frame(in, {{0, kDown, {10, 0}}}), "down@10");
  EXPECT_EQ(frame(in, {{0, kMove, {20, 0}}}), "-@20");
  EXPECT_EQ(frame(in, {}), "-@20");
  EXPECT_EQ(in.pointerEvents().size(), 0u);
  EXPECT_EQ(frame(in, {{0, kUp, {30, 0}}}), "up@30");
  // A tap within one frame reads as both.
  EXPECT_EQ(frame(in, {{0, kDown, {40, 0}}, {0, kUp, {41, 0}}}), "downup@41");

  // Fingers: the first one down alone leads; a second one meanwhile is not primary,
  // and stays not primary after the first one lifts.
  EXPECT_EQ(frame(in, {{7, kDown, {100, 0}}, {8, kDown, {200, 0}}}), "down@100");
  EXPECT_EQ(frame(in, {{8, kMove, {210, 0}}, {7, kMove, {110, 0}}}), "-@110");
  EXPECT_EQ(frame(in, {{7, kUp, {120, 0}}}), "up@120");
  EXPECT_EQ(frame(in, {{8, kUp, {220, 0}}}), "-@120");
  EXPECT_EQ(frame(in, {{9, kDown, {300, 0}}}), "down@300");
  EXPECT_EQ(in.pointerEvents().size(), 1u);
}

TEST(Input, KeysGoDownAreHeldAndGoUpByLowerCaseName) {
  Input in;
  in.key("Space", true);
  in.key("A", true);
  in.beginFrame();
  EXPECT_TRUE(in.keyWentDown("space"));
  EXPECT_TRUE(in.keyHeld("a"));
  EXPECT_FALSE(in.keyWentUp("space"));
  in.key("Space", false);
  in.beginFrame();
  EXPECT_FALSE(in.keyWentDown("space"));
  EXPECT_TRUE(in.keyWentUp("space"));
  EXPECT_FALSE(in.keyHeld("space"));
  EXPECT_TRUE(in.keyHeld("a"));
  in.key("escape", true);
  in.key("escape", false);
  in.beginFrame();
  EXPECT_TRUE(in.keyWentDown("escape"));
  EXPECT_TRUE(in.keyWentUp("escape"));
  EXPECT_FALSE(in.keyHeld("escape"));
  EXPECT_EQ(in.buttonEvents().size(), 2u);
}

}  // namespace
}  // namespace ct
