#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct {
namespace {

ClipRef clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(441, 0.f);
  return c;
}

class AudioTest : public ::testing::Test {
 protected:
  NullAudioOutput out;  // outlives the engine, whose sources may stop voices as they go
  SaveStore store{":memory:"};
  Engine engine{store, 1};

  void SetUp() override { engine.audio().setOutput(&out); }
  void open(std::function<void(Scene&)> build) {
    engine.scenes().add(0, "test", std::move(build));
    engine.scenes().openNow(0);
  }
  AudioSource& source(const char* object) { return *engine.scene().findAny(object)->get<AudioSource>(); }
};

TEST_F(AudioTest, OneShotsAreCountedByClipAndPlayAtTheSourceVolume) {
  open([](Scene& s) {
    s.create("gun").add<AudioSource>().volume = 0.4f;
    s.create("button").add<AudioSource>();
  });
  ClipRef shot = clip("shot"), reload = clip("audioreloading");
  for (int i = 0; i < 3; ++i) source("gun").playOneShot(shot);
  source("gun").playOneShot(nullptr);
  source("button").playOneShot(reload);

  EXPECT_EQ(engine.audio().count("shot"), 3);
  EXPECT_EQ(engine.audio().count("audioreloading"), 1);
  EXPECT_EQ(engine.audio().count("nobullet"), 0);
  ASSERT_EQ(out.plays().size(), 4u);
  EXPECT_EQ(out.plays()[0].clip, "shot");
  EXPECT_FLOAT_EQ(out.plays()[2].volume, 0.4f);
  EXPECT_FALSE(out.plays()[2].loop);
  EXPECT_EQ(out.plays()[3].clip, "audioreloading");
  EXPECT_FLOAT_EQ(out.plays()[3].volume, 1.f);
}

// The player's effects volume scales every play, a source's own volume included; a
// silenced effect is still counted, so scripts and reports see what the game played.
// A gun's takes play in turn, each a little louder or quieter than asked, all counted
// under their one name; the variation draws nothing from the game's random stream.
TEST_F(AudioTest, TakesPlayInTurnAtAVariedLevelUnderOneName) {
  open([](Scene& s) { s.create("gun").add<AudioSource>().volume = 0.5f; });
  ClipTakes takes{{clip("audioshot.rifle"), clip("audioshot.rifle"), clip("audioshot.rifle")}, 0.1f};
  AudioSource& gun = source("gun");
  const int draws = 7;
  for (int i = 0; i < draws; ++i) gun.playOneShot(takes);
  EXPECT_EQ(engine.audio().count("audioshot.rifle"), draws);
  ASSERT_EQ(out.plays().size(), std::size_t(draws));
  float lowest = 1, highest = 0;
  for (std::size_t i = 0; i < out.plays().size(); ++i) {
    lowest = std::min(lowest, out.plays()[i].volume), highest = std::max(highest, out.plays()[i].volume);
    EXPECT_NEAR(out.plays()[i].volume, 0.5f, 0.05f + 1e-6f);
  }
  EXPECT_GT(highest - lowest, 0.01f);
  gun.playOneShot(ClipTakes{});  // no takes: nothing plays
  EXPECT_EQ(out.plays().size(), std::size_t(draws));
}

TEST_F(AudioTest, EffectsVolumeScalesEveryPlay) {
  open([](Scene& s) { s.create("gun").add<AudioSource>().volume = 0.4f; });
  ClipRef shot = clip("shot");
  const struct {
    float set, in_force;
  } volumes[] = {{0.5f, 0.5f}, {0.f, 0.f}, {2.f, 1.f}, {-1.f, 0.f}};
  for (const auto& v : volumes) {
    engine.audio().setEffectsVolume(v.set);
    EXPECT_FLOAT_EQ(engine.audio().effectsVolume(), v.in_force);
    source("gun").playOneShot(shot);
    EXPECT_FLOAT_EQ(out.plays().back().volume, 0.4f * v.in_force);
  }
  EXPECT_EQ(engine.audio().count("shot"), 4);
}

