// Pictures rasterised in bands of rows are the pictures SDL_image rasterises whole, byte
// for byte: the street's large layers and the cover (edges on whole pixels, gradients,
// clear parts whose colour comes from their neighbours), cut into many bands and few.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/image_library.h"
#include "platform/sdl/raster_store.h"
#include "platform/sdl/svg_bands.h"
#include "platform/sdl/svg_rows.h"

namespace ct {
namespace {

std::string readAsset(const std::string& name) {
  std::ifstream in(CROSSTOWN_SOURCE_DIR "/assets/" + name + ".svg", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// As the game rasterised every picture before: SDL_image's, turned into ARGB8888.
SDL_Surface* wholeBySdlImage(const std::string& svg, int w, int h) {
  const ImageLibrary* image = imageLibrary(nullptr);
  if (!image) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SDL_Surface* raw = image->LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  SDL_Surface* argb = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(raw);
  return argb;
}

// A picture and the size asked for it.
struct Case {
  const char* asset;
  int w, h;
};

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

TEST(SvgBands, ALargePictureInBandsIsTheWholePictureByteForByte) {
  // The sizes a 1280x720 window asks for; the sky keeps its proportions (1433x806).
  const Case cases[] = {{"ui/cover", 1280, 720},           {"street/skyline", 2880, 576},
                        {"street/buildings_a", 1382, 576}, {"street/buildings_c", 1382, 576},
                        {"street/sky", 2016, 806},         {"ui/icon_coin", 93, 93}};
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(readAsset(c.asset));
  for (std::size_t threads : {std::size_t(3), std::size_t(16)}) {
    std::vector<SvgRaster> rasters;
    for (std::size_t i = 0; i < std::size(cases); ++i) rasters.push_back({&texts[i], cases[i].w, cases[i].h});
    rasteriseInBands(rasters, threads);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(std::string(cases[i].asset) + " on " + std::to_string(threads) + " threads");
      SDL_Surface* whole = wholeBySdlImage(texts[i], cases[i].w, cases[i].h);
      ASSERT_TRUE(whole);
      ASSERT_TRUE(rasters[i].surface);
      ASSERT_EQ(rasters[i].surface->w, whole->w);
      ASSERT_EQ(rasters[i].surface->h, whole->h);
      EXPECT_EQ(differingRows(rasters[i].surface, whole), "");
      EXPECT_EQ(rasters[i].opaque,
                allOpaque(static_cast<const std::uint32_t*>(whole->pixels), whole->pitch / 4, whole->w, whole->h));
      SDL_FreeSurface(whole);
      SDL_FreeSurface(rasters[i].surface);
    }
  }
  EXPECT_GT(bandsFor(2880, 576, 16), 4);  // the skyline was cut, into bands of ~200,000 pixels
  EXPECT_EQ(bandsFor(93, 93, 16), 1);
  EXPECT_EQ(bandsFor(2880, 576, 3), 3);
}

// Wherever the rows are cut, each cut of them is those rows of the whole picture: a clear
// pixel on a cut's first or last row takes its colour from the rows beside it as the whole
// picture gives it, and a cut that begins inside a shape starts from its edges as they
// stand there.
TEST(SvgBands, EveryCutOfTheRowsIsThoseRowsOfTheWholePicture) {
  const Case cases[] = {{"street/moon", 58, 58},         {"street/viaduct", 576, 173},
                        {"street/buildings_a", 1382, 576}, {"street/shopfront_b", 576, 202},
                        {"street/lamp_glow", 202, 202},  {"ui/icon_shop", 84, 84}};
  for (const Case& c : cases) {
    std::string text = readAsset(c.asset);
    SDL_Surface* whole = wholeBySdlImage(text, c.w, c.h);
    ASSERT_TRUE(whole) << c.asset;
    int w = 0, h = 0;
    CtSvgPicture* picture = ctSvgParse(text.data(), c.w, c.h, &w, &h);
    ASSERT_TRUE(picture) << c.asset;
    ASSERT_EQ(w, whole->w);
    ASSERT_EQ(h, whole->h);
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int cuts : {2, 3, 7, 16, 37}) {
      SCOPED_TRACE(std::string(c.asset) + " in " + std::to_string(cuts) + " cuts");
      SDL_FillRect(cut, nullptr, 0xdeadbeef);
      for (int k = 0; k < cuts; ++k) {
        const int first = h * k / cuts, last = h * (k + 1) / cuts;
        ASSERT_TRUE(ctSvgRasteriseRows(picture, first, last, static_cast<Uint8*>(cut->pixels) + first * cut->pitch,
                                       cut->pitch));
      }
      EXPECT_EQ(differingRows(cut, whole), "");
    }
    SDL_FreeSurface(cut);
    ctSvgDelete(picture);
    SDL_FreeSurface(whole);
  }
}

TEST(SvgBands, TextThatIsNoPictureGivesNoRaster) {
  const std::string texts[] = {"", "not a picture", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>"};
  std::vector<SvgRaster> rasters;
  for (const std::string& t : texts) rasters.push_back({&t, 64, 64});
  rasteriseInBands(rasters, 4);
  for (const SvgRaster& r : rasters) EXPECT_EQ(r.surface, nullptr) << *r.svg;
}

}  // namespace
}  // namespace ct
