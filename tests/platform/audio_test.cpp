#include "platform/audio/audio.h"

#include <gtest/gtest.h>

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
