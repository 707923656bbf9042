// Rasterising what a player's first start shows before its first frame, with an empty
// picture store: the start menu's pictures at the sizes a 1280x720 window asks for (the
// street's layers and its furniture under the cover, the cover, the logo and the icons),
// on one thread and on up to sixteen (as a first start does), a picture to a thread.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/svg_rasters.h"

namespace ct {
namespace {

struct Asked {
  const char* image;
  int w, h;
};

// As a first start at 1280x720 asks for them.
constexpr Asked kFirstFrame[] = {
    {"street/sky", 2016, 806},        {"street/moon", 58, 58},          {"street/skyline", 2880, 576},
    {"street/buildings_c", 1382, 576}, {"street/buildings_a", 1382, 576}, {"street/viaduct", 576, 173},
    {"street/shopfront_c", 576, 202}, {"street/shopfront_a", 576, 202}, {"street/shopfront_b", 576, 202},
    {"street/bench", 86, 36},         {"street/bin", 29, 43},           {"street/lamp", 43, 259},
    {"street/pavement", 288, 58},     {"street/road", 288, 115},        {"street/lamp_glow", 202, 202},
    {"ui/logo", 667, 147},            {"ui/tap", 93, 93},               {"ui/button_small", 120, 120},
    {"ui/icon_man", 84, 84},          {"ui/icon_shop", 84, 84},         {"ui/icon_inventory", 84, 84},
    {"ui/icon_coinplus", 84, 84},     {"ui/icon_settings", 84, 84},     {"ui/icon_coin", 53, 53},
    {"ui/cover", 1280, 720},
};

// Arg: threads, 0 for a thread a core (up to sixteen).
void BM_RasteriseFirstFrame(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const Asked& a : kFirstFrame) {
    std::ifstream in(std::string(CROSSTOWN_ASSET_DIR) + "/" + a.image + ".svg", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
  }
  const std::size_t threads =
      state.range(0) > 0 ? std::size_t(state.range(0)) : std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 16);
  long pixels = 0;
  for (auto _ : state) {
    std::vector<SvgRaster> rasters;
    for (std::size_t i = 0; i < texts.size(); ++i) rasters.push_back({&texts[i], kFirstFrame[i].w, kFirstFrame[i].h});
    rasteriseSideBySide(rasters, threads, nullptr);
    pixels = 0;
    for (SvgRaster& r : rasters) {
      if (!r.surface) {
        state.SkipWithError("a picture did not rasterise");
        return;
      }
      pixels += long(r.surface->w) * r.surface->h;
      SDL_FreeSurface(r.surface);
    }
  }
  state.counters["threads"] = double(threads);
  state.counters["megapixels"] = double(pixels) / 1e6;
}
BENCHMARK(BM_RasteriseFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ct
