// Labels kept in the picture store: a label is rendered anew whenever anything that
// changes its pixels changes (its text, size, style, the font file), and one found in the
// store comes back as it was rendered, without SDL_ttf rendering it again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/text_cache.h"
#include "platform/ui/ui.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

class LabelStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "fonts");
    // Copies, so that a test can change them.
    fonts.bold = (dir / "fonts" / "bold.ttf").string();
    fonts.regular = (dir / "fonts" / "regular.ttf").string();
    fs::copy_file(FontFiles{}.bold, fonts.bold);
    fs::copy_file(FontFiles{}.regular, fonts.regular);
    target = SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  // A start: the label drawn once by a text cache of its own over the store, after
  // `framesBefore` frames. Says how many labels SDL_ttf rendered, and leaves the label's
  // pixels in `shown`.
  std::uint64_t start(const TextDraw& d, std::vector<Uint32>* shown = nullptr, int framesBefore = 0) {
    Atlas atlas(renderer, &log);
    TextCache texts(atlas, fonts, (dir / "store").string(), &log);
    for (int i = 0; i < framesBefore; ++i) texts.endFrame();
    const Atlas::Place place = texts.get(d).place;
    EXPECT_TRUE(place) << d.text;
    if (place && shown) *shown = pixels(place);
    return texts.labelsRendered();
  }
  // A place's size and pixels, as a copy from its page shows them.
  std::vector<Uint32> pixels(const Atlas::Place& place) {
    SDL_SetTextureBlendMode(place.texture, SDL_BLENDMODE_NONE);
    SDL_Rect from{place.x, place.y, place.w, place.h}, to{0, 0, place.w, place.h};
    SDL_RenderCopy(renderer, place.texture, &from, &to);
    SDL_RenderFlush(renderer);
    std::vector<Uint32> shown{Uint32(place.w), Uint32(place.h)};
    for (int y = 0; y < place.h; ++y) {
      const Uint8* bytes = static_cast<const Uint8*>(target->pixels) + y * target->pitch;
      const Uint32* row = reinterpret_cast<const Uint32*>(bytes);
      shown.insert(shown.end(), row, row + place.w);
    }
    return shown;
  }

  test::TempFolder folder;
  const fs::path dir = folder.path();
  FontFiles fonts;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  Log log;
  Label label;
};

TEST_F(LabelStoreTest, ALabelIsReadBackAsRenderedAndRenderedAnewForEveryChangeOfItsPixels) {
  const TextDraw score{&label, "SCORE:1200", 0, 0, 300, 60, 32, Align::Center, true, true, Color{}, 1};
  std::vector<Uint32> rendered, kept;
  ASSERT_EQ(start(score, &rendered), 1u);
  EXPECT_EQ(start(score, &kept), 0u);  // found in the store
  EXPECT_EQ(kept, rendered);
  // A colour is no part of the label's pixels: it is tinted when drawn.
  TextDraw red = score;
  red.color = Color{1, 0, 0, 1};
  EXPECT_EQ(start(red), 0u);

  struct Change {
    const char* what;
    std::function<void(TextDraw&)> change;
  };
  const std::vector<Change> changes = {
      {"the text", [](TextDraw& d) { d.text = "SCORE:1201"; }},
      {"the size", [](TextDraw& d) { d.size = 33; }},
      {"bold", [](TextDraw& d) { d.bold = false; }},
      {"the outline", [](TextDraw& d) { d.outline = false; }},
      {"the font file's modification time",
       [this](TextDraw&) {
         fs::last_write_time(fonts.bold, fs::last_write_time(fonts.bold) + std::chrono::seconds(5));
       }},
      {"the font file's size",
       [this](TextDraw&) {
         fs::copy_file(FontFiles{}.regular, fonts.bold, fs::copy_options::overwrite_existing);
       }},
      {"the font file's path",
       [this](TextDraw&) {
         const std::string moved = fonts.bold + ".moved";
         fs::rename(fonts.bold, moved);
         fonts.bold = moved;
       }},
  };
  for (const Change& c : changes) {
    TextDraw d = score;
    c.change(d);
    EXPECT_EQ(start(d), 1u) << c.what << " changed, yet the label was read from the store";
    EXPECT_EQ(start(d), 0u) << c.what << " changed: the label rendered then was not kept";
  }
  EXPECT_TRUE(log.lines().empty());
}

