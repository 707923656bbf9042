// The draw cost of a late-battle street frame in the software renderer: 500 sprites
// from the game's own SVG art (the street's layers, forty rigged people of ten parts
// with their limbs turned mid-stride, half of them facing left, bullets and flashes) and
// 30 labels at 1280x720, against a frame of clear and present alone; that frame under an
// opaque cover, drawn in full or without what the cover hides; and that frame written as
// a screenshot.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/sdl/renderer.h"
#include "platform/ui/ui.h"

namespace ct {
namespace {

constexpr int kSprites = 500, kLabels = 30, kPeople = 40;
constexpr float kPixelsPerUnit = 720.f / 50.f;  // the street's view is 50 units high

std::unique_ptr<SdlRenderer> makeRenderer(benchmark::State& state, bool drawHidden = false) {
  RendererSettings settings;
  settings.assetDir = CROSSTOWN_ASSET_DIR;
  settings.drawHidden = drawHidden;
  std::string error;
  auto renderer = SdlRenderer::offscreen({1280, 720}, settings, nullptr, error);
  if (!renderer) state.SkipWithError(error.c_str());
  return renderer;
}

SpriteDraw at(const char* image, float x, float y, float wUnits, float hUnits, float angle = 0, bool flip = false) {
  float w = wUnits * kPixelsPerUnit, h = hUnits * kPixelsPerUnit;
  return {image, x, y, w, h, w / 2, 0, angle, flip, false, Color{}};
}

// The street behind: sky, skyline, three rows of buildings, the viaduct, shops, lamps.
void addStreet(std::vector<SpriteDraw>& out) {
  out.push_back({"street/sky", 0, 0, 1280, 720, 640, 360, 0, false, false, Color{}});
  out.push_back({"street/skyline", 0, 120, 1280, 300, 640, 150, 0, false, false, Color{}});
  const char* buildings[] = {"street/buildings_a", "street/buildings_b", "street/buildings_c"};
  for (int i = 0; i < 3; ++i) out.push_back({buildings[i], float(i * 430 - 40), 0, 480, 400, 0, 0, 0, false, false, Color{}});
  out.push_back({"street/viaduct", 0, 260, 1280, 120, 0, 0, 0, false, false, Color{}});
  const char* shops[] = {"street/shopfront_a", "street/shopfront_b", "street/shopfront_c"};
  for (int i = 0; i < 3; ++i) out.push_back({shops[i], float(i * 430), 370, 420, 200, 0, 0, 0, false, false, Color{}});
  out.push_back({"street/pavement", 0, 570, 1280, 60, 0, 0, 0, false, false, Color{}});
  out.push_back({"street/road", 0, 630, 1280, 90, 0, 0, 0, false, false, Color{}});
  for (int i = 0; i < 4; ++i) out.push_back(at("street/lamp", float(100 + i * 330), 330, 1.8f, 17));
}

// A person of ten parts mid-stride; `left` mirrors the picture and the swing.
void addPerson(std::vector<SpriteDraw>& out, const std::string& art, float x, bool left, int stride) {
  static std::deque<std::string> names;  // the image names outlive the draws that point at them
  auto image = [&](const char* part) {
    names.push_back(art + "/" + part);
    return names.back().c_str();
  };
  float s = left ? -1.f : 1.f, swing = float(stride % 5 - 2) * 10.f;
  float hip = 560 - 7.4f * kPixelsPerUnit;
  out.push_back(at(image("upper_arm"), x - 8, hip - 60, 1.4f, 3.2f, s * -swing, left));
  out.push_back(at(image("forearm"), x - 8, hip - 15, 1.3f, 3.4f, s * (-swing - 10), left));
  out.push_back(at(image("thigh"), x - 6, hip, 1.8f, 3.6f, s * -swing, left));
  out.push_back(at(image("shin"), x - 6, hip + 49, 1.7f, 3.8f, s * (-swing - 20), left));
  out.push_back(at(image("torso"), x - 36, hip - 86, 5, 6, 0, left));
  out.push_back(at(image("thigh"), x + 6, hip, 1.8f, 3.6f, s * swing, left));
  out.push_back(at(image("shin"), x + 6, hip + 49, 1.7f, 3.8f, s * (swing - 20), left));
  out.push_back(at(image("head"), x - 23, hip - 138, 3.2f, 3.6f, 0, left));
  out.push_back(at(image("upper_arm"), x + 8, hip - 60, 1.4f, 3.2f, s * 80, left));
  out.push_back(at(image("forearm"), x + 8 + s * 44, hip - 52, 1.3f, 3.4f, s * 90, left));
}

std::vector<SpriteDraw> lateBattle() {
  static const char* const kArt[] = {"people/man", "enemies/police_pistol", "enemies/hooligan_bat",
                                     "enemies/police_riot", "enemies/hooligan_knife", "enemies/police_swat",
                                     "enemies/hooligan_boss", "enemies/police_shotgun"};
  std::vector<SpriteDraw> sprites;
  addStreet(sprites);
  for (int i = 0; i < kPeople; ++i) addPerson(sprites, kArt[i % 8], float(40 + i * 30), i % 2 == 1, i);
  for (int i = 0; int(sprites.size()) < kSprites; ++i) {
    const char* fx = i % 4 == 0 ? "fx/muzzle_flash" : i % 4 == 1 ? "fx/hit_flash" : "fx/bullet";
    sprites.push_back(at(fx, float((i * 71) % 1240), float(380 + (i * 13) % 90), 1.2f, 0.5f));
  }
  return sprites;
}

struct Labels {
  std::array<Label, kLabels> labels;
  std::array<std::string, kLabels> texts;
  Labels() {
    for (int i = 0; i < kLabels; ++i) texts[std::size_t(i)] = (i % 2 ? "SCORE:" : "") + std::to_string(1200 + i * 35);
  }
  TextDraw draw(int i) const {
    float size = 24 + float(i % 5) * 10;
    return {&labels[std::size_t(i)], texts[std::size_t(i)], float((i % 6) * 210), float((i / 6) * 140), 200, 60,
            size, Align::Center, true, true, Color::rgb(0xffe08a), 1};
  }
};

void drawFrame(SdlRenderer& r, const std::vector<SpriteDraw>& sprites, const Labels& labels,
               const SpriteDraw* cover = nullptr) {
  r.begin(Color::rgb(0x20304a));
  for (const SpriteDraw& s : sprites) r.sprite(s);
  for (int i = 0; i < kLabels; ++i) r.text(labels.draw(i));
  if (cover) r.sprite(*cover);
  r.end();
}

void BM_DrawFrame(benchmark::State& state) {
  auto renderer = makeRenderer(state);
  if (!renderer) return;
  std::vector<SpriteDraw> sprites = lateBattle();
  Labels labels;
  for (int warm = 0; warm < 4; ++warm) drawFrame(*renderer, sprites, labels);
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

// The same frame with the intro's opaque cover over it all, slid 72 pixels right, as
// the start menu's first frame has it: leaving out what it hides (1), or drawn in full (0).
void BM_DrawCoveredFrame(benchmark::State& state) {
  auto renderer = makeRenderer(state, state.range(0) == 0);
  if (!renderer) return;
  std::vector<SpriteDraw> sprites = lateBattle();
  Labels labels;
  const SpriteDraw cover{"ui/cover", 72, 0, 1280, 720, 640, 360, 0, false, false, Color{}};
  for (int warm = 0; warm < 4; ++warm) drawFrame(*renderer, sprites, labels, &cover);
  std::uint64_t allocs = ct_bench_allocations();
  for (auto _ : state) drawFrame(*renderer, sprites, labels, &cover);
  state.counters["allocs_per_frame"] = double(ct_bench_allocations() - allocs) / double(state.iterations());
  state.counters["draw_calls"] = renderer->lastFrame().drawCalls;
  state.counters["left_out"] = renderer->lastFrame().leftOut;
  state.counters["cut"] = renderer->lastFrame().cut;
}
BENCHMARK(BM_DrawCoveredFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// The busy frame above written as a PNG file, as a headless run's --screenshot writes
// its one frame at exit.
void BM_Screenshot(benchmark::State& state) {
  auto renderer = makeRenderer(state);
  if (!renderer) return;
  std::vector<SpriteDraw> sprites = lateBattle();
  Labels labels;
  drawFrame(*renderer, sprites, labels);
  std::string path = (std::filesystem::temp_directory_path() / "crosstown_bench_shot.png").string(), error;
  for (auto _ : state) {
    if (!renderer->screenshot(path, error)) return state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
