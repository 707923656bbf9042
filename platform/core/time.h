#pragma once
// Frame time and game time. The frame time is real time (clamped to 0.1 s) or a fixed
// step in headless runs; game time is the frame time multiplied by the engine-wide time
// scale, which outlives scene loads. Steps read these, never a wall clock.

#include <cstdint>

namespace ct {

class Time {
 public:
  static constexpr float kMaxFrameTime = 0.1f;

  // Starts a frame that lasted `frameSeconds` (clamped to 0..kMaxFrameTime).
  void beginFrame(float frameSeconds);

  // Seconds of real time of this frame.
  float frameTime() const { return frameTime_; }
  // Seconds of game time of this frame: frameTime() * timeScale().
  float deltaTime() const { return frameTime_ * timeScale_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s; }
  // Game time and real time since the engine started.
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  std::uint64_t frameCount() const { return frames_; }

 private:
  float frameTime_ = 0;
  float timeScale_ = 1;
  double gameTime_ = 0;
  double realTime_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace ct
