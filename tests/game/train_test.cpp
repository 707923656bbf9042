// The passing train: one every 35 s of game time, the last one removed, rolling on
// while time stands still.

#include <gtest/gtest.h>

#include "enemies/train_move.h"
#include "street_world.h"

namespace ct::test {
namespace {

constexpr float kStep = 1.f / 16;  // exact in binary: 35 s is 560 frames

TEST(TrainMove, ATrainEvery35SecondsReplacingTheLast) {
  Street s;
  s.startBattle();
  s.quietSpawner();  // no enemy ends the battle before the test does
  s.on<TrainMove>("/GameManager").timer = 0;
  s.frames(560, kStep);
  EXPECT_EQ(s.scene().countTag("Train"), 0);  // exactly 35.0 is not more than it
  s.frames(1, kStep);
  ASSERT_EQ(s.scene().countTag("Train"), 1);
  Object* first = s.scene().find("/TrainPos/train");
  ASSERT_TRUE(first);
  const ObjectRef firstRef = *first;

  // It rolls by its speed every frame, also while paused; no new train comes then.
  const float x = first->transform.position.x;
  s.menu().GamePause();
  s.frames(600, kStep);
  EXPECT_NEAR(first->transform.position.x, x - 600 * street::kTrainSpeed, 1e-2f);
  EXPECT_EQ(s.scene().countTag("Train"), 1);
  EXPECT_EQ(s.plays("train"), 1);
  s.menu().Continue();
  s.frames(561, kStep);
  EXPECT_EQ(s.scene().countTag("Train"), 1);
  EXPECT_FALSE(firstRef.get());  // the first one is gone
  s.frames(1, kStep);
  EXPECT_EQ(s.plays("train"), 2);
}

}  // namespace
}  // namespace ct::test
