// The atlas's pages: every raster comes back as it went in, framed by its own edge, and
// places given back are used again, so a label whose text keeps changing never grows it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/atlas.h"

namespace ct {
namespace {

class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer) << SDL_GetError();
    atlas = new Atlas(renderer, nullptr);
  }
  void TearDown() override {
    delete atlas;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  // A pixel that tells which raster it is of and where in it it is.
  static Uint32 tell(int id, int x, int y) { return Uint32(0xff000000u | id << 16 | (y & 0xff) << 8 | (x & 0xff)); }
  static SDL_Surface* raster(int w, int h, int id) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixel(s, x, y) = tell(id, x, y);
    return s;
  }
  static Uint32& pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
  }
  // The page's pixel at (x, y) of the place, as a copy from the page shows it.
  Uint32 read(const Atlas::Place& p, int x, int y) {
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    SDL_Rect from{p.x + x, p.y + y, 1, 1}, to{0, 0, 1, 1};
    SDL_RenderCopy(renderer, p.texture, &from, &to);
    SDL_RenderFlush(renderer);
    return pixel(target, 0, 0);
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  Atlas* atlas = nullptr;
};

TEST_F(AtlasTest, RastersComeBackWholeAndFramedByTheirOwnEdge) {
  std::vector<Atlas::Place> places;
  const int sizes[][2] = {{40, 30}, {17, 30}, {200, 12}, {1, 1}, {90, 64}, {33, 33}, {2040, 20}};
  for (int i = 0; i < 7; ++i) {
    SDL_Surface* s = raster(sizes[i][0], sizes[i][1], i + 1);
    places.push_back(atlas->add(s));
    SDL_FreeSurface(s);
    ASSERT_TRUE(places.back()) << i;
  }
  // The small ones share a page; the long strip is large, on a page of the large kind.
  EXPECT_EQ(atlas->pages(), 2);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(places[std::size_t(i)].texture, places[0].texture) << i;
  EXPECT_NE(places[6].texture, places[0].texture);
  for (int i = 0; i < 7; ++i) {
    const Atlas::Place& p = places[std::size_t(i)];
    int w = sizes[i][0], h = sizes[i][1];
    ASSERT_EQ(p.w, w);
    ASSERT_EQ(p.h, h);
    auto expected = [&](int x, int y) { return tell(i + 1, x, y); };
    // Its corners and middle, then just outside them: the nearest edge pixel.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}})
      EXPECT_EQ(read(p, x, y), expected(x, y)) << i << " at " << x << "," << y;
    EXPECT_EQ(read(p, -1, -1), expected(0, 0)) << i;
    EXPECT_EQ(read(p, w, h / 2), expected(w - 1, h / 2)) << i;
    EXPECT_EQ(read(p, w / 2, h), expected(w / 2, h - 1)) << i;
  }
}

TEST_F(AtlasTest, PlacesGivenBackAreUsedAgain) {
  // Labels re-rendered in turn, each placed anew before its old place is given back,
  // their widths changing with their digits, among labels that stay.
  SDL_Surface* stays = raster(300, 40, 1);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(atlas->add(stays));
  SDL_FreeSurface(stays);
  std::vector<Atlas::Place> scores;
  for (int i = 0; i < 5000; ++i) {
    SDL_Surface* s = raster(150 + (i * 37) % 120, 38 + i % 3, 2);
    Atlas::Place next = atlas->add(s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(next) << i;
    scores.push_back(next);
    if (scores.size() > 8) {
      std::size_t old = std::size_t(i * 5) % scores.size();
      atlas->remove(scores[old]);
      scores.erase(scores.begin() + std::ptrdiff_t(old));
    }
  }
  EXPECT_EQ(atlas->pages(), 1);
}

TEST_F(AtlasTest, LargeRasterHasAPageOfItsOwnUntilItIsGivenBack) {
  SDL_Surface* small = raster(64, 64, 1);
  SDL_Surface* large = raster(Atlas::kPageSide, 300, 2);  // wider than a page with its frame
  Atlas::Place a = atlas->add(small), b = atlas->add(large);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.texture, b.texture);
  EXPECT_EQ(atlas->pages(), 2);
  EXPECT_EQ(read(b, Atlas::kPageSide - 1, 299), tell(2, Atlas::kPageSide - 1, 299));
  atlas->remove(b);
  atlas->remove(a);
  EXPECT_EQ(atlas->pages(), 0);
  EXPECT_TRUE(atlas->add(small));  // and pages are made again when needed
  EXPECT_EQ(atlas->pages(), 1);
  SDL_FreeSurface(small);
  SDL_FreeSurface(large);
}

