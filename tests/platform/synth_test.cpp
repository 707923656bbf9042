#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace ct {
namespace {

float peak(const AudioClip& c) {
  float p = 0;
  for (float v : c.samples) p = std::max(p, std::fabs(v));
  return p;
}

// Sign changes between samples `from` and `to` (seconds): twice the pitch of a tone.
int crossings(const AudioClip& c, float from, float to) {
  int n = 0;
  for (auto i = std::size_t(from * c.rate) + 1; i < std::size_t(to * c.rate); ++i)
    n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return n;
}

SynthLayer tone(Wave w, float freq, float freqEnd = 0) {
  SynthLayer l;
  l.wave = w;
  l.freq = freq;
  l.freqEnd = freqEnd > 0 ? freqEnd : freq;
  l.attack = 0.001f, l.decay = 0.001f, l.sustain = 1, l.hold = 0.997f, l.release = 0.001f;
  return l;
}

TEST(Synth, RecipesKeepTheirLengthNameAndNeverClip) {
  SynthLayer hot = tone(Wave::Square, 90);
  hot.gain = 4, hot.drive = 3;
  SynthLayer late = tone(Wave::Noise, 0);
  late.start = 0.1f, late.lowpass = 2000;
  struct Case {
    SoundRecipe recipe;
    float expectedPeak;
  } cases[] = {
      {{"buysound", {tone(Wave::Sine, 880)}, 0.25f, 1.f, 1}, 0.89f},
      {{"shot", {hot, hot, late, tone(Wave::Saw, 60)}, 0.5f, 1.f, 7}, 0.89f},
      {{"loud", {hot, tone(Wave::Triangle, 300)}, 1.f, 5.f, 3}, 0.89f},  // gain over 1 is 1
      {{"quiet", {tone(Wave::Sine, 220)}, 0.1f, 0.5f, 1}, 0.445f},
      {{"empty", {}, 0.2f, 1.f, 1}, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe.name);
    ClipRef clip = synthesize(c.recipe);
    EXPECT_EQ(clip->name, c.recipe.name);
    EXPECT_EQ(clip->rate, 44100);
    EXPECT_EQ(clip->samples.size(), std::size_t(std::lround(c.recipe.seconds * 44100)));
    EXPECT_NEAR(peak(*clip), c.expectedPeak, 1e-4f);
  }
}

TEST(Synth, OneSeedAlwaysGivesTheSameSound) {
  SoundRecipe r{"hit", {tone(Wave::Noise, 0), tone(Wave::Noise, 0), tone(Wave::Square, 150)},
                0.3f, 1.f, 42};
  r.layers[1].lowpass = 800;
  ClipRef a = synthesize(r), b = synthesize(r);
  EXPECT_EQ(a->samples, b->samples);
  r.seed = 43;
  EXPECT_NE(synthesize(r)->samples, a->samples);
}

TEST(Synth, PitchFollowsTheSweep) {
  // Sign changes in a window are twice the frequency integrated over it.
  struct Case {
    float freq, freqEnd;
    int firstTenth, lastTenth;
  } cases[] = {
      {440, 440, 88, 88},
      {220, 880, 47, 164},  // exponential: 220 * 4^t
      {880, 220, 164, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freq);
    ClipRef clip = synthesize({"tone", {tone(Wave::Sine, c.freq, c.freqEnd)}, 1.f, 1.f, 1});
    EXPECT_NEAR(crossings(*clip, 0.f, 0.1f), c.firstTenth, 3);
    EXPECT_NEAR(crossings(*clip, 0.9f, 1.f), c.lastTenth, 3);
  }
}

TEST(Synth, LayersSoundOnlyFromTheirStartToTheEndOfTheirEnvelope) {
  SynthLayer l;
  l.wave = Wave::Triangle;
  l.freq = l.freqEnd = 300;
  l.start = 0.1f;
  l.attack = 0.01f, l.decay = 0.05f, l.sustain = 0.5f, l.hold = 0.1f, l.release = 0.04f;
  ClipRef clip = synthesize({"step", {l}, 0.6f, 1.f, 1});
  const auto& s = clip->samples;
  auto loud = [&](float from, float to) {
    float p = 0;
    for (auto i = std::size_t(from * 44100); i < std::size_t(to * 44100); ++i)
      p = std::max(p, std::fabs(s[i]));
    return p;
  };
  EXPECT_EQ(loud(0.f, 0.1f), 0.f);
  EXPECT_GT(loud(0.1f, 0.15f), 0.5f);              // the attack reaches full level
  EXPECT_NEAR(loud(0.2f, 0.25f), 0.89f * 0.5f, 0.02f);  // held at the sustain level
  EXPECT_EQ(loud(0.301f, 0.6f), 0.f);              // silent once released
}

// The amplitude of the `freq` Hz component of a clip, between 0.2 s and its end.
float amplitudeAt(const AudioClip& c, float freq) {
  double re = 0, im = 0;
  const auto from = std::size_t(0.2f * float(c.rate));
  for (std::size_t i = from; i < c.samples.size(); ++i) {
    const double a = 6.283185307 * freq * double(i) / c.rate;
    re += c.samples[i] * std::cos(a), im += c.samples[i] * std::sin(a);
  }
  return float(2 * std::sqrt(re * re + im * im) / double(c.samples.size() - from));
}

TEST(Synth, FiltersPassTheirSideOfTheCutOff) {
  // A tone through the filter beside an unfiltered one at 1 kHz: their amplitudes'
  // ratio is the filter's gain at the tone (a second-order slope: 12 dB an octave).
  struct Case {
    float freq, lowpass, highpass, gain;
  } cases[] = {
      {100, 0, 1000, 0.01f}, {3000, 0, 300, 1.f}, {4000, 1000, 0, 0.0625f}, {200, 5000, 0, 1.f},
      {1500, 6000, 800, 0.95f},  // a band of both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freq);
    SynthLayer filtered = tone(Wave::Sine, c.freq);
    filtered.lowpass = c.lowpass, filtered.highpass = c.highpass;
    ClipRef clip = synthesize({"band", {tone(Wave::Sine, 1000), filtered}, 1.f, 1.f, 1});
    EXPECT_NEAR(amplitudeAt(*clip, c.freq) / amplitudeAt(*clip, 1000), c.gain, 0.15f * c.gain + 0.003f);
  }
}

// A loop of half a second: a low saw that rings on past the end and a filtered noise
// beat that starts on the first sample.
SoundRecipe ringingLoop() {
  SynthLayer bass;
  bass.wave = Wave::Saw;
  bass.freq = bass.freqEnd = 110;
  bass.start = 0.3f;
  bass.attack = 0.01f, bass.decay = 0.1f, bass.sustain = 0.6f, bass.hold = 0.1f, bass.release = 0.2f;
  bass.lowpass = 900;
  SynthLayer hit = tone(Wave::Noise, 0);
  hit.attack = 0.002f, hit.decay = 0.05f, hit.sustain = 0, hit.hold = 0, hit.release = 0.02f;
  hit.lowpass = 3000;
  return {"loop", {bass, hit}, 0.5f, 1.f, 3};
}

// Played again and again, the loop sounds as the same notes played on without end: the
// tail ringing past the end goes on from the start, nothing is cut or faded there. The
// loop is checked against the second round of the notes written out twice, whose first
// round's tail rings into it.
TEST(Synth, ALoopPlaysOnAcrossItsSeam) {
  const SoundRecipe once = ringingLoop();
  ClipRef loop = synthesizeLoop(once);
  const auto& s = loop->samples;
  const std::size_t n = s.size();
  ASSERT_EQ(n, 22050u);
  EXPECT_NEAR(peak(*loop), 0.89f, 1e-4f);

  SoundRecipe twice = once;
  twice.seconds = 1.5f;
  for (const SynthLayer& l : once.layers) {
    SynthLayer again = l;
    again.start += once.seconds;
    twice.layers.push_back(again);
  }
  // The noise of a layer follows its place in the recipe: the second round's beat is
  // given the noise of the loop's.
  std::swap(twice.layers[1], twice.layers[3]);
  std::swap(twice.layers[0], twice.layers[2]);
  ClipRef on = synthesize(twice);
  double dot = 0, norm = 0;
  for (std::size_t i = 0; i < n; ++i) dot += double(on->samples[n + i]) * s[i], norm += double(s[i]) * s[i];
  const float scale = float(dot / norm);
  float worst = 0;
  for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(on->samples[n + i] - scale * s[i]));
  EXPECT_LT(worst, 1e-3f) << "the loop is not the notes played on";

