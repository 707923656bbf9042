// One frame of the engine's loop over many objects, each with one trivial component,
// against plain loops of virtual calls doing the same work: over one type, which a
// compiler may turn into direct calls on some machines and not on others, and over three
// types in shuffled order, each object allocated on its own, which no compiler can: the
// floor the component frame is held to.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/component.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace {

// All copies add to one shared total, so the work per object is tiny and the engine's own loop
// makes up most of the time.
struct Tick : ct::Component {
  int* total = nullptr;
  void update() override { ++*total; }
};

void BM_ComponentFrame(benchmark::State& state) {
  const int n = int(state.range(0));
  int total = 0;
  ct::SaveStore store(":memory:");
  ct::Engine engine(store, 1);
  engine.log().setEcho(false);
  // The builder captures n and total by reference and the components keep the address of total, so
  // both must outlive the engine's frames.
  engine.scenes().add(0, "bench", [&](ct::Scene& s) {
    for (int i = 0; i < n; ++i) s.create("o").add<Tick>().total = &total;
  });
  engine.scenes().openNow(0);
  engine.frame(1.f / 60);  // the start steps
  // Read only after the scene is built and its first frame has run, so the average leaves those
  // allocations out.
  std::uint64_t allocs = ct_bench_allocations();
  for (auto _ : state) engine.frame(1.f / 60);
  state.counters["allocs_per_frame"] = double(ct_bench_allocations() - allocs) / double(state.iterations());
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ComponentFrame)->Arg(10000);

struct Step {
  virtual ~Step() = default;
  virtual void update() = 0;
};
struct TickStep : Step {
  int* total = nullptr;
  void update() override { ++*total; }
};

void BM_VirtualLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  int total = 0;
  std::vector<std::unique_ptr<Step>> steps;
  for (int i = 0; i < n; ++i) {
    auto s = std::make_unique<TickStep>();
    s->total = &total;
    steps.push_back(std::move(s));
  }
  // One iteration visits all n steps, as one engine frame does.
  for (auto _ : state)
    for (auto& s : steps) s->update();
  benchmark::DoNotOptimize(total);
}
// The same load as BM_ComponentFrame, so the two times compare directly.
BENCHMARK(BM_VirtualLoop)->Arg(10000);

// Three steps that do the same work, each adding its own amount (three functions: none
// is folded into another).
template <int Kind>
struct KindStep : Step {
  explicit KindStep(int* total) : total(total) {}
  int* total;
  void update() override { *total += Kind + 1; }
};

void BM_VirtualLoopMixed(benchmark::State& state) {
  const int n = int(state.range(0));
  int total = 0;
  std::vector<std::unique_ptr<Step>> steps;
  for (int i = 0; i < n; ++i) {
    switch (i % 3) {
      case 0: steps.push_back(std::make_unique<KindStep<0>>(&total)); break;
      case 1: steps.push_back(std::make_unique<KindStep<1>>(&total)); break;
      default: steps.push_back(std::make_unique<KindStep<2>>(&total)); break;
    }
  }
  std::shuffle(steps.begin(), steps.end(), std::mt19937(7));
  for (auto _ : state)
    for (auto& s : steps) s->update();
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_VirtualLoopMixed)->Arg(10000);

}  // namespace
