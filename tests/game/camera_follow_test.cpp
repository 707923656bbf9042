// The camera's easing after the character and its resting bounds.

#include <gtest/gtest.h>

#include "player/camera_follow.h"
#include "street_world.h"

namespace ct::test {
namespace {

// A fraction of the remaining way per frame: 20 short at 0.1 gives 2, 1.8, 1.62.
TEST(CameraFollow, EasesAFixedFractionPerFrame) {
  Street s;
  s.on<CameraFollow>("/Main Camera").smoothSpeed = 0.1f;  // round steps to read
  s.startBattle();
  Object& camera = s.find("/Main Camera");
  CameraFollow& follow = s.on<CameraFollow>("/Main Camera");
  follow.right();
  s.find("/Men").transform.position.x = 100;
  const float goal = 100 + 15.6f;
  camera.transform.position = {goal - 20, street::kCameraY, -10};
  s.menu().GamePause();  // the easing is not scaled by time
  float x = camera.transform.position.x;
  for (float moved : {2.f, 1.8f, 1.62f}) {
    s.frames(1);
    EXPECT_NEAR(camera.transform.position.x - x, moved, 1e-3f);
    x = camera.transform.position.x;
  }
  follow.left();
  follow.smoothSpeed = 3;  // more than the whole way: the camera lands on its goal
  s.find("/Men").transform.position.y = 7;
  s.frames(1);
  EXPECT_NEAR(camera.transform.position.x, 100 - 15.6f, 1e-4f);
  EXPECT_EQ(camera.transform.position.y, follow.offset.y);  // the height is the offset's, always
}

TEST(CameraFollow, RestsNearTheEndsOfTheStreet) {
  struct Case {
    float x;
    bool follows;
  };
  for (const Case& c : {Case{6, false}, Case{7, true}, Case{500, true}, Case{510, false}}) {
    Street s;
    s.startBattle();
    s.find("/Men").transform.position.x = c.x;
    s.on<CameraFollow>("/Main Camera").smoothSpeed = 1;
    s.find("/Main Camera").transform.position = {-300, 0, 0};
    s.frames(1);
    EXPECT_EQ(s.find("/Main Camera").transform.position.x != -300, c.follows) << c.x;
  }
}

// The look-ahead follows the character's turn: a walk press refused while the other
// walk button is held turns neither the character nor the camera.
TEST(CameraFollow, LooksTheWayTheCharacterTurnedNotAtARefusedPress) {
  Street s;
  s.startBattle();
  const CameraFollow& follow = s.on<CameraFollow>("/Main Camera");
  ASSERT_TRUE(s.press("OnPointerDownLeft", 1));
  EXPECT_EQ(follow.offset.x, -CameraFollow::kLookAhead);
  ASSERT_TRUE(s.press("OnPointerDownRight", 2));  // refused: the left button is held
  EXPECT_TRUE(s.person().isLeft);
  EXPECT_EQ(follow.offset.x, -CameraFollow::kLookAhead);
  s.release(2);
  s.release(1);
  ASSERT_TRUE(s.press("OnPointerDownRight", 3));
  EXPECT_EQ(follow.offset.x, CameraFollow::kLookAhead);
}

}  // namespace
}  // namespace ct::test