// A first frame's labels are made before it is drawn, onto a page of their own just large
// enough for them: those found in the store read from it, the one not found rendered
// (and kept), each with the pixels a draw would have given it.
TEST_F(LabelStoreTest, AFirstFramesLabelsShareAPageCutToThem) {
  Label second, third;
  const std::vector<TextDraw> draws = {
      {&label, "TAP TO START", 0, 0, 400, 80, 52, Align::Center, true, true, Color{}, 1},
      {&second, "SHOP", 0, 0, 200, 40, 25, Align::Center, true, true, Color{}, 1},
      {&third, "COINS", 0, 0, 200, 40, 25, Align::Center, false, true, Color{}, 1},
  };
  std::vector<std::vector<Uint32>> rendered;
  for (std::size_t i = 0; i < 2; ++i) {
    rendered.emplace_back();
    ASSERT_EQ(start(draws[i], &rendered.back()), 1u);
  }
  Atlas atlas(renderer, &log);
  TextCache texts(atlas, fonts, (dir / "store").string(), &log);
  std::vector<TextCache::Wanted> wanted;
  for (const TextDraw& d : draws) wanted.push_back({d.label, std::string(d.text), d.size, d.bold, d.outline});
  texts.prepare(wanted);
  EXPECT_EQ(texts.labelsRendered(), 1u);  // the one not kept
  EXPECT_EQ(texts.texturesCreated(), 3u);
  std::vector<Atlas::Place> places;
  for (const TextDraw& d : draws) places.push_back(texts.get(d).place);
  EXPECT_EQ(texts.labelsRendered(), 1u);
  ASSERT_TRUE(places[0] && places[1] && places[2]);
  EXPECT_EQ(pixels(places[0]), rendered[0]);
  EXPECT_EQ(pixels(places[1]), rendered[1]);
  EXPECT_EQ(places[0].texture, places[1].texture);
  EXPECT_EQ(places[2].texture, places[0].texture);
  int framed = 0;
  for (const Atlas::Place& p : places) framed += (p.w + 2) * (p.h + 2);
  EXPECT_LE(places[0].pageW * places[0].pageH, framed * 3 / 2);
  // Rendered ahead as a draw renders it, and kept: the next start reads it back.
  const std::vector<Uint32> ahead = pixels(places[2]);
  {
    Atlas own(renderer, &log);
    TextCache storeless(own, fonts, "", &log);
    const Atlas::Place drawn = storeless.get(draws[2]).place;
    ASSERT_TRUE(drawn);
    EXPECT_EQ(pixels(drawn), ahead);
  }
  std::vector<Uint32> readBack;
  EXPECT_EQ(start(draws[2], &readBack), 0u);
  EXPECT_EQ(readBack, ahead);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LabelStoreTest, OnlyTheLabelsOfARunsFirstSecondAreKept) {
  // A score that changes in the middle of a battle is not written to the store.
  const TextDraw score{&label, "SCORE:1300", 0, 0, 300, 60, 32, Align::Center, true, true, Color{}, 1};
  EXPECT_EQ(start(score, nullptr, 60), 1u);
  EXPECT_EQ(start(score, nullptr, 59), 1u);
  EXPECT_EQ(start(score), 0u);
}

TEST_F(LabelStoreTest, LabelsTakeTheirShareOfTheStoresLimit) {
  const TextDraw old{&label, "WAVE 1", 0, 0, 300, 60, 32, Align::Center, true, true, Color{}, 1};
  const TextDraw fresh{&label, "WAVE 2", 0, 0, 300, 60, 32, Align::Center, true, true, Color{}, 1};
  ASSERT_EQ(start(old), 1u);
  // An old label and a picture kept after it fill the store to its limit (the picture a
  // file with a hole, all of the limit's size): the next label kept makes room, the
  // oldest going first.
  const fs::path store = dir / "store";
  const auto now = fs::file_time_type::clock::now();
  for (const auto& f : fs::directory_iterator(store)) fs::last_write_time(f.path(), now - std::chrono::hours(2));
  const fs::path picture = store / "0000000000000001-300x300-2.6.3.raw";
  std::ofstream(picture.string()).close();
  fs::resize_file(picture, RasterStore::kMaxBytes);
  fs::last_write_time(picture, now - std::chrono::hours(1));
  ASSERT_EQ(start(fresh), 1u);
  EXPECT_FALSE(fs::exists(picture));
  EXPECT_EQ(start(fresh), 0u);
  EXPECT_EQ(start(old), 1u);
}

TEST_F(LabelStoreTest, WithoutAStoreOrAFontEveryStartRendersItsLabels) {
  const TextDraw score{&label, "GAME OVER", 0, 0, 300, 60, 40, Align::Center, true, true, Color{}, 1};
  Atlas atlas(renderer, &log);
  {
    TextCache texts(atlas, fonts, "", &log);
    EXPECT_TRUE(texts.get(score).place);
    EXPECT_EQ(texts.labelsRendered(), 1u);
  }
  EXPECT_FALSE(fs::exists(dir / "store"));
  // A font that is gone draws nothing, and is said once.
  fs::remove(fonts.bold);
  TextCache texts(atlas, fonts, (dir / "store").string(), &log);
  EXPECT_FALSE(texts.get(score).place);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace ct
