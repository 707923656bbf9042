// The SDL_mixer output on SDL's dummy sound device: plays, loops, stops, runs out of
// channels, and plays on silent without a device.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/sdl/mixer_output.h"

namespace ct {
namespace {

AudioClip tone(const char* name, float seconds) {
  AudioClip clip;
  clip.name = name;
  clip.samples.resize(std::size_t(seconds * float(clip.rate)));
  for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = 0.5f * std::sin(float(i) * 0.06f);
  return clip;
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  Log log;
};

TEST_F(Mixer, PlaysLoopsAndStopsByVoice) {
  MixerOutput out(&log);
  ASSERT_FALSE(out.silent()) << SDL_GetError();
  AudioClip shot = tone("shot", 0.03f), rumble = tone("rumble", 0.05f);
  EXPECT_TRUE(out.play(shot, 0.8f, false, 1));
  EXPECT_TRUE(out.play(rumble, 0.5f, true, 2));
  EXPECT_EQ(out.playing(), 2);
  // The shot ends by itself; the looping rumble goes on until it is stopped.
  for (int i = 0; i < 200 && out.playing() > 1; ++i) SDL_Delay(10);
  EXPECT_EQ(out.playing(), 1);
  out.stop(2);
  EXPECT_EQ(out.playing(), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Mixer, RefusesAPlayWhenEveryChannelSounds) {
  MixerOutput out(&log);
  ASSERT_FALSE(out.silent());
  AudioClip hum = tone("hum", 0.1f);
  for (int i = 0; i < MixerOutput::kChannels; ++i) ASSERT_TRUE(out.play(hum, 1, true, std::uint64_t(i + 1)));
  EXPECT_FALSE(out.play(hum, 1, false, 999));
  out.stop(1);
  EXPECT_TRUE(out.play(hum, 1, false, 1000));
}

TEST_F(Mixer, MuteKeepsSoundsPlaying) {
  MixerOutput out(&log);
  AudioClip hum = tone("hum", 0.1f);
  out.setMuted(true);
  EXPECT_TRUE(out.muted());
  EXPECT_TRUE(out.play(hum, 1, true, 1));
  EXPECT_EQ(out.playing(), 1);
  out.setMuted(false);
  EXPECT_FALSE(out.muted());
}

TEST_F(Mixer, WithoutADevicePlaysOnSilentWithOneMessage) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MixerOutput out(&log);
  EXPECT_TRUE(out.silent());
  AudioClip shot = tone("shot", 0.03f);
  EXPECT_TRUE(out.play(shot, 1, false, 1));
  out.stop(1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("silent"), std::string::npos);
}

}  // namespace
}  // namespace ct
