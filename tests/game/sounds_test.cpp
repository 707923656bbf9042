// The game's clips as made from their recipes: each rings out before its clip ends, and
// a gun's reload lasts its reload time with the ready cue at its end.

#include "scenes/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scenes/street_tuning.h"

namespace ct {
namespace {

float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// No sound is cut short: the 10 ms before the clip's closing fade are 40 dB under its peak.
TEST(Sounds, EveryClipRingsOutBeforeItsEnd) {
  for (const std::string& name : sounds::names()) {
    ClipRef clip = sounds::get(name);
    clip->make();
    const auto& s = clip->samples;
    ASSERT_GT(s.size(), 600u) << name;
    const std::size_t end = s.size() - 132;  // the closing fade: 3 ms
    EXPECT_LT(peakOf(s, end - 441, end), 0.01f * peakOf(s, 0, s.size())) << name;
  }
}

// The ready cue (the loudest click of the reload's second half) sounds as the gun's
// wait ends, counted from the reload animation's event 0.05 s into it.
TEST(Sounds, AReloadsReadyCueFollowsTheGunsReloadTime) {
  for (std::size_t g = 0; g < street::kGuns.size(); ++g) {
    ClipRef clip = sounds::reloadOf(g);
    clip->make();
    EXPECT_EQ(clip->name, "audioreloading");
    const auto& s = clip->samples;
    const float ready = street::kGuns[g].reloadSeconds - 0.05f;
    std::size_t loudest = s.size() / 2;
    for (std::size_t i = s.size() / 2; i < s.size(); ++i)
      if (std::fabs(s[i]) > std::fabs(s[loudest])) loudest = i;
    EXPECT_NEAR(float(loudest) / 44100.f, ready + 0.01f, 0.015f) << street::kGuns[g].key;
  }
}

}  // namespace
}  // namespace ct
