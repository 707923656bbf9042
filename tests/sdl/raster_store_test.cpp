// Large rasters kept on disk between runs: read back bit for bit, found by the art's
// bytes and size, and trouble with the folder never stops the drawing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/raster_store.h"
#include "platform/sdl/renderer.h"
#include "tests/sdl/png_reader.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

class RasterStoreTest : public ::testing::Test {
 protected:
  static SDL_Surface* filled(int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
  }
  static Uint32 pixel(SDL_Surface* s, int x, int y) {
    return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
  }
  test::TempFolder folder;
  const fs::path dir = folder.path();
  Log log;
};

TEST_F(RasterStoreTest, KeepsARasterByItsArtAndSize) {
  RasterStore store(dir.string(), &log);
  SDL_Surface* raster = filled(300, 250, 0x80ff2010);
  store.save(42, 300, 256, raster);
  SDL_FreeSurface(raster);

  RasterStore later(dir.string(), &log);
  SDL_Surface* back = later.load(42, 300, 256);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 300);
  EXPECT_EQ(back->h, 250);
  EXPECT_EQ(pixel(back, 299, 249), 0x80ff2010u);
  SDL_FreeSurface(back);
  EXPECT_EQ(later.load(43, 300, 256), nullptr);  // other art
  EXPECT_EQ(later.load(42, 301, 256), nullptr);  // another size
  EXPECT_TRUE(log.lines().empty());
}

// A first start's rasters are written side by side: each comes back whole, a tall one (more
// rows than one call writes) and one whose rows lie further apart than its width included.
TEST_F(RasterStoreTest, RastersKeptAtOnceComeBackEachAsItWas) {
  RasterStore store(dir.string(), &log);
  std::vector<SDL_Surface*> rasters;
  std::vector<RasterStore::ToSave> saving;
  const int sizes[][2] = {{300, 250}, {60, 1300}, {512, 64}, {48, 48}, {20, 20}};
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    SDL_Surface* s = filled(sizes[i][0], sizes[i][1], 0xff000000u | Uint32(0x101010 * (i + 1)));
    for (int y = 0; y < s->h; ++y) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + y % s->w] = Uint32(y);
    rasters.push_back(s);
    saving.push_back({100 + i, s->w, s->h, s, false});
  }
  SDL_Surface* whole = filled(400, 100, 0xff123456);
  SDL_Surface* apart = SDL_CreateRGBSurfaceWithFormatFrom(whole->pixels, 300, 100, 32, whole->pitch,
                                                          SDL_PIXELFORMAT_ARGB8888);
  rasters.push_back(apart);
  saving.push_back({200, 300, 100, apart, true});
  store.saveAll(saving, 4);

  RasterStore later(dir.string(), &log);
  for (const RasterStore::ToSave& r : saving) {
    SDL_Surface* back = later.load(r.svgHash, r.w, r.h);
    if (!later.wants(r.w, r.h)) {
      EXPECT_EQ(back, nullptr);  // too small to keep
      continue;
    }
    ASSERT_NE(back, nullptr) << r.w << "x" << r.h;
    ASSERT_EQ(back->w, r.surface->w);
    ASSERT_EQ(back->h, r.surface->h);
    for (int y = 0; y < back->h; ++y) {
      const auto* kept = static_cast<const Uint8*>(r.surface->pixels) + y * r.surface->pitch;
      ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(back->pixels) + y * back->pitch, kept, std::size_t(back->w) * 4), 0)
          << r.w << "x" << r.h << ", row " << y;
    }
    SDL_FreeSurface(back);
  }
  for (SDL_Surface* s : rasters) SDL_FreeSurface(s);
  SDL_FreeSurface(whole);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RasterStoreTest, ADamagedFileReadsAsNotKept) {
  RasterStore store(dir.string(), &log);
  SDL_Surface* raster = filled(300, 300, 0xff00ff00);
  store.save(7, 300, 300, raster);
  SDL_FreeSurface(raster);
  for (const auto& f : fs::directory_iterator(dir)) fs::resize_file(f.path(), 1000);
  EXPECT_EQ(store.load(7, 300, 300), nullptr);
}

