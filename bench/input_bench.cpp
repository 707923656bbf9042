// Keys held down at once: a frame in which N distinct keys go down and the frame in
// which they all come up again. A script may hold as many keys as it has lines, so the
// cost must grow with N and not with N squared.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/ui/input.h"

namespace {

void BM_HeldKeys(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("k" + std::to_string(i));
  ct::Input input;
  for (auto _ : state) {
    for (const std::string& name : names) input.key(name, true);
    input.beginFrame();
    benchmark::DoNotOptimize(input.keyHeld(names.back()));
    for (const std::string& name : names) input.key(name, false);
    input.beginFrame();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_HeldKeys)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

}  // namespace
