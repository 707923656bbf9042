// The offscreen renderer draws what it is given, and its screenshot is that frame.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/renderer.h"
#include "platform/sdl/svg_rasters.h"
#include "tests/sdl/screenshot_bytes.h"
#include "tests/temp_folder.h"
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
    std::string path = folder / name;
    std::string error;
    EXPECT_TRUE(renderer->screenshot(path, error)) << error;
    return path;
  }
  static SpriteDraw sprite(std::string_view image, float x, float y, float w, float h, Color c = {}) {
    return {image, x, y, w, h, w / 2, h / 2, 0, false, false, c};
  }

  test::TempFolder folder;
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
  // Two batches: the boxes, which overlap no rectangle, and the rectangles (the
  // placeholder and the bar among them).
  EXPECT_EQ(renderer->lastFrame().drawCalls, 2);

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

// A picture drawn the way SDL draws one texture of its own per picture: rasterised to
// fill the size asked, copied where it lands on whole pixels, stretched and mirrored by SDL.
void drawAlone(SDL_Renderer* r, const SpriteDraw& d) {
  std::ifstream file(kAssets + "/" + std::string(d.image) + ".svg", std::ios::binary);
  const std::string svg{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  SDL_Surface* argb = rasteriseSvg(svg, int(std::lround(d.w)), int(std::lround(d.h)), nullptr);
  bool opaque = true;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      opaque &= (static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24) == 0xff;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, argb);
  Uint8 a = Uint8(d.color.a * 255 + 0.5f);
  SDL_SetTextureColorMod(t, Uint8(d.color.r * 255 + 0.5f), Uint8(d.color.g * 255 + 0.5f), Uint8(d.color.b * 255 + 0.5f));
  SDL_SetTextureAlphaMod(t, a);
  SDL_SetTextureBlendMode(t, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_FRect dst{d.x, d.y, d.w, d.h};
  if (std::abs(float(argb->w) - d.w) <= 1.5f && std::abs(float(argb->h) - d.h) <= 1.5f)
    dst = {std::floor(d.x + (d.w - float(argb->w)) / 2 + 0.5f), std::floor(d.y + (d.h - float(argb->h)) / 2 + 0.5f),
           float(argb->w), float(argb->h)};
  int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_FPoint centre{d.pivotX, d.pivotY};
  SDL_RenderCopyExF(r, t, nullptr, &dst, d.angle, &centre, SDL_RendererFlip(flip));
  SDL_RenderFlush(r);
  SDL_DestroyTexture(t);
  SDL_FreeSurface(argb);
}

// The frame of the draws, each picture drawn alone on the test's background.
SDL_Surface* drawnAlone(const std::vector<SpriteDraw>& draws) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* alone = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  if (!alone) {
    if (frame) SDL_FreeSurface(frame);
    return nullptr;
  }
  SDL_SetRenderDrawColor(alone, 0x10, 0x20, 0x40, 255);
  SDL_RenderClear(alone);
  for (const SpriteDraw& d : draws) drawAlone(alone, d);
  SDL_DestroyRenderer(alone);
  return frame;
}

TEST_F(OffscreenRenderer, PicturesLookAsWhenEachWasATextureOfItsOwn) {
  std::vector<SpriteDraw> draws = {
      sprite("box", 10.4f, 10.6f, 40, 40),                              // opaque, on whole pixels
      sprite("box", 60, 10, 40.4f, 39.5f, Color{0, 1, 0, 0.5f}),        // tinted and faded
      sprite("street/lamp", 110.5f, 5, 30, 120),                        // stretched: other proportions
      sprite("street/lamp", 150, 5.3f, 30, 120, Color{1, 0.5f, 0.5f, 1}),
      sprite("box", 190.7f, 20.2f, 90.4f, 30.8f),                       // an opaque picture stretched
      sprite("street/walker", 250.2f, 40, 25, 75, Color{1, 1, 1, 0.7f}),
      sprite("street/walker", 280, 60.5f, 30, 90),
  };
  draws[3].flipX = true;
  draws[6].flipX = draws[6].flipY = true;

  SDL_Surface* expected = drawnAlone(draws);
  ASSERT_TRUE(expected) << SDL_GetError();

  // The first frame, and a later one with the stretched pictures' copies made: each to
  // within two levels a channel, which is how far SDL's own blending and stretching round
  // apart from one release to another.
  for (int frame = 1; frame <= 2 * SpriteCache::kSteadyFrames; ++frame) {
    renderer->begin(background);
    for (const SpriteDraw& d : draws) renderer->sprite(d);
    renderer->end();
    if (frame != 1 && frame != 2 * SpriteCache::kSteadyFrames) continue;
    Png png(shot("alone.png"));
    ASSERT_TRUE(png.loaded());
    int differ = 0, largest = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        Uint32 p = static_cast<Uint32*>(expected->pixels)[y * expected->pitch / 4 + x];
        Rgb q = png.at(x, y);
        int most = std::max({std::abs(int(p >> 16 & 0xff) - q.r), std::abs(int(p >> 8 & 0xff) - q.g),
                             std::abs(int(p & 0xff) - q.b)});
        differ += most > 2;
        largest = std::max(largest, most);
      }
    EXPECT_EQ(differ, 0) << "in frame " << frame << ", by up to " << largest;
  }
  SDL_FreeSurface(expected);
}