// Besides its pixels the store knows a raster's size and whether every pixel of it is
// opaque, and reads a part of it on its own (a first frame's strip of a layer).
TEST_F(RasterStoreTest, KnowsWhetherARasterIsOpaqueAndReadsAPartOfIt) {
  RasterStore store(dir.string(), &log);
  SDL_Surface* solid = filled(300, 250, 0);
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 300; ++x) static_cast<Uint32*>(solid->pixels)[y * 300 + x] = 0xff000000u | Uint32(y << 12 | x);
  }
  SDL_Surface* glass = filled(300, 250, 0xfe102030);
  store.save(1, 300, 256, solid);
  store.save(2, 300, 256, glass);
  SDL_FreeSurface(solid);
  SDL_FreeSurface(glass);
  RasterStore::Kept a, b;
  ASSERT_TRUE(store.holds(1, 300, 256, a));
  ASSERT_TRUE(store.holds(2, 300, 256, b));
  EXPECT_TRUE(a.opaque);
  EXPECT_FALSE(b.opaque);
  EXPECT_EQ(a.w, 300);
  EXPECT_EQ(a.h, 250);

  // A narrow part (read a row a call), one nearly as wide as the raster and taller than
  // a call's batch (the rest of each row skipped), and the whole raster.
  for (const PixelRect part : {PixelRect{290, 240, 10, 10}, PixelRect{20, 10, 250, 200}, PixelRect{0, 0, 300, 250}}) {
    const int pitch = part.w + 10;
    std::vector<Uint32> out(std::size_t(pitch) * std::size_t(part.h + 2), 0);
    ASSERT_TRUE(store.loadInto(1, 300, 256, out.data(), pitch, a, &part)) << part.w;
    for (int y = 0; y < part.h + 2; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const bool in = x < part.w && y < part.h;
        const Uint32 want = in ? 0xff000000u | Uint32((part.y + y) << 12 | (part.x + x)) : 0u;
        ASSERT_EQ(out[std::size_t(y * pitch + x)], want) << part.w << " wide, at " << x << "," << y;
      }
    }
  }
}

// Files kept by the game before it noted opaque pictures are rasterised anew and replaced.
TEST_F(RasterStoreTest, AFileOfTheFirstKindReadsAsNotKept) {
  RasterStore store(dir.string(), &log);
  SDL_Surface* raster = filled(300, 300, 0xff00ff00);
  store.save(7, 300, 300, raster);
  SDL_FreeSurface(raster);
  const fs::path file = fs::directory_iterator(dir)->path();
  {
    std::ofstream old(file, std::ios::binary | std::ios::trunc);
    const Uint32 header[3] = {0x31525443, 300, 300};  // "CTR1", w, h
    old.write(reinterpret_cast<const char*>(header), sizeof header);
    const std::vector<Uint32> pixels(300 * 300, 0xff00ff00);
    old.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * 4));
  }
  RasterStore::Kept kept;
  EXPECT_FALSE(store.holds(7, 300, 300, kept));
  EXPECT_EQ(store.load(7, 300, 300), nullptr);
}

TEST_F(RasterStoreTest, AFolderThatCannotBeMadeIsReportedOnceAndDrawingGoesOn) {
  const fs::path file = dir / "cache";
  std::ofstream(file.string()) << "a file where the folder should be";
  RasterStore store((file / "pictures").string(), &log);
  SDL_Surface* raster = filled(300, 300, 0xff0000ff);
  store.save(1, 300, 300, raster);
  store.save(2, 300, 300, raster);
  store.saveAll({{3, 300, 300, raster, true}, {4, 300, 300, raster, true}}, 2);
  SDL_FreeSurface(raster);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(store.wants(300, 300));
}

TEST_F(RasterStoreTest, TheRendererDrawsALargePictureFromTheStoreInTheNextRun) {
  RendererSettings settings;
  settings.assetDir = CROSSTOWN_SOURCE_DIR "/tests/sdl/assets";
  settings.pictureStore = dir.string();
  auto draw = [&](const char* shot) {
    std::string error;
    auto renderer = SdlRenderer::offscreen({400, 400}, settings, &log, error);
    ASSERT_TRUE(renderer) << error;
    renderer->begin(Color{0, 0, 0, 1});
    renderer->sprite({"box", 0, 0, 400, 400, 200, 200, 0, false, false, Color{}});
    renderer->end();
    ASSERT_TRUE(renderer->screenshot((dir / shot).string(), error)) << error;
  };
  draw("first.png");
  // The kept raster is painted green behind the renderer's back: the next run shows it.
  int kept = 0;
  for (const auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() != ".raw") continue;
    ++kept;
    std::fstream file(f.path(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(16);  // past the header
    const Uint32 green = 0xff00ff00;
    for (int i = 0; i < 400 * 400; ++i) file.write(reinterpret_cast<const char*>(&green), 4);
  }
  ASSERT_EQ(kept, 1);
  draw("second.png");
  Png first((dir / "first.png").string()), second((dir / "second.png").string());
  ASSERT_TRUE(first.loaded() && second.loaded());
  EXPECT_EQ(first.at(200, 200).g, 255);
  EXPECT_EQ(first.at(200, 200).r, 255);  // the box is white
  EXPECT_EQ(second.at(200, 200).r, 0);   // read back from the store, green
  EXPECT_EQ(second.at(200, 200).g, 255);
}

}  // namespace
}  // namespace ct
