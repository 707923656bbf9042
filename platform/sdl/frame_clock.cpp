#include "platform/sdl/frame_clock.h"

#include <thread>

namespace ct {

namespace {

constexpr auto kPeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(1.0 / FrameClock::kRate));

}  // namespace

// With vsync a frame ends at the display's beat, a hair before or after our own count;
// such frames are left alone rather than made to miss the next beat.
FrameClock::FrameClock(bool vsync)
    : tolerance_(vsync ? std::chrono::microseconds(1500) : Clock::duration::zero()) {
  restart();
}

void FrameClock::restart() { start_ = Clock::now() - kPeriod; }

float FrameClock::beginFrame() {
  Clock::time_point now = Clock::now();
  float seconds = std::chrono::duration<float>(now - start_).count();
  start_ = now;
  return seconds;
}

void FrameClock::endFrame() {
  Clock::time_point due = start_ + kPeriod;
  if (Clock::now() < due - tolerance_) std::this_thread::sleep_until(due);
}

}  // namespace ct