TEST_F(OffscreenRenderer, BatchesKeepTheOrderGiven) {
  // A picture, a label over it, a red rectangle over the label's left half, then the
  // label's right half hidden by the picture drawn again: the label and the rectangle
  // each break a batch, and the second picture, which overlaps neither once the label
  // is cut to its left half, joins the first one's.
  Label label;
  renderer->begin(background);
  renderer->sprite(sprite("box", 20, 40, 280, 100));
  renderer->text({&label, "HIT HIT", 20, 40, 280, 100, 60, Align::Center, true, true, Color{0, 0, 1, 1}, 1});
  renderer->sprite(sprite("", 20, 40, 140, 100, Color{1, 0, 0, 1}));
  renderer->sprite(sprite("box", 160, 40, 140, 100));
  renderer->end();
  EXPECT_EQ(renderer->lastFrame().drawCalls, 3);
  Png png(shot("order.png"));
  ASSERT_TRUE(png.loaded());
  int notRed = 0, notWhite = 0;
  for (int y = 45; y < 135; ++y)
    for (int x = 25; x < 295; ++x) {
      Rgb p = png.at(x, y);
      if (x < 160) notRed += !(p.r == 255 && p.g == 0 && p.b == 0);
      if (x > 165) notWhite += !(p.r == 255 && p.g == 255 && p.b == 255);
    }
  EXPECT_EQ(notRed, 0);
  EXPECT_EQ(notWhite, 0);
}

