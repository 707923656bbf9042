// A steady frame of the shop, the inventory and the coin screen (scenes 1, 2, 3) with a
// full list shown and every item owned, and of the street's game-over menu while the
// rewarded video plays: what it costs and what it allocates.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "alloc_counter.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "scenes/scenes.h"
#include "platform/core/scene_manager.h"
#include "screens/catalogue.h"
#include "screens/coin_manager.h"
#include "screens/inventory_manager.h"
#include "screens/shop_manager.h"

namespace {

void ownEverything(ct::SaveStore& store) {
  for (const auto& item : ct::catalogue::kGuns) store.setInt(item.key, 1);
  for (const auto& item : ct::catalogue::kAddons) store.setInt(item.key, 1);
  store.setInt(ct::saved::coinvalue, 123456);
}

// The street scene that each screen builds behind itself, once: not a steady frame's work.
std::shared_ptr<ct::SceneLoad> streetLoad(ct::Scene& s) {
  if (auto* o = s.findAny("ShopManager")) return o->get<ct::ShopManager>()->homescene;
  if (auto* o = s.findAny("InventoryManager")) return o->get<ct::InventoryManager>()->homescene;
  return s.findAny("CoinManager")->get<ct::CoinManager>()->homescene;
}

void BM_ScreenFrame(benchmark::State& state) {
  const int scene = int(state.range(0));
  ct::SaveStore store(":memory:");
  ct::Engine engine(store, 1);
  engine.log().setEcho(false);
  engine.input().setScreenSize({1920, 1080});
  ct::registerScenes(engine.scenes());
  ownEverything(store);
  engine.scenes().openNow(scene);
  engine.frame(1.f / 60);
  if (scene != 3) engine.scene().canvas().clickByOperation("choosegun");
  for (int i = 0; i < 60; ++i) engine.frame(1.f / 60);  // the cover opens, the list settles
  while (!streetLoad(engine.scene())->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::uint64_t allocs = ct_bench_allocations();
  for (auto _ : state) engine.frame(1.f / 60);
  state.counters["allocs_per_frame"] = double(ct_bench_allocations() - allocs) / double(state.iterations());
}
BENCHMARK(BM_ScreenFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The street after a battle lost at once, while the video counts down behind the menu.
void BM_VideoFrame(benchmark::State& state) {
  ct::SaveStore store(":memory:");
  ct::Engine engine(store, 1, [] {
    ct::AdSettings s;
    s.latency = 0;
    s.length = 1e6f;  // a video longer than the run
    return s;
  }());
  engine.log().setEcho(false);
  engine.input().setScreenSize({1920, 1080});
  ct::registerScenes(engine.scenes());
  store.setInt(ct::saved::helmet, 1);
  store.setInt(ct::saved::PlayerHP, 0);
  engine.scenes().openNow(0);
  engine.frame(1.f / 60);
  engine.scene().canvas().clickByOperation("TapToStart");
  for (int i = 0; i < 120; ++i) engine.frame(1.f / 60);
  engine.scene().canvas().clickByOperation("ShowRewardedAd");
  for (int i = 0; i < 60; ++i) engine.frame(1.f / 60);
  std::uint64_t allocs = ct_bench_allocations();
  for (auto _ : state) engine.frame(1.f / 60);
  state.counters["allocs_per_frame"] = double(ct_bench_allocations() - allocs) / double(state.iterations());
}
BENCHMARK(BM_VideoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
