#pragma once
// The last stage of the mix, on the output's thread: the channels are summed with
// headroom to spare, brought back up by a fixed makeup gain, and held under a ceiling
// below full scale. The gain drops at once on a peak that would pass the ceiling and
// comes back smoothly, so a burst of fire is made quieter rather than clipped.

#include <cstddef>
#include <cstdint>

namespace ct {

class Limiter {
 public:
  static constexpr float kCeiling = 0.89f;  // about -1 dB below full scale
  static constexpr float kReleaseSeconds = 0.12f;

  Limiter(float makeup, int rate);
  // `frames` interleaved frames of `channels` 16-bit samples, in place.
  void process(std::int16_t* samples, std::size_t frames, int channels);
  // The gain it applies now on top of the makeup: 1 when nothing is held down.
  float reduction() const { return gain_; }

 private:
  float makeup_;
  float release_;  // share of the way back to 1 the gain goes each sample
  float gain_ = 1.f;
};

}  // namespace ct
