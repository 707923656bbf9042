// Pictures rasterised side by side are the pictures SDL_image rasterises one at a time,
// byte for byte, whatever the number of threads: the street's large layers, the cover
// (opaque) and small icons (see-through), each with its opacity said right.

#include <SDL.h>
#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/raster_store.h"
#include "platform/sdl/svg_rasters.h"

namespace ct {
namespace {

std::string readAsset(const std::string& name) {
  std::ifstream in(CROSSTOWN_SOURCE_DIR "/assets/" + name + ".svg", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rows that differ, as "first row (count)", or empty.
std::string differingRows(const SDL_Surface* a, const SDL_Surface* b) {
  int first = -1, count = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const Uint8*>(a->pixels) + std::ptrdiff_t(y) * a->pitch;
    const auto* rb = static_cast<const Uint8*>(b->pixels) + std::ptrdiff_t(y) * b->pitch;
    if (std::memcmp(ra, rb, std::size_t(a->w) * 4) == 0) continue;
    if (first < 0) first = y;
    ++count;
  }
  return first < 0 ? "" : "row " + std::to_string(first) + " (" + std::to_string(count) + " rows)";
}

TEST(SvgRasters, SideBySideTheyAreThePicturesRasterisedOneAtATime) {
  struct Case {
    const char* asset;
    int w, h;
  };
  // Sizes a 1280x720 window asks for; the sky keeps its proportions (1433x806).
  const Case cases[] = {{"ui/cover", 1280, 720},           {"street/skyline", 2880, 576},
                        {"street/buildings_a", 1382, 576}, {"street/sky", 2016, 806},
                        {"street/lamp_glow", 202, 202},    {"ui/icon_coin", 93, 93},
                        {"ui/icon_shop", 84, 84},          {"street/moon", 58, 58}};
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(readAsset(c.asset));
  for (std::size_t threads : {std::size_t(1), std::size_t(3), std::size_t(16)}) {
    std::vector<SvgRaster> rasters;
    for (std::size_t i = 0; i < std::size(cases); ++i) rasters.push_back({&texts[i], cases[i].w, cases[i].h});
    rasteriseSideBySide(rasters, threads, nullptr);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(std::string(cases[i].asset) + " on " + std::to_string(threads) + " threads");
      SDL_Surface* alone = rasteriseSvg(texts[i], cases[i].w, cases[i].h, nullptr);
      ASSERT_TRUE(alone);
      ASSERT_TRUE(rasters[i].surface);
      ASSERT_EQ(rasters[i].surface->w, alone->w);
      ASSERT_EQ(rasters[i].surface->h, alone->h);
      EXPECT_EQ(differingRows(rasters[i].surface, alone), "");
      EXPECT_EQ(rasters[i].opaque,
                allOpaque(static_cast<const std::uint32_t*>(alone->pixels), alone->pitch / 4, alone->w, alone->h));
      SDL_FreeSurface(alone);
      SDL_FreeSurface(rasters[i].surface);
    }
  }
}

TEST(SvgRasters, TheCoverIsOpaqueAndAnIconIsNot) {
  const std::string cover = readAsset("ui/cover"), icon = readAsset("ui/icon_coin");
  std::vector<SvgRaster> rasters{{&cover, 320, 180}, {&icon, 64, 64}};
  rasteriseSideBySide(rasters, 2, nullptr);
  ASSERT_TRUE(rasters[0].surface && rasters[1].surface);
  EXPECT_TRUE(rasters[0].opaque);
  EXPECT_FALSE(rasters[1].opaque);
  for (SvgRaster& r : rasters) SDL_FreeSurface(r.surface);
}

TEST(SvgRasters, TextThatIsNoPictureGivesNoRaster) {
  const std::string texts[] = {"", "not a picture", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>"};
  std::vector<SvgRaster> rasters;
  for (const std::string& t : texts) rasters.push_back({&t, 64, 64});
#ifdef __SANITIZE_ADDRESS__
  // SDL_image keeps the parsed record of a picture without a size when it refuses it (a
  // few bytes a bad picture): the library's, not ours, so it is not counted here. The
  // leak checker's pause holds for the thread that asks, so the pictures are made on it.
  __lsan::ScopedDisabler libraryLeaks;
  rasteriseSideBySide(rasters, 1, nullptr);
#else
  rasteriseSideBySide(rasters, 4, nullptr);
#endif
  for (const SvgRaster& r : rasters) EXPECT_EQ(r.surface, nullptr) << *r.svg;
}

}  // namespace
}  // namespace ct
