#include "scenes/music.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/worker.h"
#include "platform/engine.h"

namespace ct::music {

namespace {

// A loop written as notes on a grid of beats. Every note is one layer of the recipe;
// a note that rings past the end of the loop goes on at its start.
class Score {
 public:
  Score(float bpm, int bars) : beat_(60.f / bpm), bars_(bars) {}
  float seconds() const { return beat_ * 4.f * float(bars_); }
  float at(float beat) const { return beat * beat_; }

  // A pitched note: `key` in semitones from A 440, `beats` long before its release.
  void note(Wave wave, float key, float beat, float beats, float gain, float lowpass, float attack = 0.01f,
            float release = 0.15f, float drive = 0) {
    SynthLayer l;
    l.wave = wave;
    l.freq = l.freqEnd = hz(key);
    l.start = at(beat);
    l.attack = attack;
    l.decay = std::max(at(beats) - attack, 0.01f);
    l.sustain = 0.7f;
    l.hold = 0;
    l.release = release;
    l.gain = gain;
    l.lowpass = lowpass;
    l.drive = drive;
    layers_.push_back(l);
  }
  // A held chord tone: swells in, sways a little, and fades into the next chord.
  void pad(float key, float beat, float beats, float gain) {
    SynthLayer l;
    l.wave = Wave::Triangle;
    l.freq = l.freqEnd = hz(key);
    l.start = at(beat);
    l.attack = 0.25f, l.decay = 0.4f, l.sustain = 0.75f;
    l.hold = std::max(at(beats) - 0.65f, 0.f);
    l.release = 0.6f;
    l.gain = gain;
    l.lowpass = 1800;
    l.vibratoHz = 4.5f, l.vibratoDepth = 0.004f;
    layers_.push_back(l);
  }
  // A kick that a small speaker still plays: a higher thump driven into harmonics, with
  // a short knock of noise on top.
  void kick(float beat, float gain) {
    SynthLayer body = drum(Wave::Sine, 200, 80, beat, 0.14f, gain, 0);
    body.drive = 0.8f;
    layers_.push_back(body);
    layers_.push_back(drum(Wave::Noise, 0, 0, beat, 0.012f, gain * 0.3f, 3500));
  }
  void snare(float beat, float gain) {
    layers_.push_back(drum(Wave::Noise, 0, 0, beat, 0.12f, gain, 4200));
    layers_.push_back(drum(Wave::Triangle, 200, 150, beat, 0.06f, gain * 0.6f, 0));
  }
  void hat(float beat, float gain, float length = 0.03f) {
    layers_.push_back(drum(Wave::Noise, 0, 0, beat, length, gain, 11000));
  }

  SoundRecipe recipe(std::string name, unsigned seed) && {
    // Quiet beside the effects: the music's peak is half theirs.
    return SoundRecipe{std::move(name), std::move(layers_), seconds(), 0.5f, seed};
  }

 private:
  static float hz(float key) { return 440.f * std::pow(2.f, key / 12.f); }
  SynthLayer drum(Wave wave, float freq, float freqEnd, float beat, float length, float gain, float lowpass) const {
    SynthLayer l;
    l.wave = wave;
    l.freq = freq, l.freqEnd = freqEnd;
    l.start = at(beat);
    l.attack = 0.002f, l.decay = length, l.sustain = 0, l.hold = 0, l.release = 0.02f;
    l.gain = gain;
    l.lowpass = lowpass;
    return l;
  }

