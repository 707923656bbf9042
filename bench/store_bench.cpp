// The save store's reads against a plain hash map, and the cost of one frame's flush.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/store/save_store.h"

namespace {

// The keys a street-scene frame and the shop read, so both tables hold the same load.
constexpr const char* kKeys[] = {
    "coinvalue", "score",    "highscorevalue",
    "Bullets",   "isLeft",   "rew",
    "restart",   "gender",   "gun",
    "helmet",    "PlayerHP", "p9b",
    "p9g",       "mg19",     "rev",
    "mg19b",     "mg19g",    "sa",
    "sb",        "akm",      "akmb",
    "mg416",     "akmg",     "mini",
    "h0",        "h1",       "h2",
    "h3",        "h4",       "pk",
    "pk2",       "adr",      "adr2",
    "fak",       "fakb",     "apk",
    "adn",       "f",
};

// Both cases look up the same key, handed over the same way a component holds it.
const std::string kLookedUp = "coinvalue";

std::string benchFile() { return "/tmp/crosstown-bench-" + std::to_string(getpid()) + ".db"; }

void removeBenchFile() {
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((benchFile() + suffix).c_str());
}

void BM_StoreGet(benchmark::State& state) {
  {
    ct::SaveStore store(benchFile());
    for (int i = 0; const char* key : kKeys) store.setInt(key, ++i);
    std::string key = kLookedUp;
    for (auto _ : state) {
      benchmark::DoNotOptimize(key);
      benchmark::DoNotOptimize(store.getInt(key));
    }
  }
  removeBenchFile();
}
BENCHMARK(BM_StoreGet);

void BM_MapGet(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (int i = 0; const char* key : kKeys) map.emplace(key, ++i);
  std::string key = kLookedUp;
  for (auto _ : state) {
    benchmark::DoNotOptimize(key);
    const auto it = map.find(key);
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
  }
}
BENCHMARK(BM_MapGet);

// A purchase's worth of writes (coins, ownership, selection) and the frame's flush.
void BM_StoreFlush5(benchmark::State& state) {
  {
    ct::SaveStore store(benchFile());
    for (const char* key : kKeys) store.setInt(key, 0);
    std::int32_t frame = 0;
    for (auto _ : state) {
      ++frame;
      for (int i = 0; i < 5; ++i) store.setInt(kKeys[i], frame);
      if (!store.flush()) state.SkipWithError("flush failed");
    }
  }
  removeBenchFile();
}
BENCHMARK(BM_StoreFlush5);

}  // namespace

BENCHMARK_MAIN();
