// The renderer of a window that changes size: while it keeps changing, pictures and
// labels are drawn from what they have; once it holds, they are made anew at it, a few a
// frame; and sizes seen once do not pile up in the atlas. Needs a display (the sdl_gpu
// test runs these under an X server of its own).

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    std::uint64_t now = frame().texturesCreated;
    EXPECT_LE(now, 3u) << "frame " << i << " after the last resize";
    made += now;
  }
  EXPECT_GE(made, 5u);
  EXPECT_EQ(frame().texturesCreated, 0u);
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