// A first frame's pictures placed together: each page filled at once, the large ones'
// pages no larger than what they hold (and the small ones' too, when asked), and a
// raster that could not be written leaves its page-mates in place.
TEST_F(AtlasTest, RastersPlacedTogetherComeBackFramedInPagesCutToThem) {
  const std::vector<Atlas::Extent> sizes = {{1200, 700}, {40, 30}, {900, 600}, {2880, 576}, {17, 30}, {600, 90}, {300, 60}};
  for (Atlas::SmallPages small : {Atlas::SmallPages::Shared, Atlas::SmallPages::Cut}) {
    const bool cut = small == Atlas::SmallPages::Cut;
    SCOPED_TRACE(cut ? "small pages cut" : "small pages shared");
    delete atlas;
    atlas = new Atlas(renderer, nullptr);
    std::vector<SDL_Surface*> rasters;
    for (std::size_t i = 0; i < sizes.size(); ++i) rasters.push_back(raster(sizes[i].w, sizes[i].h, int(i) + 1));
    const std::size_t unwritten = 2;
    std::vector<Atlas::Place> places = atlas->addTogether(sizes, [&](std::size_t i, std::uint32_t* to, int pitch) {
      if (i == unwritten) return false;
      for (int y = 0; y < rasters[i]->h; ++y)
        for (int x = 0; x < rasters[i]->w; ++x) to[y * pitch + x] = pixel(rasters[i], x, y);
      return true;
    }, small);
    for (SDL_Surface* s : rasters) SDL_FreeSurface(s);
    ASSERT_EQ(places.size(), sizes.size());
    EXPECT_FALSE(places[unwritten]);
    long long pageArea[2] = {0, 0}, rasterArea[2] = {0, 0};  // small, large
    std::vector<SDL_Texture*> seen;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (i == unwritten) continue;
      const Atlas::Place& p = places[i];
      ASSERT_TRUE(p) << i;
      const int w = sizes[i].w, h = sizes[i].h, id = int(i) + 1;
      ASSERT_EQ(p.w, w);
      ASSERT_EQ(p.h, h);
      for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}})
        EXPECT_EQ(read(p, x, y), tell(id, x, y)) << i << " at " << x << "," << y;
      EXPECT_EQ(read(p, -1, -1), tell(id, 0, 0)) << i;
      EXPECT_EQ(read(p, w, h), tell(id, w - 1, h - 1)) << i;
      EXPECT_EQ(read(p, w, h / 2), tell(id, w - 1, h / 2)) << i;
      EXPECT_EQ(read(p, w / 2, -1), tell(id, w / 2, 0)) << i;
      const bool large = std::max(w, h) > Atlas::kLargeSide;
      rasterArea[large] += (w + 2) * (h + 2);
      if (std::find(seen.begin(), seen.end(), p.texture) == seen.end()) {
        seen.push_back(p.texture);
        pageArea[large] += p.pageW * p.pageH;
      }
    }
    // Shelves leave some room, but not a square page's worth.
    EXPECT_LE(pageArea[1], rasterArea[1] * 3 / 2);
    if (cut) EXPECT_LE(pageArea[0], rasterArea[0] * 3 / 2);
    else EXPECT_EQ(pageArea[0], Atlas::kSmallPageSide * Atlas::kSmallPageSide);
    EXPECT_EQ(places[1].texture, places[4].texture);  // the small ones share a page
    EXPECT_EQ(places[1].texture, places[6].texture);
    // A later raster goes on, into the small page's room, or, where it was cut, a page of
    // its own.
    SDL_Surface* later = raster(50, 20, 9);
    Atlas::Place next = atlas->add(later);
    SDL_FreeSurface(later);
    ASSERT_TRUE(next);
    EXPECT_EQ(next.texture == places[1].texture, !cut);
    EXPECT_EQ(read(next, 49, 19), tell(9, 49, 19));
    EXPECT_EQ(read(places[1], 39, 29), tell(2, 39, 29));  // and the page's rasters stay
  }
}

