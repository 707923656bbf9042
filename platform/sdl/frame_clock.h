#pragma once
// The pace of the windowed game: 60 frames a second and never more, since per-frame
// distances are tuned for 60. With vsync at 60 Hz the display sets the pace and the
// clock only measures; otherwise it sleeps out the rest of each frame.

#include <chrono>

namespace ct {

class FrameClock {
 public:
  static constexpr double kRate = 60;

  explicit FrameClock(bool vsync);
  // Seconds of real time since the previous frame began.
  float beginFrame();
  // Sleeps until the next frame may begin.
  void endFrame();
  // After a pause in the loop (a minimised window): the next frame counts as one frame.
  void restart();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration tolerance_;
  Clock::time_point start_;
};

}  // namespace ct
