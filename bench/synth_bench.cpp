#include <benchmark/benchmark.h>

#include "platform/audio/synth.h"

namespace {

// A full second of the heaviest kind of sound the game makes: a driven, filtered
// noise burst over a sweeping square tone, with a vibrato voice beside them.
ct::SoundRecipe rumble() {
  ct::SynthLayer noise;
  noise.wave = ct::Wave::Noise;
  noise.lowpass = 900;
  noise.drive = 1;
  noise.attack = 0.05f, noise.decay = 0.2f, noise.sustain = 0.6f, noise.hold = 0.6f,
  noise.release = 0.15f;
  ct::SynthLayer tone = noise;
  tone.wave = ct::Wave::Square;
  tone.freq = 70, tone.freqEnd = 40;
  tone.lowpass = 400;
  ct::SynthLayer horn = tone;
  horn.wave = ct::Wave::Saw;
  horn.freq = horn.freqEnd = 220;
  horn.vibratoHz = 5, horn.vibratoDepth = 0.02f;
  horn.start = 0.2f;
  return {"rumble", {noise, tone, horn}, 1.f, 0.8f, 9};
}

void BM_Synthesize1s(benchmark::State& state) {
  const ct::SoundRecipe recipe = rumble();
  for (auto _ : state) benchmark::DoNotOptimize(ct::synthesize(recipe));
}
BENCHMARK(BM_Synthesize1s)->Unit(benchmark::kMillisecond);

}  // namespace
