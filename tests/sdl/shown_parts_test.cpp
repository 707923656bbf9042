// What a first frame shows of its pictures: off the screen or under a later opaque
// picture nothing, cut by a cover across a layer a strip, and all of a turned one.

#include "platform/sdl/shown_parts.h"

#include <gtest/gtest.h>

namespace ct {
namespace {

constexpr IVec2 kScreen{640, 360};

struct Case {
  const char* what;
  std::vector<ShownDraw> draws;  // raster 0 is a 640x360 layer, raster 1 a 320x180 one
  PixelRect layer;               // expected of raster 0
};

TEST(ShownParts, OfEachRasterWhatTheDrawsShow) {
  const ShownDraw layer{0, 0, 640, 360, 0};
  const ShownDraw coverRight{100, 0, 540, 360, 1, false, false, false, true};
  const std::vector<Case> cases = {
      {"drawn whole on the screen", {layer}, {0, 0, 640, 360}},
      {"off the screen to the right", {{700, 0, 640, 360, 0}}, {}},
      {"half off the left edge", {{-320, 0, 640, 360, 0}}, {318, 0, 322, 360}},
      {"a cover over the right of it, spanning its height", {layer, coverRight}, {0, 0, 103, 360}},
      {"a cover over its bottom, spanning its width",
       {layer, {0, 200, 640, 160, 1, false, false, false, true}}, {0, 0, 640, 203}},
      {"the cover drawn before it", {coverRight, layer}, {0, 0, 640, 360}},
      {"a see-through picture over it", {layer, {100, 0, 540, 360, 1}}, {0, 0, 640, 360}},
      {"a cover that spans it in neither way", {layer, {100, 100, 300, 100, 1, false, false, false, true}},
       {0, 0, 640, 360}},
      {"all of it under a cover", {layer, {0, 0, 640, 360, 1, false, false, false, true}}, {}},
      {"mirrored, the strip at its other end", {{0, 0, 640, 360, 0, false, true}, coverRight}, {537, 0, 103, 360}},
      {"turned, off the screen", {{900, 0, 640, 360, 0, true}}, {0, 0, 640, 360}},
      {"drawn twice, one showing its left and one its right",
       {{-600, 0, 640, 360, 0}, {600, 0, 640, 360, 0}}, {0, 0, 640, 360}},
  };
  for (const Case& c : cases) {
    const std::vector<PixelRect> parts = shownParts(c.draws, {{640, 360}, {320, 180}}, kScreen);
    EXPECT_EQ(parts[0], c.layer) << c.what << ": " << parts[0].x << "," << parts[0].y << " " << parts[0].w << "x"
                                 << parts[0].h;
  }
}

// A raster drawn larger than it is (art of other proportions) is cut in its own pixels.
TEST(ShownParts, AStretchedRasterIsCutInItsOwnPixels) {
  const std::vector<ShownDraw> draws = {{0, 0, 640, 360, 1}, {200, 0, 440, 360, 0, false, false, false, true}};
  const std::vector<PixelRect> parts = shownParts(draws, {{640, 360}, {320, 180}}, kScreen);
  EXPECT_EQ(parts[1], (PixelRect{0, 0, 103, 180}));  // 200 + 2 screen pixels are 101 texels, and 2 more
  EXPECT_EQ(parts[0], (PixelRect{0, 0, 640, 360}));
}

}  // namespace
}  // namespace ct
