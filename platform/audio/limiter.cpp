#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace ct {

namespace {
constexpr float kFull = 32768.f;
}

Limiter::Limiter(float makeup, int rate)
    : makeup_(makeup), release_(1.f - std::exp(-1.f / (kReleaseSeconds * float(std::max(rate, 1))))) {}

void Limiter::process(std::int16_t* samples, std::size_t frames, int channels) {
  const float ceiling = kCeiling * kFull;
  for (std::size_t f = 0; f < frames; ++f) {
    std::int16_t* frame = samples + f * std::size_t(channels);
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(float(frame[c])));
    peak *= makeup_;
    gain_ += (1.f - gain_) * release_;
    if (peak * gain_ > ceiling) gain_ = ceiling / peak;
    const float scale = makeup_ * gain_;
    for (int c = 0; c < channels; ++c)
      frame[c] = std::int16_t(std::lround(std::clamp(float(frame[c]) * scale, -ceiling, ceiling)));
  }
}

}  // namespace ct
