// The offscreen renderer draws what it is given, and its screenshot is that frame.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/renderer.h"
#include "tests/sdl/png_reader.h"

namespace ct {
namespace {

const std::string kAssets = CROSSTOWN_SOURCE_DIR "/tests/sdl/assets";

class OffscreenRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    RendererSettings settings;
    settings.assetDir = kAssets;
    std::string error;
    renderer = SdlRenderer::offscreen({320, 180}, settings, nullptr, error);
    ASSERT_TRUE(renderer) << error;
  }
  std::string shot(const char* name) {
    std::string path = ::testing::TempDir() + name;
    std::string error;
    EXPECT_TRUE(renderer->screenshot(path, error)) << error;
    return path;
  }
  static SpriteDraw sprite(std::string_view image, float x, float y, float w, float h, Color c = {}) {
    return {image, x, y, w, h, w / 2, h / 2, 0, false, false, c};
  }

  std::unique_ptr<SdlRenderer> renderer;
  const Color background = Color::rgb(0x102040);
};

TEST_F(OffscreenRenderer, ScreenshotShowsPicturesRectanglesAndPlaceholders) {
  renderer->begin(background);
  renderer->sprite(sprite("box", 10, 10, 40, 40));
  renderer->sprite(sprite("box", 60, 10, 40, 40, Color{0, 1, 0, 1}));  // tinted: green
  renderer->sprite(sprite("", 110, 10, 40, 40, Color{1, 1, 1, 0.5f}));  // half-transparent white
  renderer->sprite(sprite("no/such/picture", 160, 10, 40, 40));
  renderer->sprite(sprite("box", 10, 100, 40, 40, Color{1, 1, 1, 0.5f}));  // an opaque picture, faded
  SpriteDraw diamond = sprite("box", 100, 100, 40, 40);
  diamond.angle = 45;  // an opaque picture turned: its corners' surroundings stay as they were
  renderer->sprite(diamond);
  SpriteDraw turned = sprite("", 240, 60, 40, 10, Color{1, 1, 0, 1});
  turned.angle = 90;  // a horizontal bar turned upright about its centre
  renderer->sprite(turned);
  renderer->end();
  // Batches in order: the opaque boxes copied, the rectangles, the faded box blended,
  // the turned box copied, the bar.
  EXPECT_EQ(renderer->lastFrame().drawCalls, 5);

  Png png(shot("shapes.png"));
  ASSERT_TRUE(png.loaded()) << IMG_GetError();
  EXPECT_EQ(png.w(), 320);
  EXPECT_EQ(png.h(), 180);
  struct Case {
    const char* what;
    int x, y;
    Rgb expected;
  };
  const Case cases[] = {
      {"background", 5, 170, {0x10, 0x20, 0x40}},
      {"picture", 30, 30, {255, 255, 255}},
      {"tinted picture", 80, 30, {0, 255, 0}},
      {"blended rectangle", 130, 30, {(255 + 0x10) / 2, (255 + 0x20) / 2, (255 + 0x40) / 2}},
      {"placeholder, blended", 180, 30, {(4 * 255 + 0x10) / 5, 0x20 / 5, (4 * 204 + 0x40) / 5}},
      {"faded opaque picture", 30, 120, {(255 + 0x10) / 2, (255 + 0x20) / 2, (255 + 0x40) / 2}},
      {"turned picture, centre", 120, 120, {255, 255, 255}},
      {"turned picture, beside a corner", 102, 102, {0x10, 0x20, 0x40}},
      {"turned bar, inside", 260, 50, {255, 255, 0}},
      {"turned bar, where it lay", 244, 65, {0x10, 0x20, 0x40}},
  };
  for (const Case& c : cases) {
    Rgb p = png.at(c.x, c.y);
    EXPECT_NEAR(p.r, c.expected.r, 40) << c.what;
    EXPECT_NEAR(p.g, c.expected.g, 40) << c.what;
    EXPECT_NEAR(p.b, c.expected.b, 40) << c.what;
  }
}

TEST_F(OffscreenRenderer, MirroredPictureIsFlipped) {
  // The lamp's head is at its top: flipped vertically, it is at the bottom.
  SpriteDraw lamp = sprite("street/lamp", 100, 10, 40, 160);
  renderer->begin(background);
  renderer->sprite(lamp);
  lamp.x = 200;
  lamp.flipY = true;
  renderer->sprite(lamp);
  renderer->end();
  Png png(shot("mirror.png"));
  ASSERT_TRUE(png.loaded());
  Rgb upright = png.at(120, 10 + 26), flipped = png.at(220, 10 + 160 - 26);
  EXPECT_GT(upright.r, 200);
  EXPECT_GT(flipped.r, 200);
  EXPECT_LT(png.at(220, 10 + 26).r, 120);  // the flipped lamp's top is its dark base
}

