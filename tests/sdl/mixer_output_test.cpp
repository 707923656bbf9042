// The SDL_mixer output on SDL's dummy sound device: plays, loops, stops, runs out of
// channels, caps the copies of one clip, and plays on silent without a device.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

// Clips of as many names as there are channels, so that no copy makes room for another.
std::vector<AudioClip> hums() {
  std::vector<AudioClip> out;
  for (int i = 0; i < MixerOutput::kChannels; ++i) out.push_back(tone(("hum" + std::to_string(i)).c_str(), 0.1f));
  return out;
}

TEST_F(Mixer, RefusesAPlayWhenEveryChannelSounds) {
  MixerOutput out(&log);
  ASSERT_FALSE(out.silent());
  const std::vector<AudioClip> hum = hums();
  for (int i = 0; i < MixerOutput::kChannels; ++i)
    ASSERT_TRUE(out.play(hum[std::size_t(i)], 1, true, std::uint64_t(i + 1)));
  AudioClip more = tone("more", 0.1f);
  EXPECT_FALSE(out.play(more, 1, false, 999));
  out.stop(1);
  EXPECT_TRUE(out.play(more, 1, false, 1000));
}

// A gun that fires faster than its clip ends piles copies up: past kCopies of one clip,
// the oldest fades out for the new one; another clip's copies are not counted.
TEST_F(Mixer, AFourthCopyOfAClipFadesTheOldestOut) {
  MixerOutput out(&log);
  ASSERT_FALSE(out.silent());
  AudioClip shot = tone("audioshot.heavy", 0.1f), other = tone("audioshot.enemy", 0.1f);
  for (std::uint64_t v = 1; v <= MixerOutput::kCopies; ++v) ASSERT_TRUE(out.play(shot, 1, true, v));
  ASSERT_TRUE(out.play(other, 1, true, 10));
  EXPECT_EQ(out.playing(), MixerOutput::kCopies + 1);
  ASSERT_TRUE(out.play(shot, 1, true, 4));
  for (int i = 0; i < 100 && out.playing() > MixerOutput::kCopies + 1; ++i) SDL_Delay(5);
  EXPECT_EQ(out.playing(), MixerOutput::kCopies + 1);
  // The one faded out was the oldest: stopping it stops nothing more.
  out.stop(1);
  EXPECT_EQ(out.playing(), MixerOutput::kCopies + 1);
  out.stop(2);
  EXPECT_EQ(out.playing(), MixerOutput::kCopies);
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

// The loudest sample the mixer sent to the device, over a few of its buffers after a
// change (the first ones may have been mixed before it).
std::atomic<int> loudest{0};
void listen(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const Sint16*>(stream);
  int most = 0;
  for (int i = 0; i < len / 2; ++i) most = std::max(most, std::abs(int(s[i])));
  loudest = std::max(loudest.load(), most);
}
int heard() {
  SDL_Delay(120);
  loudest = 0;
  SDL_Delay(150);
  return loudest;
}

// The music loops on its own channel at the level it is given, apart from the effects:
// a full set of effects neither stops it nor is refused for it; mute silences it too.
TEST_F(Mixer, MusicLoopsBesideEveryEffectChannelAtItsLevelAndMutes) {
  MixerOutput out(&log);
  ASSERT_FALSE(out.silent());
  Uint16 format = 0;
  int rate = 0, channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  ASSERT_EQ(format, AUDIO_S16SYS) << "the listener reads 16-bit samples";
  Mix_SetPostMix(listen, nullptr);

  AudioClip loop = tone("music.menu", 0.05f);  // far shorter than the wait: it must loop
  out.playMusic(0, loop, 1.f);
  // The listener takes the limiter's place: it hears the channels summed with their headroom.
  const int full = heard();
  EXPECT_GT(full, int(10000 * MixerOutput::kHeadroom));
  out.setMusicLevel(0, 0.5f);
  EXPECT_NEAR(heard(), full / 2, full / 10);

  const std::vector<AudioClip> hum = hums();
  for (int i = 0; i < MixerOutput::kChannels; ++i)
    ASSERT_TRUE(out.play(hum[std::size_t(i)], 0.f, true, std::uint64_t(i + 1)));
  AudioClip more = tone("more", 0.1f);
  EXPECT_FALSE(out.play(more, 0.f, false, 999)) << "the music's spare track is no effect's";
  EXPECT_EQ(out.playing(), MixerOutput::kChannels + 1);
  EXPECT_NEAR(heard(), full / 2, full / 10);

  out.setMuted(true);
  EXPECT_EQ(heard(), 0);
  out.setMuted(false);
  out.stopMusic(0);
  EXPECT_EQ(heard(), 0);
  Mix_SetPostMix(nullptr, nullptr);
}

}  // namespace
}  // namespace ct
