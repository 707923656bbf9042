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

// A loop written as notes on a grid of beats, in sections of whole bars. Every note is
// one layer of the recipe; a note that rings past the end of the loop goes on at its
// start. The held notes and chords of a section (the ones a beat long or longer) hand
// over to the next section's on the bar with an equal-power fade of kHandOver beats;
// the drums and the short notes simply end.
class Score {
 public:
  static constexpr float kHandOver = 1.f;

  Score(float bpm, int bars) : beat_(60.f / bpm), bars_(bars) {}
  float seconds() const { return beat_ * 4.f * float(bars_); }
  float at(float beat) const { return beat * beat_; }

  // The notes from here on belong to the section of `bars` bars from `bar`.
  void section(int bar, int bars) {
    from_ = at(4.f * float(bar));
    to_ = at(4.f * float(bar + bars));
  }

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
    if (beats >= 1.f) inSection(l);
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
    inSection(l);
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
  void inSection(SynthLayer& l) const {
    if (to_ <= from_) return;
    l.from = from_, l.to = to_, l.fade = at(kHandOver);
  }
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
  float from_ = 0, to_ = 0;
  std::vector<SynthLayer> layers_;
};

// Semitones from A 440.
constexpr float E2 = -29, F2 = -28, G2 = -26, A2 = -24, B2 = -22, C3 = -21, D3 = -19, G3 = -14, A3 = -12;

// A seventh chord's four tones over `root` (a key near A3): minor, major or dominant.
enum class Seventh { Minor, Major, Dominant };
std::array<float, 4> seventh(float root, Seventh kind) {
  const float third = kind == Seventh::Minor ? 3.f : 4.f;
  const float top = kind == Seventh::Major ? 11.f : 10.f;
  return {root, root + third, root + 7.f, root + top};
}

// The menus: the street at night, slow and low. A minor, 84 beats a minute, three
// sections of four bars: the theme (Am7 Fmaj7 Dm7 E7) with a walking bass, a lazy beat
// with a swung hat and a muted figure that answers itself; a turn away (Dm7 G7 Cmaj7
// E7) with the figure higher; and a quiet one, the pads held over a bass on the bar
// and a kick alone, the figure slower, before the theme comes round again.
SoundRecipe menuRecipe() {
  Score s(84, 12);
  struct Bar {
    float root;  // of the bass, from A2 up to G3 less an octave
    Seventh kind;
  };
  const std::array<std::array<Bar, 4>, 3> sections = {{
      {{{A2, Seventh::Minor}, {F2, Seventh::Major}, {D3 - 12, Seventh::Minor}, {E2, Seventh::Dominant}}},
      {{{D3 - 12, Seventh::Minor}, {G2, Seventh::Dominant}, {C3 - 12, Seventh::Major}, {E2, Seventh::Dominant}}},
      {{{A2, Seventh::Minor}, {F2, Seventh::Major}, {D3 - 12, Seventh::Minor}, {E2, Seventh::Dominant}}},
  }};
  for (int section = 0; section < 3; ++section) {
    s.section(section * 4, 4);
    const bool quiet = section == 2;
    for (int i = 0; i < 4; ++i) {
      const Bar bar = sections[std::size_t(section)][std::size_t(i)];
      const float b = float(section * 4 + i) * 4.f;
      // The chord an octave and a bit above the bass, kept near A3.
      const float chordRoot = bar.root + (bar.root + 24 > A3 + 3 ? 12.f : 24.f);
      for (float key : seventh(chordRoot, bar.kind)) s.pad(key, b, 4.f, quiet ? 0.11f : 0.09f);
      // The bass an octave up, driven a little: its harmonics carry it on a phone.
      const float root = bar.root + 12;
      if (quiet) {
        s.note(Wave::Triangle, root, b, 3.f, 0.35f, 1200, 0.02f, 0.4f, 0.4f);
        s.kick(b, 0.55f);
        for (int h = 0; h < 4; ++h) s.hat(b + float(h) + 0.5f, 0.04f);
        continue;
      }
      s.note(Wave::Triangle, root, b, 1.2f, 0.4f, 1400, 0.01f, 0.12f, 0.5f);
      s.note(Wave::Triangle, root, b + 1.5f, 0.4f, 0.3f, 1400, 0.01f, 0.15f, 0.5f);
      s.note(Wave::Triangle, root + 7, b + 2.f, 0.9f, 0.35f, 1400, 0.01f, 0.12f, 0.5f);
      s.note(Wave::Triangle, root + (section == 1 ? 10.f : 12.f), b + 3.5f, 0.4f, 0.25f, 1400, 0.01f, 0.15f, 0.5f);
      s.kick(b, 0.7f);
      s.kick(b + 2.5f, 0.5f);
      s.snare(b + 1.f, 0.22f);
      s.snare(b + 3.f, 0.25f);
      for (int h = 0; h < 8; ++h) s.hat(b + float(h) * 0.5f + (h % 2 ? 0.08f : 0.f), h % 2 ? 0.05f : 0.08f);
    }
    // A three-note figure on the first beat of the section's first and third bars,
    // lower the second time; higher in the turn away, slower in the quiet one.
    const float figure[] = {A3 + 12, A3 + 15, A3 + 10};
    const float lift = section == 1 ? 5.f : section == 2 ? 3.f : 0.f;
    const float step = quiet ? 1.25f : 0.75f;
    for (int half = 0; half < 2; ++half)
      for (int i = 0; i < 3; ++i)
        s.note(Wave::Square, figure[i] + lift - float(half) * 2.f,
               float(section * 16 + half * 8) + 0.5f + float(i) * step, quiet ? 1.f : 0.5f, 0.08f, 1500, 0.01f, 0.3f);
  }
  return std::move(s).recipe("music.menu", 41);
}

