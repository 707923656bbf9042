// The passing train: one every 35 s of game time, the last one removed, rolling on
// while time stands still.

#include <gtest/gtest.h>

#include "street_fixture.h"

namespace ct::test {
namespace {

constexpr float kStep = 1.f / 16;  // exact in binary: 35 s is 560 frames

TEST(TrainMove, ATrainEvery35SecondsReplacingTheLast) {
  Street s;
  s.startBattle();
  s.on<TrainMove>("/GameManager").timer = 0;
  s.frames(560, kStep);
  EXPECT_EQ(s.scene().countTag("train"), 0);  // exactly 35.0 is not more than it
  s.frames(1, kStep);
  ASSERT_EQ(s.scene().countTag("train"), 1);
  Object* first = s.scene().find("/TrainPos/train");
  ASSERT_TRUE(first);
  const ObjectRef firstRef = *first;

  // It rolls by its speed every frame, also while paused; no new train comes then.
  const float x = first->transform.position.x;
  s.menu().GamePause();
  s.frames(600, kStep);
  EXPECT_EQ(first->transform.position.x, x - 600);
  EXPECT_EQ(s.scene().countTag("train"), 1);
  EXPECT_EQ(s.plays("trainsound"), 1);
  s.menu().Continue();
  s.frames(561, kStep);
  EXPECT_EQ(s.scene().countTag("train"), 1);
  EXPECT_FALSE(firstRef.get());  // the first one is gone
  s.frames(1, kStep);
  EXPECT_EQ(s.plays("trainsound"), 2);
}

}  // namespace
}  // namespace ct::test