  // So the seam is a step like any other: no jump, no bend.
  float step = 0, bend = 0;
  for (std::size_t i = 2; i < n; ++i) {
    step = std::max(step, std::fabs(s[i] - s[i - 1]));
    bend = std::max(bend, std::fabs(s[i] - 2 * s[i - 1] + s[i - 2]));
  }
  EXPECT_LE(std::fabs(s[0] - s[n - 1]), step);
  EXPECT_LE(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), bend);
  EXPECT_GT(std::fabs(s[0]), 0.01f) << "the bass's tail should sound at the start";
}

// Made in small slices, each stopping inside a layer, the loop comes out sample for
// sample as made at once, and is handed out only when whole.
TEST(Synth, ALoopMadeInSlicesIsTheLoopMadeAtOnce) {
  SoundRecipe r = ringingLoop();
  for (int i = 0; i < 5; ++i) {
    SynthLayer l = r.layers[0];
    l.start = 0.07f * float(i);
    l.vibratoHz = 5, l.vibratoDepth = 0.01f;
    r.layers.push_back(l);
  }
  LoopSynth slices(r);
  int steps = 0;
  while (!slices.step(1000)) {
    EXPECT_FALSE(slices.clip());
    ++steps;
  }
  EXPECT_GT(steps, 5 * 18000 / 1000) << "a slice is about the samples asked for";
  ASSERT_TRUE(slices.clip());
  EXPECT_EQ(slices.clip()->samples, synthesizeLoop(r)->samples);
  EXPECT_EQ(slices.clip()->name, "loop");
}

// A clip made later sounds as one made at once, whoever makes it first: its first play on
// the game thread or the clip maker's worker, both at the same moment.
TEST(Synth, AClipMadeLaterSoundsAsOneMadeAtOnce) {
  while (makeWaitingClip()) {
  }
  SoundRecipe r{"train", {tone(Wave::Saw, 55, 50), tone(Wave::Noise, 0)}, 0.5f, 0.8f, 31};
  r.layers[1].lowpass = 220;
  std::vector<ClipRef> later;
  for (int i = 0; i < 8; ++i) later.push_back(synthesizeLater(r));
  EXPECT_EQ(clipsWaiting(), later.size());
  EXPECT_EQ(later[0]->name, "train");
  EXPECT_FALSE(later[0]->made());
  EXPECT_TRUE(later[0]->samples.empty());

  std::thread worker([] {
    while (makeWaitingClip()) {
    }
  });
  for (const ClipRef& c : later) c->make();
  worker.join();
  const ClipRef atOnce = synthesize(r);
  for (const ClipRef& c : later) {
    EXPECT_TRUE(c->made());
    EXPECT_EQ(c->samples, atOnce->samples);
  }
  EXPECT_EQ(clipsWaiting(), 0u);
  EXPECT_FALSE(makeWaitingClip());
}

}  // namespace
}  // namespace ct
