/*
 * Adds each frame's clamped length to the running clocks.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace ct {

void Time::beginFrame(float frameSeconds) {
  frameTime_ = std::clamp(frameSeconds, 0.f, kMaxFrameTime);
  // At scale 0.5, a 0.3 s frame adds 0.05 s.
  gameTime_ += double(frameTime_) * double(timeScale_);
  realTime_ += frameTime_;
  ++frames_;
}

}  // namespace ct