// Pictures and rectangles in turn, as a menu draws buttons and their labels: a quad
// that shares no pixel with what came between joins its page's batch, so a rectangle
// over its picture stays over it; one that does waits for a batch of its own.
TEST_F(OffscreenRenderer, QuadsOfTwoPagesInTurnAreTwoBatchesUnlessTheyOverlap) {
  struct Case {
    const char* what;
    float rectangleWidth;  // a rectangle wider than 55 reaches under the next box
    int drawCalls;
  };
  const Case cases[] = {
      {"each rectangle over its box", 40, 2},
      {"each rectangle under the next box too", 80, 8},
  };
  for (const Case& c : cases) {
    renderer->begin(background);
    for (int i = 0; i < 4; ++i) {
      renderer->sprite(sprite("box", 10.f + 75.f * float(i), 20, 40, 40));
      renderer->sprite(sprite("", 30.f + 75.f * float(i), 40, c.rectangleWidth, 40, Color{1, 0, 0, 1}));
    }
    renderer->end();
    EXPECT_EQ(renderer->lastFrame().drawCalls, c.drawCalls) << c.what;
    Png png(shot("turns.png"));
    ASSERT_TRUE(png.loaded());
    for (int i = 0; i < 4; ++i) {
      const int x = 75 * i;
      const Rgb box = png.at(x + 15, 25), rectangle = png.at(x + 40, 50), under = png.at(x + 20, 50);
      EXPECT_TRUE(box.r == 255 && box.g == 255 && box.b == 255) << c.what << ", box " << i;
      EXPECT_TRUE(rectangle.r == 255 && rectangle.g == 0 && rectangle.b == 0) << c.what << ", rectangle " << i;
      // Where the last rectangle reached under this box, the box shows.
      if (i > 0 && c.rectangleWidth > 55) {
        EXPECT_EQ(under.g, 255) << c.what << ", box " << i;
      }
    }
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

// A stretched picture held at one size gets a copy of that size; held at another, it is
// drawn at the new size from the first frame on, never from the old copy.
TEST_F(OffscreenRenderer, AStretchedPictureHeldAtANewSizeIsDrawnAtIt) {
  auto frame = [&](float w) {
    renderer->begin(background);
    renderer->sprite(sprite("box", 10, 0, w, 180));  // square art, drawn taller than wide
    renderer->end();
  };
  for (int i = 0; i < 4; ++i) frame(100);
  for (int i = 0; i < 5; ++i) {
    frame(160);
    Png png(shot("restretched.png"));
    ASSERT_TRUE(png.loaded());
    EXPECT_EQ(png.at(150, 90).r, 255) << "frame " << i << " at the new size";
    EXPECT_EQ(png.at(175, 90).r, 0x10) << "frame " << i << " at the new size";
  }
}

// A street of tiles side by side, the camera a fraction of a pixel further each frame,
// over a magenta backdrop and beside a magenta picture in the atlas: no magenta shows
// between or through the tiles. The tile's art is not of its sprite's proportions, so
// rasterised as SDL_image would size it on its own its last column is see-through.
TEST_F(OffscreenRenderer, TilesSideBySideShowNoSeamAsTheCameraMoves) {
  const Color magenta = Color::rgb(0xff00ff);
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE("the camera " + std::to_string(step) + " quarter pixels along");
    const float camera = -0.25f * float(step);
    renderer->begin(magenta);
    renderer->sprite(sprite("magenta", 0, 150, 16, 16));
    for (int i = 0; i < 5; ++i) renderer->sprite(sprite("tile", camera + 73.f * float(i), 50.5f, 73, 29));
    renderer->end();
    Png png(shot("tiles.png"));
    ASSERT_TRUE(png.loaded());
    int seams = 0, first = -1;
    for (int y = 52; y < 78; ++y)
      for (int x = 0; x < 320; ++x) {
        const Rgb p = png.at(x, y);
        if (p.r < p.g + 40) continue;
        ++seams;
        if (first < 0) first = x;
      }
    EXPECT_EQ(seams, 0) << "magenta first at x " << first;
  }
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

// Many small pictures at a new size at once (a screen's limbs and icons) are rasterised
// a few a frame, each drawn from the raster it has until its turn.
TEST_F(OffscreenRenderer, ManyPicturesAtNewSizesAreRasterisedAFewAFrame) {
  constexpr float kSides[] = {20, 32, 51, 82, 131, 210};  // too far apart to serve each other
  auto frame = [&](float scale) {
    renderer->begin(background);
    for (const char* image : {"box", "layer", "ui/button", "street/lamp", "street/walker"}) {
      for (float side : kSides) renderer->sprite(sprite(image, 0, 0, side * scale, side * scale));
    }
    renderer->end();
    return renderer->lastFrame().texturesCreated;
  };
  for (float scale : {1.f, 1.3f}) {
    std::uint64_t made = 0;
    for (int i = 0; i < 16; ++i) {
      const std::uint64_t now = frame(scale);
      // A picture's first size is rasterised at once: one of each more in the first frame.
      EXPECT_LE(now, std::uint64_t(SpriteCache::kRastersAFrame) + 5) << "frame " << i << " at scale " << scale;
      if (i > 0) {
        EXPECT_LE(now, std::uint64_t(SpriteCache::kRastersAFrame)) << "frame " << i << " at scale " << scale;
      }
      made += now;
    }
    // 30 rasters: a picture fills the size asked, whatever its art's proportions, so none
    // needs a stretched copy.
    EXPECT_EQ(made, 30u) << "at scale " << scale;
  }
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

// The same frames drawn by two renderers, one leaving out what later opaque pictures hide
// and one drawing everything in full: their screenshots must be alike to the byte.
class HiddenParts : public ::testing::Test {
 protected:
  void SetUp() override {
    for (bool full : {false, true}) {
      RendererSettings settings;
      settings.assetDir = kAssets;
      settings.drawHidden = full;
      std::string error;
      (full ? this->full : culled) = SdlRenderer::offscreen({320, 180}, settings, nullptr, error);
      ASSERT_TRUE(full ? this->full : culled) << error;
    }
  }
  // Draws the frame with both; true when they look alike.
  bool drawBoth(const std::vector<SpriteDraw>& draws) {
    for (SdlRenderer* r : {culled.get(), full.get()}) {
      r->begin(Color::rgb(0x102040));
      for (const SpriteDraw& d : draws) r->sprite(d);
      r->text({&label, "HIT 35", 10, 130, 300, 40, 28, Align::Left, true, true, Color{1, 1, 0.4f, 1}, 1});
      r->end();
    }
    return screenshotBytes(*culled, "culled.png") == screenshotBytes(*full, "full.png");
  }
  static SpriteDraw at(std::string_view image, float x, float y, float w, float h, Color c = {}) {
    return {image, x, y, w, h, w / 2, h / 2, 0, false, false, c};
  }
  // A street of every kind of quad: opaque layers at their own size, on and off the
  // screen's edge, one mirrored, a small one; see-through ones at their own size, one
  // mirrored; a stretched one, a tinted one, a turned one, a faded rectangle (and a label).
  static std::vector<SpriteDraw> street() {
    std::vector<SpriteDraw> s = {
        at("layer", -13, 7, 320, 180),           at("layer", 150, 20, 160, 90),
        at("street/lamp", 20, 10, 20, 80),       at("street/lamp", 100, 10, 20, 80),
        at("layer", 10, 140, 200, 40),           at("layer", 170, 85, 160, 90, Color{1, 0.6f, 0.6f, 1}),
        at("street/walker", 200, 60, 30, 75),    at("box", 130, 40, 40, 40),
        at("", 5, 5, 300, 30, Color{0, 0, 0, 0.4f}),
    };
    s[1].flipX = true;
    s[3].flipX = s[3].flipY = true;
    s[6].angle = 25;
    return s;
  }

  std::unique_ptr<SdlRenderer> culled, full;
  Label label;
};

TEST_F(HiddenParts, FramesLookAsDrawnInFullWhateverTheCover) {
  auto faded = at("layer", 0, 0, 320, 180, Color{1, 1, 1, 0.99f});
  auto turned = at("layer", 0, 0, 320, 180);
  turned.angle = 2;
  struct Case {
    const char* what;
    std::vector<SpriteDraw> covers;
    bool before;     // drawn before the street instead of after it
    bool leavesOut;  // some quad is not drawn
    bool cuts;       // some quad is drawn in part
  };
  const Case cases[] = {
      {"the whole screen", {at("layer", 0, 0, 320, 180)}, false, true, false},
      {"slid 72 pixels right", {at("layer", 72, 0, 320, 180)}, false, true, true},
      {"slid off to the left", {at("layer", -250, 0, 320, 180)}, false, true, true},
      {"slid down", {at("layer", 0, 50, 320, 180)}, false, true, true},
      {"slid up, mirrored", {at("layer", 0, -120, 320, 180)}, false, true, true},
      {"stretched, across the middle", {at("box", 110, 0, 100, 180)}, false, true, true},
      {"two halves", {at("layer", 0, -90, 320, 180), at("layer", 0, 90, 320, 180)}, false, true, false},
      {"see-through", {faded}, false, false, false},
      {"turned", {turned}, false, false, false},
      {"drawn before", {at("layer", 0, 0, 320, 180)}, true, false, false},
  };
  for (const Case& c : cases) {
    std::vector<SpriteDraw> draws = street();
    draws.insert(c.before ? draws.begin() : draws.end(), c.covers.begin(), c.covers.end());
    if (std::string_view(c.what).find("mirrored") != std::string_view::npos) draws.back().flipX = true;
    // The first frame, and later ones, with stretched pictures drawn from copies made
    // once they held. A frame that makes a picture draws
    // what came before it first (the picture may take a place given back), so what it
    // hides is counted in steady frames.
    for (int frame = 1; frame <= 2 * SpriteCache::kSteadyFrames; ++frame) {
      EXPECT_TRUE(drawBoth(draws)) << c.what << ", frame " << frame;
      const SdlRenderer::FrameStats& was = full->lastFrame();
      const SdlRenderer::FrameStats& is = culled->lastFrame();
      EXPECT_LE(is.drawCalls, was.drawCalls) << c.what;
      EXPECT_EQ(was.leftOut + was.cut, 0);
      if (frame < 2 * SpriteCache::kSteadyFrames && is.texturesCreated > 0) continue;
      EXPECT_EQ(is.texturesCreated, 0u) << c.what;
      EXPECT_EQ(is.leftOut > 0, c.leavesOut) << c.what << ": " << is.leftOut;
      EXPECT_EQ(is.cut > 0, c.cuts) << c.what << ": " << is.cut;
    }
  }
  // Under a whole-screen cover, or two that meet, none of the street is drawn: one draw
  // call for the cover and the label over it, which share a page.
  for (const Case* c : {&cases[0], &cases[6]}) {
    std::vector<SpriteDraw> covered = street();
    covered.insert(covered.end(), c->covers.begin(), c->covers.end());
    drawBoth(covered);
    drawBoth(covered);
    EXPECT_EQ(culled->lastFrame().texturesCreated, 0u);
    EXPECT_EQ(culled->lastFrame().leftOut, int(street().size())) << c->what;
    EXPECT_EQ(culled->lastFrame().drawCalls, 1) << c->what;
  }
}

// A dimmed screen under a cover slid aside is blended only over the strip the cover
// leaves: the frame is as the whole one, and the blend is a strip's.
TEST_F(HiddenParts, ASolidUnderACoverIsBlendedWhereItShows) {
  const std::vector<SpriteDraw> draws = {at("layer", 0, 0, 320, 180), at("", 0, 0, 320, 180, Color{0.1f, 0, 0.2f, 0.25f}),
                                         at("layer", 72, 0, 320, 180)};
  for (int frame = 1; frame <= 2 * SpriteCache::kSteadyFrames; ++frame) EXPECT_TRUE(drawBoth(draws)) << frame;
  EXPECT_EQ(culled->lastFrame().cut, 2);  // the layer beneath, and the solid
  EXPECT_EQ(culled->lastFrame().leftOut, 0);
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
