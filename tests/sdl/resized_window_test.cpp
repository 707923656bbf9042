// The renderer of a window that changes size: while it keeps changing, pictures and
// labels are drawn from what they have; once it holds, they are made anew at it, a few a
// frame, the large pictures on a thread of their own; and sizes seen once do not pile up
// in the atlas. Needs a display (the sdl_gpu test runs these under an X server of its
// own). A picture made aside is waited for (settle()) where a count depends on it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/sdl/renderer.h"
#include "platform/ui/ui.h"

namespace ct {
namespace {

class ResizedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display for a window";
    window = SDL_CreateWindow("resized", 0, 0, 640, 360, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_TRUE(window) << SDL_GetError();
    RendererSettings settings;
    settings.assetDir = CROSSTOWN_SOURCE_DIR "/tests/sdl/assets";
    std::string error;
    renderer = SdlRenderer::forWindow(window, settings, nullptr, error);
    ASSERT_TRUE(renderer) << error;
  }
  void TearDown() override {
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void resize(IVec2 size) {
    SDL_SetWindowSize(window, size.x, size.y);
    renderer->refreshOutputSize();  // as the event pump does on the window's event
    ASSERT_EQ(renderer->outputSize(), size);
  }
  // Three screen-sized layers, a small picture and a label, all in proportion to the screen.
  const SdlRenderer::FrameStats& frame() {
    const IVec2 screen = renderer->outputSize();
    const float w = float(screen.x), h = float(screen.y);
    renderer->begin({0, 0, 0, 1});
    for (const char* layer : {"layer", "box", "ui/button"}) renderer->sprite({layer, 0, 0, w, h, 0, 0, 0, false, false, {}});
    renderer->sprite({"street/lamp", w / 2, h / 2, h / 10, h / 3, 0, 0, 0, false, false, {}});
    renderer->text({&label, "SCORE 120", 0, 0, w, h / 8, h / 12, Align::Center, true, true, Color{}, 1});
    renderer->end();
    return renderer->lastFrame();
  }
  // A size of its own for every i, from 480x270 to 1600x900.
  static IVec2 sizeFor(int i) { return {480 + (i * 373) % 1121, 270 + (i * 211) % 631}; }

  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  Label label;
};

TEST_F(ResizedWindow, AWindowResizedEveryFrameIsDrawnFromWhatItHasOnTheGpu) {
  EXPECT_EQ(frame().texturesCreated, 5u);
  for (int i = 1; i <= 60; ++i) {
    resize(sizeFor(i));
    EXPECT_EQ(frame().texturesCreated, 0u) << "resized to " << sizeFor(i).x << "x" << sizeFor(i).y;
  }
  // Held: made anew at the size it holds, a few a frame (the layers are large), then steady.
  resize({1600, 900});
  std::uint64_t made = 0;
  for (int i = 0; i < 20; ++i) {
    renderer->settle();
    std::uint64_t now = frame().texturesCreated;
    EXPECT_LE(now, 3u) << "frame " << i << " after the last resize";
    made += now;
  }
  EXPECT_GE(made, 5u);
  renderer->settle();
  EXPECT_EQ(frame().texturesCreated, 0u);
}

// A screen-sized picture takes SDL_image longer to rasterise than a frame lasts: the
// frame that first asks for its new size draws it from the raster it has, and the first
// frame after its thread is done places it.
TEST_F(ResizedWindow, ALargePictureIsMadeAsideAndPlacedOnceDoneOnTheGpu) {
  auto layer = [&] {
    const IVec2 screen = renderer->outputSize();
    renderer->begin({0, 0, 0, 1});
    renderer->sprite({"layer", 0, 0, float(screen.x), float(screen.y), 0, 0, 0, false, false, {}});
    renderer->end();
    return renderer->lastFrame().texturesCreated;
  };
  EXPECT_EQ(layer(), 1u);  // its first size, at once
  resize({1600, 900});
  // The frame after the resize is the first at the new size; the last of kSettleFrames asks for it.
  for (std::uint64_t i = 1; i < SdlRenderer::kSettleFrames; ++i) EXPECT_EQ(layer(), 0u) << "held, frame " << i;
  EXPECT_EQ(layer(), 0u);  // asked for at last: made aside
  renderer->settle();
  EXPECT_EQ(layer(), 1u);
  renderer->settle();
  EXPECT_EQ(layer(), 0u);
}

// Once a screen holds its new size, its labels are rendered at it over a few frames.
TEST_F(ResizedWindow, ManyLabelsAreRenderedAnewAFewAFrameOnTheGpu) {
  constexpr int kLabels = 30;
  std::array<Label, kLabels> labels;
  auto texts = [&] {
    const float h = float(renderer->outputSize().y);
    renderer->begin({0, 0, 0, 1});
    for (int i = 0; i < kLabels; ++i) {
      renderer->text({&labels[std::size_t(i)], "ROW " + std::to_string(i), 0, float(i) * h / 32, h, h / 32, h / 40,
                      Align::Left, true, true, Color{}, 1});
    }
    renderer->end();
    return renderer->lastFrame().texturesCreated;
  };
  EXPECT_EQ(texts(), std::uint64_t(kLabels));  // new texts, at once
  resize({1600, 900});
  for (std::uint64_t i = 1; i < SdlRenderer::kSettleFrames; ++i) EXPECT_EQ(texts(), 0u) << "held, frame " << i;
  std::uint64_t rendered = 0;
  int frames = 0;
  for (; rendered < std::uint64_t(kLabels) && frames < 10; ++frames) {
    const std::uint64_t now = texts();
    EXPECT_LE(now, std::uint64_t(kLabels) / 2) << "frame " << frames << " after the size held";
    rendered += now;
  }
  EXPECT_EQ(rendered, std::uint64_t(kLabels));
  EXPECT_EQ(texts(), 0u);
}

TEST_F(ResizedWindow, SizesHeldInTurnDoNotPileUpInTheAtlasOnTheGpu) {
  frame();
  int most = 0;
  for (int i = 1; i <= 20; ++i) {
    resize(sizeFor(i));
    for (int held = 0; held < 16; ++held) most = std::max(most, frame().pages);
  }
  // The pages of the sizes drawn now and of a few left idle, not of every size seen.
  EXPECT_LE(most, 10);
}

}  // namespace
}  // namespace ct
