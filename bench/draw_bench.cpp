// The draw cost of a busy frame in the software renderer: 500 sprites (pictures from
// SVG files, tinted, turned and mirrored, and plain rectangles) and 30 labels at
// 1280x720, against a frame of clear and present alone.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/sdl/renderer.h"
#include "platform/ui.h"

namespace ct {
namespace {

// The test pictures beside the sources (CROSSTOWN_ASSET_DIR is "<sources>/assets").
std::string assetDir() {
  std::string dir = CROSSTOWN_ASSET_DIR;
  return dir.substr(0, dir.rfind('/')) + "/tests/sdl/assets";
}
constexpr int kSprites = 500, kLabels = 30;

std::unique_ptr<SdlRenderer> makeRenderer(benchmark::State& state) {
  RendererSettings settings;
  settings.assetDir = assetDir();
  std::string error;
  auto renderer = SdlRenderer::offscreen({1280, 720}, settings, nullptr, error);
  if (!renderer) state.SkipWithError(error.c_str());
  return renderer;
}

// A street's worth of things: people, lamps, buttons, bars; a few turned or mirrored.
std::vector<SpriteDraw> streetSprites() {
  static const char* const kImages[] = {"street/walker", "street/walker", "street/lamp", "ui/button", ""};
  std::vector<SpriteDraw> sprites;
  for (int i = 0; i < kSprites; ++i) {
    const char* image = kImages[i % 5];
    float scale = 0.6f + float(i % 7) * 0.1f;
    float w = (image[0] == 'u' ? 96 : 60) * scale, h = (image[0] == 'u' ? 96 : 150) * scale;
    float x = float((i * 97) % 1240), y = float((i * 53) % 600);
    bool turned = i % 10 == 0;
    Color c = image[0] ? Color{1, 1, 1, i % 4 == 0 ? 0.7f : 1.f} : Color::rgb(0x3a5a8a, 0.6f);
    sprites.push_back({image, x, y, w, h, w / 2, h, turned ? 15.f : 0.f, i % 3 == 0, false, c});
  }
  return sprites;
}

struct Labels {
  std::array<Label, kLabels> labels;
  std::array<std::string, kLabels> texts;
  Labels() {
    for (int i = 0; i < kLabels; ++i) texts[std::size_t(i)] = i % 2 ? std::to_string(1200 + i * 35) : "Coins " + std::to_string(i);
  }
  TextDraw draw(int i) const {
    float size = 24 + float(i % 5) * 10;
    return {&labels[std::size_t(i)], texts[std::size_t(i)], float((i % 6) * 210), float((i / 6) * 140), 200, 60,
            size, Align::Center, true, true, Color::rgb(0xffe08a), 1};
  }
};

void drawFrame(SdlRenderer& r, const std::vector<SpriteDraw>& sprites, const Labels& labels) {
  r.begin(Color::rgb(0x20304a));
  for (const SpriteDraw& s : sprites) r.sprite(s);
  for (int i = 0; i < kLabels; ++i) r.text(labels.draw(i));
  r.end();
}

void BM_DrawFrame(benchmark::State& state) {
  auto renderer = makeRenderer(state);
  if (!renderer) return;
  std::vector<SpriteDraw> sprites = streetSprites();
  Labels labels;
  for (int warm = 0; warm < 3; ++warm) drawFrame(*renderer, sprites, labels);
  std::uint64_t allocs = ct_bench_allocations(), textures = 0;
  for (auto _ : state) {
    drawFrame(*renderer, sprites, labels);
    textures += renderer->lastFrame().texturesCreated;
  }
  double frames = double(state.iterations());
  state.counters["allocs_per_frame"] = double(ct_bench_allocations() - allocs) / frames;
  state.counters["textures_per_frame"] = double(textures) / frames;
  state.counters["draw_calls"] = renderer->lastFrame().drawCalls;
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

void BM_ClearPresent(benchmark::State& state) {
  auto renderer = makeRenderer(state);
  if (!renderer) return;
  std::uint64_t allocs = ct_bench_allocations();
  for (auto _ : state) {
    renderer->begin(Color::rgb(0x20304a));
    renderer->end();
  }
  state.counters["allocs_per_frame"] = double(ct_bench_allocations() - allocs) / double(state.iterations());
}
BENCHMARK(BM_ClearPresent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
