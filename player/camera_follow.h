#pragma once
// On the street's camera: eases after the chosen character, a look-ahead to the side
// of its last walking direction, while the character is in the middle stretch of the
// street; near the ends it rests and lets the character walk on to the edge of view.

#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class CameraFollow : public Component {
 public:
  std::array<ObjectRef, 2> target;
  float smoothSpeed = 0;
  Vec3 offset;
  Vec3 desiredPosition;
  int a = 0;

  // The look-ahead side: the goal lies this far beside the character.
  static constexpr float kLookAhead = 15.6f;
  // The camera follows only while the character is strictly between these.
  static constexpr float kLeftRest = 6;
  static constexpr float kRightRest = 510;

  void left();
  void right();

 protected:
  void start() override;
  void update() override;

 private:
  void readGender();
};

}  // namespace ct