TEST_F(AudioTest, ALoopingVoiceStopsWithItsSourceAndOnReplay) {
  ClipRef rumble = clip("rumble"), horn = clip("horn"), step = clip("step");
  open([&](Scene& s) {
    auto& train = s.create("train").add<AudioSource>();
    train.clip = rumble;
    train.loop = train.playOnStart = true;
    auto& whistle = s.create("whistle").add<AudioSource>();
    whistle.clip = horn;
    whistle.playOnStart = true;
    s.create("feet").add<AudioSource>().clip = step;
  });
  engine.frame(1.f / 60);
  ASSERT_EQ(out.plays().size(), 2u);
  EXPECT_EQ(out.plays()[0].clip, "rumble");
  EXPECT_TRUE(out.plays()[0].loop);
  const std::uint64_t rumbleVoice = out.plays()[0].voice;

  source("feet").play();
  source("feet").play();  // a replay stops the play before it
  ASSERT_EQ(out.plays().size(), 4u);
  EXPECT_EQ(out.stopped(), std::vector<std::uint64_t>{out.plays()[2].voice});

  for (const char* name : {"train", "whistle"}) engine.scene().destroy(*engine.scene().findAny(name));
  engine.frame(1.f / 60);
  // The horn, a one-shot play, rings on.
  EXPECT_EQ(out.stopped(), (std::vector<std::uint64_t>{out.plays()[2].voice, rumbleVoice}));
  EXPECT_EQ(engine.audio().count("rumble"), 1);
}

constexpr float kFrame = 1.f / 60;

// A change of loop fades the new one in as the old one fades out, in steps too small to
// hear as clicks; the old one stops once silent. The same loop again plays on, a loop
// still fading out comes back from where it got to without starting over, and no music
// fades out whatever is sounding.
TEST_F(AudioTest, AChangeOfMusicFadesAcrossAndTheOldLoopStops) {
  open([](Scene&) {});
  AudioSystem& audio = engine.audio();
  ClipRef menu = clip("menu"), battle = clip("battle");
  audio.setMusicVolume(0.7f);
  // The fade is eased: its steepest step a frame is 1.5 times the even one.
  const float mostAFrame = 1.5f * 0.7f * kFrame / AudioSystem::kFadeSeconds + 1e-4f;
  auto level = [&](const char* loop) {
    for (int t = 0; t < AudioOutput::kMusicTracks; ++t)
      if (out.track(t).loop == loop) return out.track(t).level;
    return -1.f;  // not playing
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      const float m = level("menu"), b = level("battle");
      engine.frame(kFrame);
      if (m >= 0 && level("menu") >= 0) {
        EXPECT_LE(std::fabs(level("menu") - m), mostAFrame) << "menu, frame " << i;
      }
      if (b >= 0 && level("battle") >= 0) {
        EXPECT_LE(std::fabs(level("battle") - b), mostAFrame) << "battle, frame " << i;
      }
    }
  };

  audio.playMusic(menu);
  EXPECT_EQ(level("menu"), 0.f);
  frames(29);
  EXPECT_LT(level("menu"), 0.7f);
  frames(1);
  EXPECT_FLOAT_EQ(level("menu"), 0.7f);
  audio.playMusic(menu);
  frames(10);

  audio.playMusic(battle);
  frames(15);
  EXPECT_GT(level("menu"), 0.f);
  EXPECT_LT(level("menu"), 0.7f);
  EXPECT_GT(level("battle"), 0.f);
  audio.playMusic(menu);  // back before the menu's loop has faded out
  frames(30);
  EXPECT_FLOAT_EQ(level("menu"), 0.7f);
  EXPECT_EQ(level("battle"), -1.f);
  EXPECT_EQ(out.musicPlays(), (std::vector<std::string>{"menu", "battle"}));

  audio.playMusic(battle);
  frames(10);
  audio.playMusic(nullptr);  // amid a change both fade out from where they are
  EXPECT_GT(level("menu"), 0.f);
  EXPECT_GT(level("battle"), 0.f);
  EXPECT_FALSE(audio.music());
  frames(30);
  EXPECT_EQ(level("menu"), -1.f);
  EXPECT_EQ(level("battle"), -1.f);
}

