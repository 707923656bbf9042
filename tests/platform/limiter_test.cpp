#include "platform/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ct {
namespace {

constexpr int kRate = 44100;

// A stereo sine of `seconds` at `level` (of full scale) on both sides.
std::vector<std::int16_t> sine(float level, float seconds) {
  std::vector<std::int16_t> s;
  for (int i = 0; i < int(seconds * kRate); ++i) {
    const auto v = std::int16_t(std::lround(level * 32767.f * std::sin(6.2831853f * 440.f * float(i) / kRate)));
    s.push_back(v), s.push_back(v);
  }
  return s;
}

int peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

TEST(LimiterTest, HoldsEveryMixUnderTheCeilingAndLeavesQuietOnesAlone) {
  const int ceiling = int(Limiter::kCeiling * 32768.f) + 1;
  struct Case {
    float level, makeup;
    bool limited;
  } cases[] = {{0.2f, 2.f, false}, {0.44f, 2.f, false}, {0.6f, 2.f, true}, {1.f, 2.f, true}, {1.f, 1.f, true}};
  for (const Case& c : cases) {
    auto s = sine(c.level, 0.2f);
    const int before = peakOf(s);
    Limiter limiter(c.makeup, kRate);
    limiter.process(s.data(), s.size() / 2, 2);
    EXPECT_LE(peakOf(s), ceiling) << c.level << " x " << c.makeup;
    if (!c.limited) EXPECT_NEAR(peakOf(s), before * c.makeup, 2) << c.level;
    EXPECT_EQ(limiter.reduction() < 1.f, c.limited) << c.level << " x " << c.makeup;
  }
}

TEST(LimiterTest, ComesBackUpSmoothlyAfterABurst) {
  auto loud = sine(1.f, 0.05f);
  auto quiet = sine(0.2f, 1.f);
  Limiter limiter(2.f, kRate);
  limiter.process(loud.data(), loud.size() / 2, 2);
  const float held = limiter.reduction();
  limiter.process(quiet.data(), 2205, 2);  // 50 ms later: still on its way back
  EXPECT_GT(limiter.reduction(), held);
  EXPECT_LT(limiter.reduction(), 0.9f);
  limiter.process(quiet.data() + 4410, quiet.size() / 2 - 2205, 2);
  EXPECT_GT(limiter.reduction(), 0.99f);
  // No sample after the burst jumps: the gain moves by a small step each sample.
  int jump = 0;
  for (std::size_t i = 4410 + 2; i < 8820; i += 2) jump = std::max(jump, std::abs(quiet[i] - quiet[i - 2]));
  EXPECT_LT(jump, 3000);
}

}  // namespace
}  // namespace ct