  float beat_;
  int bars_;
  std::vector<SynthLayer> layers_;
};

// Semitones from A 440.
constexpr float E2 = -29, F2 = -28, A2 = -24, B2 = -22, C3 = -21, D3 = -19, A3 = -12;

// The menus: the street at night, slow and low. A minor, 84 beats a minute, four bars:
// Am7, Fmaj7, Dm7, E7, a walking bass, a lazy beat with a swung hat, and a muted figure
// that answers itself in the second half.
SoundRecipe menuRecipe() {
  Score s(84, 4);
  const std::array<std::array<float, 4>, 4> chords = {{
      {A3, A3 + 3, A3 + 7, A3 + 10},       // Am7
      {A3 - 4, A3, A3 + 3, A3 + 7},        // Fmaj7
      {A3 - 7, A3 - 4, A3, A3 + 3},        // Dm7 (D F A C)
      {A3 - 5, A3 - 1, A3 + 2, A3 + 5},    // E7 (E G# B D)
  }};
  const std::array<float, 4> roots = {A2, F2, D3 - 12, E2};
  for (int bar = 0; bar < 4; ++bar) {
    const float b = float(bar) * 4.f;
    for (float key : chords[std::size_t(bar)]) s.pad(key, b, 4.f, 0.09f);
    const float root = roots[std::size_t(bar)];
    // The walking bass an octave up, driven a little: its harmonics carry it on a phone.
    s.note(Wave::Triangle, root + 12, b, 1.2f, 0.4f, 1400, 0.01f, 0.12f, 0.5f);
    s.note(Wave::Triangle, root + 12, b + 1.5f, 0.4f, 0.3f, 1400, 0.01f, 0.15f, 0.5f);
    s.note(Wave::Triangle, root + 19, b + 2.f, 0.9f, 0.35f, 1400, 0.01f, 0.12f, 0.5f);
    s.note(Wave::Triangle, root + 24, b + 3.5f, 0.4f, 0.25f, 1400, 0.01f, 0.15f, 0.5f);
    s.kick(b, 0.7f);
    s.kick(b + 2.5f, 0.5f);
    s.snare(b + 1.f, 0.22f);
    s.snare(b + 3.f, 0.25f);
    for (int i = 0; i < 8; ++i) s.hat(b + float(i) * 0.5f + (i % 2 ? 0.08f : 0.f), i % 2 ? 0.05f : 0.08f);
  }
  // A three-note figure on the first beat of bars one and three, lower the second time.
  const float figure[] = {A3 + 12, A3 + 15, A3 + 10};
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i < 3; ++i)
      s.note(Wave::Square, figure[i] - float(half) * 2.f, float(half) * 8.f + 0.5f + float(i) * 0.75f, 0.5f, 0.08f,
             1500, 0.01f, 0.3f);
  return std::move(s).recipe("music.menu", 41);
}

// The battle: faster and driven. E minor, 126 beats a minute, four bars: Em, Em, C, D,
// a driven eighth-note bass, kick on the beat, snare on two and four, sixteenth hats,
// off-beat stabs and a short riff at the end of the second and fourth bars.
SoundRecipe battleRecipe() {
  Score s(126, 4);
  const std::array<float, 4> roots = {E2, E2, C3 - 12, D3 - 12};
  for (int bar = 0; bar < 4; ++bar) {
    const float b = float(bar) * 4.f;
    const float root = roots[std::size_t(bar)];
    for (int i = 0; i < 8; ++i) {
      // An octave above the root, the octave jump above that: a phone plays both.
      const float key = root + ((i == 3 || i == 7) ? 24.f : 12.f);
      s.note(Wave::Saw, key, b + float(i) * 0.5f, 0.35f, 0.28f, 1500, 0.004f, 0.05f, 0.6f);
    }
    for (int i = 0; i < 4; ++i) s.kick(b + float(i), 0.75f);
    s.snare(b + 1.f, 0.4f);
    s.snare(b + 3.f, 0.4f);
    for (int i = 0; i < 16; ++i) s.hat(b + float(i) * 0.25f, i % 4 == 2 ? 0.09f : 0.05f, i % 4 == 2 ? 0.07f : 0.025f);
    // Stabs of the chord (minor or major over the root) on the off-beats.
    const float third = bar < 2 ? 3.f : 4.f;
    for (int i = 0; i < 4; ++i)
      for (float step : {12.f, 12.f + third, 19.f})
        s.note(Wave::Square, root + step, b + float(i) + 0.5f, 0.2f, 0.05f, 2200, 0.003f, 0.06f);
  }
  const float riff[] = {B2 + 12, B2 + 15, B2 + 17, B2 + 12};  // B D E B, over the turn
  for (int turn = 0; turn < 2; ++turn)
    for (int i = 0; i < 4; ++i)
      s.note(Wave::Saw, riff[i] + (turn ? 2.f : 0.f), float(turn) * 8.f + 6.f + float(i) * 0.5f, 0.4f, 0.1f, 2500,
             0.005f, 0.1f, 0.3f);
  return std::move(s).recipe("music.battle", 42);
}

// Both loops, made once a run: on the worker, or in slices on the game thread.
class Maker {
 public:
  ClipRef ready(Loop loop) {
    const auto i = std::size_t(loop);
#ifdef CROSSTOWN_NO_THREADS
    // A slice of the loop asked for, or once it is made, of the other: the battle's
    // loop is ready by the time the start menu is left.
    slice(clips_[i] ? Loop(1 - i) : loop);
    return clips_[i];
#else
    if (!posted_) {
      posted_ = true;
      for (Loop l : {Loop::Menu, Loop::Battle})
        worker_.post([this, l] {
          ClipRef clip = synthesizeLoop(recipe(l));
          std::lock_guard lock(mutex_);
          clips_[std::size_t(l)] = std::move(clip);
        });
    }
    std::lock_guard lock(mutex_);
    return clips_[i];
#endif
  }

  ClipRef made(Loop loop) {
#ifdef CROSSTOWN_NO_THREADS
    while (!ready(loop)) {
    }
    return ready(loop);
#else
    ready(loop);
    worker_.finish();
    return ready(loop);
#endif
  }

 private:
  std::array<ClipRef, 2> clips_;
#ifdef CROSSTOWN_NO_THREADS
  // About a millisecond of work a frame: both loops are whole within a few seconds.
  static constexpr std::size_t kSlice = 40000;  // samples of layers a slice
  void slice(Loop loop) {
    const auto i = std::size_t(loop);
    if (clips_[i]) return;
    if (!slices_[i]) slices_[i] = std::make_unique<LoopSynth>(recipe(loop));
    if (slices_[i]->step(kSlice)) {
      clips_[i] = slices_[i]->clip();
      slices_[i].reset();
    }
  }
  std::array<std::unique_ptr<LoopSynth>, 2> slices_;
#else
  bool posted_ = false;
  std::mutex mutex_;
  Worker worker_;  // last: its jobs are finished before the clips go
#endif
};

Maker& maker() {
  static Maker m;
  return m;
}

}  // namespace

SoundRecipe recipe(Loop loop) { return loop == Loop::Menu ? menuRecipe() : battleRecipe(); }

float seconds(Loop loop) { return recipe(loop).seconds; }

ClipRef ready(Loop loop) { return maker().ready(loop); }

ClipRef made(Loop loop) { return maker().made(loop); }

void MusicCue::update() {
  const Loop want = battle && battle() ? Loop::Battle : Loop::Menu;
  AudioSystem& audio = engine().audio();
  // Nothing to hear: the loops are not made (a headless run makes none, as with effects).
  if (audio.silent()) return;
  if (ClipRef loop = ready(want); loop && loop != audio.music()) audio.playMusic(std::move(loop));
}

MusicCue& cue(Scene& scene, std::function<bool()> battle) {
  auto& c = scene.create("Music").add<MusicCue>();
  c.battle = std::move(battle);
  return c;
}

}  // namespace ct::music