// Gun fire dips the music quickly and holds it down while the shooting goes on; once
// it stops the music rises back smoothly. Other sounds leave it alone, and shots that
// cannot be heard (effects at 0) do not dip it.
TEST_F(AudioTest, GunFireDucksTheMusicAndItComesBackSmoothly) {
  open([](Scene& s) { s.create("gun").add<AudioSource>(); });
  AudioSystem& audio = engine.audio();
  auto shot = std::make_shared<AudioClip>(*clip("shot"));
  shot->ducksMusic = true;
  ClipRef click = clip("buttonsound");
  audio.playMusic(clip("battle"));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  };
  frames(30);
  const int t = out.track(0).loop == "battle" ? 0 : 1;
  ASSERT_FLOAT_EQ(out.track(t).level, 1.f);

  for (int i = 0; i < 10; ++i) {
    source("gun").playOneShot(click);
    frames(1);
  }
  EXPECT_FLOAT_EQ(out.track(t).level, 1.f);

  float highest = 0;
  for (int i = 0; i < 60; ++i) {  // ten shots a second, the last six frames before the end
    if (i % 6 == 0) source("gun").playOneShot(shot);
    frames(1);
    if (i >= 3) highest = std::max(highest, out.track(t).level);
  }
  EXPECT_NEAR(highest, AudioSystem::kDuckLevel, 1e-4f) << "down within three frames and held there";

  const float mostAFrame = (1 - AudioSystem::kDuckLevel) * kFrame / AudioSystem::kDuckUp + 1e-4f;
  float before = out.track(t).level;
  int back = -1;
  for (int i = 0; i < 120 && back < 0; ++i) {
    frames(1);
    const float now = out.track(t).level;
    EXPECT_GE(now, before) << "frame " << i;
    EXPECT_LE(now - before, mostAFrame) << "frame " << i;
    if (now == 1.f) back = i;
    before = now;
  }
  // Held a quarter of a second after the last shot, then up in 0.8 s.
  EXPECT_NEAR(float(6 + back + 1) * kFrame, AudioSystem::kDuckHold + AudioSystem::kDuckUp, 3 * kFrame);

  audio.setEffectsVolume(0);
  source("gun").playOneShot(shot);
  frames(10);
  EXPECT_FLOAT_EQ(out.track(t).level, 1.f);
}

// The music volume scales the level at once; a new output takes over the music as it
// stands.
TEST_F(AudioTest, TheMusicVolumeScalesTheLevelAndANewOutputTakesTheMusicOver) {
  open([](Scene&) {});
  AudioSystem& audio = engine.audio();
  audio.setMusicVolume(0.4f);
  audio.playMusic(clip("menu"));
  for (int i = 0; i < 40; ++i) engine.frame(kFrame);
  const int t = out.track(0).loop == "menu" ? 0 : 1;
  EXPECT_FLOAT_EQ(out.track(t).level, 0.4f);
  audio.setMusicVolume(0.8f);
  EXPECT_FLOAT_EQ(out.track(t).level, 0.8f);
  audio.setMusicVolume(3.f);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.f);

  NullAudioOutput other;
  audio.setOutput(&other);
  EXPECT_EQ(other.track(t).loop, "menu");
  EXPECT_FLOAT_EQ(other.track(t).level, 1.f);
  EXPECT_EQ(out.track(t).loop, "");
  audio.setOutput(&out);
}

// A clip made later is made at its first play into an output, timed as synthesis; played
// into silence (a headless run) it is counted, never made.
TEST_F(AudioTest, AClipMadeLaterIsMadeAtItsFirstPlayUnlessItPlaysIntoSilence) {
  open([](Scene& s) { s.create("gun").add<AudioSource>(); });
  SynthLayer bang;
  bang.wave = Wave::Noise;
  ClipRef shot = synthesizeLater({"audioshot", {bang}, 0.3f, 1.f, 3});
  engine.audio().setOutput(nullptr);
  source("gun").playOneShot(shot);
  EXPECT_FALSE(shot->made());
  EXPECT_EQ(engine.phases().total(Phase::Synthesis), 0.0);

  engine.audio().setOutput(&out);
  source("gun").playOneShot(shot);
  EXPECT_TRUE(shot->made());
  EXPECT_EQ(shot->samples.size(), std::size_t(0.3f * 44100));
  EXPECT_GT(engine.phases().total(Phase::Synthesis), 0.0);
  EXPECT_EQ(engine.audio().count("audioshot"), 2);
}

}  // namespace
}  // namespace ct
