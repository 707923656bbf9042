#include "player/camera_follow.h"

#include <algorithm>

#include "flow/saved_choices.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"

namespace ct {

void CameraFollow::readGender() {
  a = savedGender(engine().store());
}

void CameraFollow::start() { readGender(); }

// A fixed fraction of the way per frame, not scaled by time: the camera settles on
// its goal also while the game is paused.
void CameraFollow::update() {
  readGender();
  const Vec3 at = target[std::size_t(a)]->worldPosition();
  if (at.x <= kLeftRest || at.x >= kRightRest) return;
  desiredPosition = {at.x + offset.x, offset.y, at.z + offset.z};
  const float t = std::clamp(smoothSpeed, 0.f, 1.f);
  const Vec3 current = object().worldPosition();
  object().setWorldPosition(current + (desiredPosition - current) * t);
}

void CameraFollow::left() { offset.x = -kLookAhead; }
void CameraFollow::right() { offset.x = kLookAhead; }

}  // namespace ct
