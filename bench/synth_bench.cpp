#include <benchmark/benchmark.h>

#include "platform/audio/synth.h"
#include "scenes/music.h"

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

// Each of the game's music loops made whole, as the worker makes it once a run. The
// counters: the loop's length, the samples of its layers (the work a build without
// threads spreads over frames) and the memory its samples take.
void BM_SynthMusic(benchmark::State& state) {
  const auto loop = ct::music::Loop(state.range(0));
  const ct::SoundRecipe recipe = ct::music::recipe(loop);
  std::size_t bytes = 0;
  for (auto _ : state) {
    ct::ClipRef clip = ct::synthesizeLoop(recipe);
    bytes = clip->samples.size() * sizeof(float);
    benchmark::DoNotOptimize(clip);
  }
  double work = 0;
  for (const ct::SynthLayer& l : recipe.layers) work += double(l.attack + l.decay + l.hold + l.release) * 44100;
  state.SetLabel(recipe.name);
  state.counters["seconds"] = recipe.seconds;
  state.counters["layer_samples"] = work;
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SynthMusic)->Arg(int(ct::music::Loop::Menu))->Arg(int(ct::music::Loop::Battle))->Unit(benchmark::kMillisecond);

}  // namespace