// A start menu's labels, one wide and tall, the rest short: a page as wide as the usual
// side puts most of them on the first shelf and leaves the rest of the page's width empty.
TEST_F(AtlasTest, SmallRastersCutToFitTakeAPageLittleLargerThanThemselves) {
  const std::vector<Atlas::Extent> sizes = {{422, 67}, {109, 32}, {80, 32}, {88, 32},
                                            {89, 32},  {140, 32}, {286, 45}, {26, 41}};
  std::vector<Atlas::Place> places = atlas->addTogether(sizes, [&](std::size_t i, std::uint32_t* to, int pitch) {
    for (int y = 0; y < sizes[i].h; ++y)
      for (int x = 0; x < sizes[i].w; ++x) to[y * pitch + x] = tell(int(i) + 1, x, y);
    return true;
  }, Atlas::SmallPages::Cut);
  long long rasterArea = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    ASSERT_TRUE(places[i]) << i;
    EXPECT_EQ(places[i].texture, places[0].texture) << i;  // no more pages for it
    EXPECT_EQ(read(places[i], sizes[i].w - 1, sizes[i].h - 1), tell(int(i) + 1, sizes[i].w - 1, sizes[i].h - 1)) << i;
    rasterArea += (sizes[i].w + 2) * (sizes[i].h + 2);
  }
  EXPECT_LE(places[0].pageW * places[0].pageH, rasterArea * 5 / 4)
      << "a page of " << places[0].pageW << "x" << places[0].pageH;
}

// A first frame's page cut to fit, a short shelf under a tall one: a raster made later,
// a battle's limb, goes to a page of its own, not into the room at that shelf's end, so
// that the pictures made together later share one page.
TEST_F(AtlasTest, ALaterRasterTakesNoRoomLeftInAPageCutToFit) {
  const std::vector<Atlas::Extent> sizes = {{200, 100}, {20, 20}};
  const std::vector<Atlas::Place> first = atlas->addTogether(sizes, [&](std::size_t i, std::uint32_t* to, int pitch) {
    for (int y = 0; y < sizes[i].h; ++y)
      for (int x = 0; x < sizes[i].w; ++x) to[y * pitch + x] = tell(int(i) + 1, x, y);
    return true;
  }, Atlas::SmallPages::Cut);
  ASSERT_TRUE(first[0] && first[1]);
  ASSERT_EQ(first[0].texture, first[1].texture);
  ASSERT_GT(first[1].y, first[0].y);  // the short one on a shelf of its own
  Atlas::Place limbs[2];
  for (int i = 0; i < 2; ++i) {
    SDL_Surface* later = raster(20, 20, 3 + i);
    limbs[i] = atlas->add(later);
    SDL_FreeSurface(later);
    ASSERT_TRUE(limbs[i]);
    EXPECT_NE(limbs[i].texture, first[0].texture) << i;
    EXPECT_EQ(read(limbs[i], 19, 19), tell(3 + i, 19, 19)) << i;
  }
  EXPECT_EQ(limbs[0].texture, limbs[1].texture);
}

TEST_F(AtlasTest, RasterLargerThanTheLargestTextureIsNotPlaced) {
  SDL_Surface* huge = raster(atlas->largestSide() + 1, 2, 1);
  EXPECT_FALSE(atlas->add(huge));
  SDL_FreeSurface(huge);
  EXPECT_EQ(atlas->pages(), 0);
}

}  // namespace
}  // namespace ct
