#pragma once
// The engine's synthesiser: sound clips made from recipes written by the scene
// content (tones, noise bursts, envelopes), so the game needs no sound files.
// Thread-safe: scenes may be built on a background thread.

#include <string>
#include <vector>

#include "platform/audio.h"

namespace ct {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice of a recipe: a wave sweeping from `freq` to `freqEnd` Hz, shaped by an
// attack-decay-sustain-release envelope, optionally low-pass filtered.
struct SynthLayer {
  Wave wave = Wave::Sine;
  float freq = 440, freqEnd = 440;
  float start = 0;       // seconds into the clip
  float attack = 0.005f, decay = 0.1f, sustain = 0.f, hold = 0.f, release = 0.05f;
  float gain = 0.5f;
  float lowpass = 0;     // cut-off in Hz, 0 for none
  float vibratoHz = 0, vibratoDepth = 0;  // frequency wobble (fraction of freq)
  float drive = 0;       // soft clipping, 0 for none
};

struct SoundRecipe {
  std::string name;
  std::vector<SynthLayer> layers;
  float seconds = 0.3f;
  float gain = 1.f;      // master gain; the result is normalised to never clip
  unsigned seed = 1;     // noise seed
};

// Renders a recipe into a clip named after it.
ClipRef synthesize(const SoundRecipe& recipe);

}  // namespace ct