TEST_F(OffscreenRenderer, LabelIsDrawnWithOutlineAndAlignment) {
  Label label;
  TextDraw text{&label, "HIT", 20, 60, 280, 60, 48, Align::Left, true, true, Color{1, 1, 1, 1}, 1};
  renderer->begin(Color{0.5f, 0.5f, 0.5f, 1});
  renderer->text(text);
  renderer->end();
  Png png(shot("label.png"));
  ASSERT_TRUE(png.loaded());
  int white = 0, dark = 0, rightHalf = 0;
  for (int y = 60; y < 120; ++y) {
    for (int x = 20; x < 300; ++x) {
      Rgb p = png.at(x, y);
      if (p.r > 240 && p.g > 240) ++white, rightHalf += x > 160;
      if (p.r < 40 && p.g < 40) ++dark;
    }
  }
  EXPECT_GT(white, 200);
  EXPECT_GT(dark, 100);        // the outline
  EXPECT_EQ(rightHalf, 0);     // left-aligned: "HIT" at 48 px stays in the left half
}

TEST_F(OffscreenRenderer, SteadyFrameMakesNoTextures) {
  Label score, coins;
  auto frame = [&](Color scoreColor, std::string_view coinText) {
    renderer->begin(background);
    for (int i = 0; i < 50; ++i) {
      SpriteDraw d = sprite(i % 2 ? "street/walker" : "street/lamp", float(i * 6), 20, 30, 90);
      d.flipX = i % 3 == 0;
      d.angle = float(i % 4) * 10;
      renderer->sprite(d);
    }
    renderer->text({&score, "1200", 0, 0, 160, 40, 32, Align::Center, true, true, scoreColor, 1});
    renderer->text({&coins, coinText, 160, 0, 160, 40, 32, Align::Right, true, true, Color{}, 1});
    renderer->end();
    return renderer->lastFrame();
  };
  EXPECT_EQ(frame(Color{}, "35").texturesCreated, 4u);  // two pictures, two labels
  // Sizes drawn frame after frame get rasters of their own size, once.
  for (int i = 1; i < SpriteCache::kSteadyFrames; ++i) frame(Color{}, "35");
  SdlRenderer::FrameStats steady = frame(Color{}, "35");
  EXPECT_EQ(steady.texturesCreated, 0u);
  EXPECT_EQ(steady.drawCalls, 1);  // pictures and labels share a page of the atlas
  EXPECT_EQ(frame(Color{1, 0, 0, 1}, "35").texturesCreated, 0u);  // a colour is a tint
  EXPECT_EQ(frame(Color{1, 0, 0, 1}, "40").texturesCreated, 1u);  // new text, new texture
}

TEST_F(OffscreenRenderer, PictureIsRasterisedAgainOnlyForANewSize) {
  auto frame = [&](float side) {
    renderer->begin(background);
    renderer->sprite(sprite("ui/button", 10, 10, side, side));
    renderer->end();
    return renderer->lastFrame().texturesCreated;
  };
  EXPECT_EQ(frame(94), 1u);
  EXPECT_EQ(frame(95), 0u);   // within a step: the same texture
  EXPECT_EQ(frame(160), 1u);  // much larger: sharp again
  EXPECT_EQ(frame(94), 0u);   // both sizes kept
}

TEST_F(OffscreenRenderer, GrowingPictureNeedsAFewRastersNotOnePerFrame) {
  std::uint64_t made = 0;
  for (int side = 100; side < 140; ++side) {
    renderer->begin(background);
    renderer->sprite(sprite("ui/button", 10, 10, float(side), float(side)));
    renderer->end();
    made += renderer->lastFrame().texturesCreated;
  }
  EXPECT_LE(made, 10u);  // 1.4 times larger: 8 steps of 1/16 octave, and the first
}

TEST_F(OffscreenRenderer, LabelInAScalingAnimationIsRemadeOnlyWhenItsSizeHolds) {
  Label label;
  auto frame = [&](float size) {
    renderer->begin(background);
    renderer->text({&label, "GAME OVER", 0, 0, 320, 180, size, Align::Center, true, true, Color{}, 1});
    renderer->end();
    return renderer->lastFrame().texturesCreated;
  };
  std::uint64_t made = 0;
  for (int size = 40; size <= 60; ++size) made += frame(float(size));
  EXPECT_LE(made, 4u);  // 1.5 times larger: a new texture every fifth or so
  std::uint64_t held = 0;
  for (int i = 0; i < 3; ++i) held += frame(60);
  EXPECT_EQ(held, 1u);  // sharp at its final size
  EXPECT_EQ(frame(60), 0u);
}

TEST(OffscreenRendererSetup, ScreenshotToAnUnwritablePlaceFails) {
  std::string error;
  auto renderer = SdlRenderer::offscreen({64, 64}, {}, nullptr, error);
  ASSERT_TRUE(renderer) << error;
  renderer->begin(Color{});
  renderer->end();
  EXPECT_FALSE(renderer->screenshot("/no/such/folder/shot.png", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ct