// The battle: faster and driven. E minor, 126 beats a minute, four sections of four
// bars: the groove (Em Em C D) with a driven eighth-note bass, kick on the beat, snare on
// two and four, sixteenth hats, off-beat stabs and a short riff at the end of the
// second and fourth bars; a climb (Am C G B) with the riff answering higher; a
// break, held chords over a half-time beat that builds back in its last bar; and the
// top, the groove with the bass rocking to the fifth, the chord run in sixteenths and
// the riff an octave up in every bar, with a fill back to the start.
SoundRecipe battleRecipe() {
  Score s(126, 16);
  struct Bar {
    float root;
    float third;  // 3 minor, 4 major
  };
  const std::array<std::array<Bar, 4>, 4> sections = {{
      {{{E2, 3}, {E2, 3}, {C3 - 12, 4}, {D3 - 12, 4}}},
      {{{A2, 3}, {C3 - 12, 4}, {G2, 4}, {B2, 4}}},
      {{{E2, 3}, {C3 - 12, 4}, {G2, 4}, {D3 - 12, 4}}},
      {{{E2, 3}, {E2, 3}, {C3 - 12, 4}, {D3 - 12, 4}}},
  }};
  for (int section = 0; section < 4; ++section) {
    s.section(section * 4, 4);
    const bool breakdown = section == 2;
    for (int i = 0; i < 4; ++i) {
      const Bar bar = sections[std::size_t(section)][std::size_t(i)];
      const float b = float(section * 4 + i) * 4.f;
      const float root = bar.root;
      if (breakdown) {
        // Held chords and a held bass; a kick on one, a snare on three; the last bar
        // builds: eighth-note kicks and a snare roll.
        for (float step : {12.f, 12.f + bar.third, 19.f, 24.f}) s.pad(root + step, b, 4.f, 0.1f);
        s.note(Wave::Saw, root + 12, b, 3.5f, 0.25f, 900, 0.02f, 0.3f, 0.4f);
        const bool build = i == 3;
        for (int k = 0; k < (build ? 8 : 1); ++k) s.kick(b + float(k) * 0.5f, build ? 0.55f : 0.75f);
        s.snare(b + 2.f, 0.35f);
        if (build)
          for (int r = 0; r < 8; ++r) s.snare(b + 2.f + float(r) * 0.25f, 0.15f + 0.03f * float(r));
        for (int h = 0; h < 8; ++h) s.hat(b + float(h) * 0.5f, 0.04f, 0.025f);
        continue;
      }
      const bool top = section == 3;
      for (int e = 0; e < 8; ++e) {
        // An octave above the root, the octave jump above that: a phone plays both. At
        // the top the bass rocks between the root and its fifth.
        const float key = root + (top ? (e % 2 ? 19.f : 12.f) : (e == 3 || e == 7) ? 24.f : 12.f);
        s.note(Wave::Saw, key, b + float(e) * 0.5f, 0.35f, 0.28f, 1500, 0.004f, 0.05f, 0.6f);
      }
      for (int k = 0; k < 4; ++k) s.kick(b + float(k), 0.75f);
      if (section == 1) s.kick(b + 3.5f, 0.5f);
      s.snare(b + 1.f, 0.4f);
      s.snare(b + 3.f, 0.4f);
      for (int h = 0; h < 16; ++h)
        s.hat(b + float(h) * 0.25f, h % 4 == 2 ? 0.09f : 0.05f, h % 4 == 2 ? 0.07f : 0.025f);
      // Stabs of the chord on the off-beats; at the top, the chord run up in sixteenths.
      if (top) {
        const float run[] = {24.f, 24.f + bar.third, 31.f, 36.f};
        for (int h = 0; h < 16; ++h)
          s.note(Wave::Square, root + run[h % 4], b + float(h) * 0.25f, 0.18f, 0.06f, 2600, 0.003f, 0.05f);
      } else {
        for (int k = 0; k < 4; ++k)
          for (float step : {12.f, 12.f + bar.third, 19.f})
            s.note(Wave::Square, root + step, b + float(k) + 0.5f, 0.2f, 0.05f, 2200, 0.003f, 0.06f);
      }
    }
    if (breakdown) continue;
    // The riff over the turn of the second and fourth bars (B D E B); the climb answers
    // a fourth up, the last section plays it an octave up in every bar.
    const float riff[] = {B2 + 12, B2 + 15, B2 + 17, B2 + 12};
    const float lift = section == 1 ? 5.f : section == 3 ? 12.f : 0.f;
    for (int bar = 0; bar < 4; ++bar) {
      if (section != 3 && bar % 2 == 0) continue;
      for (int i = 0; i < 4; ++i)
        s.note(Wave::Saw, riff[i] + lift + (bar == 3 ? 2.f : 0.f), float(section * 16 + bar * 4) + 2.f + float(i) * 0.5f,
               0.4f, 0.1f, 2500, 0.005f, 0.1f, 0.3f);
    }
    if (section == 3)  // a fill of sixteenth snares into the top
      for (int r = 0; r < 4; ++r) s.snare(float(section * 16 + 12) + 3.f + float(r) * 0.25f, 0.2f + 0.05f * float(r));
  }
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
  // About a millisecond of work a frame: the menus' loop is whole within some four
  // seconds, the battle's two and a half after it.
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

// The battle lost: a line falling in the battle's key, B A G to E, onto a held E minor
// chord with a last kick, the chord ringing out.
SoundRecipe stingRecipe() {
  Score s(96, 2);
  const float line[] = {B2 + 24, A3 + 12, G3 + 12, E2 + 24};
  for (int i = 0; i < 4; ++i)
    s.note(Wave::Saw, line[i], float(i) * 0.75f, i == 3 ? 3.f : 0.6f, 0.22f, 2200, 0.01f, i == 3 ? 1.2f : 0.2f, 0.3f);
  for (float key : {E2 + 12, E2 + 19, E2 + 24, E2 + 27}) s.pad(key, 2.25f, 3.5f, 0.12f);
  s.note(Wave::Triangle, E2 + 12, 2.25f, 3.f, 0.45f, 1200, 0.01f, 1.f, 0.5f);
  s.kick(2.25f, 0.8f);
  s.snare(2.25f, 0.3f);
  SoundRecipe r = std::move(s).recipe("music.gameover", 43);
  r.seconds += 1.2f;  // the last chord's release
  r.playsOnce = true;
  return r;
}

SoundRecipe recipe(Loop loop) { return loop == Loop::Menu ? menuRecipe() : battleRecipe(); }

ClipRef sting() {
  static const ClipRef clip = synthesizeLater(stingRecipe());
  return clip;
}

float seconds(Loop loop) { return recipe(loop).seconds; }

ClipRef ready(Loop loop) { return maker().ready(loop); }

ClipRef made(Loop loop) { return maker().made(loop); }

void MusicCue::update() {
  AudioSystem& audio = engine().audio();
  // Nothing to hear: the loops are not made (a headless run makes none, as with effects).
  if (audio.silent()) return;
  audio.setMusicHushed(engine().videoShowing());
  if (lost && lost()) {
    if (!stung_) audio.playMusic(sting());
    stung_ = true;
    return;
  }
  stung_ = false;
  const Loop want = battle && battle() ? Loop::Battle : Loop::Menu;
  if (ClipRef loop = ready(want); loop && loop != audio.music()) audio.playMusic(std::move(loop));
}

MusicCue& cue(Scene& scene, std::function<bool()> battle, std::function<bool()> lost) {
  auto& c = scene.create("Music").add<MusicCue>();
  c.battle = std::move(battle);
  c.lost = std::move(lost);
  if (c.lost) sting();  // waits with the effects to be made
  return c;
}

}  // namespace ct::music
