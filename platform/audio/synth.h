#pragma once
// The engine's synthesiser: sound clips made from recipes written by the scene
// content (tones, noise bursts, envelopes), so the game needs no sound files.
// Thread-safe: scenes may be built on a background thread.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace ct {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice of a recipe: a wave sweeping from `freq` to `freqEnd` Hz (exponentially,
// over the layer's life), shaped by an envelope (attack to full, decay to `sustain`,
// `hold` it, release to silence; the life is their sum), optionally driven into soft
// clipping and low- or high-pass filtered. Noise is white and seeded; it ignores the frequency
// (shape it with `lowpass`).
struct SynthLayer {
  Wave wave = Wave::Sine;
  float freq = 440, freqEnd = 440;
  float start = 0;       // seconds into the clip
  float attack = 0.005f, decay = 0.1f, sustain = 0.f, hold = 0.f, release = 0.05f;
  float gain = 0.5f;
  float lowpass = 0;     // cut-off in Hz, 0 for none
  float vibratoHz = 0, vibratoDepth = 0;  // frequency wobble (fraction of freq)
  float drive = 0;       // soft clipping, 0 for none
  float highpass = 0;    // cut-off in Hz, 0 for none: with `lowpass`, a band of noise
};

struct SoundRecipe {
  std::string name;
  std::vector<SynthLayer> layers;
  float seconds = 0.3f;
  float gain = 1.f;      // the mix is scaled so its peak is 0.89 x gain (gain <= 1)
  unsigned seed = 1;     // noise seed
  bool ducksMusic = false;  // the clip is gun fire: the music dips under it
};

// Renders a recipe into a clip named after it: 44.1 kHz mono, `seconds` long, layers
// mixed at their start offsets. The same recipe always gives the same samples.
ClipRef synthesize(const SoundRecipe& recipe);

// Renders a recipe as a loop that repeats with no seam: a layer that rings past the end
// goes on from the start, so the last sample leads into the first as any two inside do.
// Nothing is faded at the ends. The same recipe always gives the same samples.
ClipRef synthesizeLoop(const SoundRecipe& recipe);

class LayerVoice;

// The same loop made a slice at a time, for a build that has no thread to make it on
// and spreads the work over frames instead.
class LoopSynth {
 public:
  explicit LoopSynth(SoundRecipe recipe);
  ~LoopSynth();
  LoopSynth(const LoopSynth&) = delete;
  LoopSynth& operator=(const LoopSynth&) = delete;
  // Renders `budget` more samples of the layers (at least one, and a layer may be left
  // half made until the next step); true once the loop is whole.
  bool step(std::size_t budget);
  bool done() const { return done_; }
  // The finished loop; null until it is done.
  ClipRef clip() const;

 private:
  SoundRecipe recipe_;
  std::shared_ptr<AudioClip> clip_;
  std::unique_ptr<LayerVoice> voice_;  // the layer being made
  std::size_t next_ = 0;
  bool done_ = false;
};

// The same clip, its samples made later: at its first play (AudioClip::make), or by
// makeWaitingClip(), whichever comes first. Building a scene with these costs nothing
// for its sounds, so they stay out of the way of the first frame.
ClipRef synthesizeLater(const SoundRecipe& recipe);
// Makes the oldest clip of synthesizeLater() that is not made yet, timed into `phases`
// (null: not timed); false when none was waiting. Thread-safe: a worker makes them
// while the game plays (see ClipMaker).
bool makeWaitingClip(PhaseTimes* phases = nullptr);
// Clips of synthesizeLater() not yet made by makeWaitingClip() (some may have played).
std::size_t clipsWaiting();

}  // namespace ct
