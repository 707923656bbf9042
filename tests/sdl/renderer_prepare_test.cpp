// The first frame's pictures made ahead, side by side: the frame looks as it would have,
// the store keeps them for the next start, and the game sees nothing of it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/sdl/renderer.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui.h"
#include "tests/sdl/png_reader.h"
#include "tests/sdl/screenshot_bytes.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace ct {
namespace {

// A street of the test pictures, large and small, in the world and on the canvas.
void street(Scene& s) {
  Object& eye = s.create("Main Camera");
  eye.add<Camera>().height = 100;
  for (const char* name : {"box", "street/lamp", "street/walker"}) {
    Object& o = s.create(name);
    o.transform.position = {name[0] == 'b' ? -40.f : 30.f, 0, 0};
    SpriteRenderer& r = o.add<SpriteRenderer>();
    r.image = name;
    r.size = {name[0] == 'b' ? 90.f : 30.f, 60};
  }
  Object& button = s.create("button");
  button.add<UiRect>().size = {200, 80};
  button.add<Image>().image = "ui/button";
}

class PreparedFirstFrame : public ::testing::Test {
 protected:
  // One frame of the street drawn into an offscreen renderer with a store of its own:
  // through the engine (which prepares the first frame), or drawn by hand (which does not).
  std::uint64_t draw(const std::string& name, bool prepared) {
    SaveStore store(":memory:");
    Engine engine(store, 1);
    engine.scenes().add(0, "street", street);
    engine.scenes().openNow(0);
    RendererSettings settings;
    settings.assetDir = CROSSTOWN_SOURCE_DIR "/tests/sdl/assets";
    settings.pictureStore = (dir / name).string();
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::offscreen({640, 360}, settings, &engine.log(), error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return 0;
    if (prepared) {
      engine.setRenderer(renderer.get());
      engine.frame(1.f / 60);
      engine.setRenderer(nullptr);
    } else {
      engine.frame(1.f / 60);
      drawScene(engine.scene(), *renderer);
      renderer->end();
    }
    EXPECT_TRUE(renderer->screenshot((dir / (name + ".png")).string(), error)) << error;
    return renderer->lastFrame().texturesCreated;
  }
  int kept(const std::string& name) {
    int n = 0;
    for (const auto& f : fs::directory_iterator(dir / name)) n += f.path().extension() == ".raw";
    return n;
  }
  test::TempFolder folder;
  const fs::path dir = folder.path();
};

TEST_F(PreparedFirstFrame, LooksAsDrawnInTurnAndIsKeptForTheNextStart) {
  const std::uint64_t inTurn = draw("in-turn", false);
  const std::uint64_t ahead = draw("ahead", true);
  EXPECT_GT(ahead, 3u);
  EXPECT_EQ(ahead, inTurn);  // no picture made twice, none left out
  EXPECT_EQ(fileBytes(dir / "ahead.png"), fileBytes(dir / "in-turn.png"));
  EXPECT_GT(kept("ahead"), 0);
  EXPECT_EQ(kept("ahead"), kept("in-turn"));
}

// The next start reads the kept pictures straight into the atlas's pages; one whose
// file was cut short is rasterised again, and kept whole again.
TEST_F(PreparedFirstFrame, TheNextStartReadsThemBackAndRemakesADamagedOne) {
  const std::uint64_t inTurn = draw("in-turn", false);
  ASSERT_GT(kept("in-turn"), 1);
  fs::copy(dir / "in-turn", dir / "warm", fs::copy_options::recursive);
  fs::path damaged = fs::directory_iterator(dir / "warm")->path();
  const auto whole = fs::file_size(damaged);
  fs::resize_file(damaged, whole / 2);
  EXPECT_EQ(draw("warm", true), inTurn);
  EXPECT_EQ(fileBytes(dir / "warm.png"), fileBytes(dir / "in-turn.png"));
  EXPECT_EQ(fs::file_size(damaged), whole);
}

// The street under an opaque picture that hides all but its left edge, as the intro's
// cover does: the first frame reads or copies only that edge of what it covers, and
// nothing of what lies wholly under it or off the screen.
void covered(Scene& s) {
  street(s);
  Object& far = s.create("far");
  far.transform.position = {400, 0, 0};
  far.add<SpriteRenderer>().image = "street/walker";
  Object& cover = s.create("cover");
  UiRect& r = cover.add<UiRect>();
  r.anchor = r.pivot = {1.f, 0.5f};
  r.size = {1000, 720};
  cover.add<Image>().image = "box";
}

// The street under a cover slid a fifth of its width off the screen's right edge: a
// layer drawn at its own size, 400x225 on this screen, every pixel of it opaque.
void slidCover(Scene& s) {
  street(s);
  Object& cover = s.create("cover");
  UiRect& r = cover.add<UiRect>();
  r.anchor = {1.f, 0.5f};
  r.pivot = {0.8f, 0.5f};
  r.size = {1200, 675};
  cover.add<Image>().image = "layer";
}

// Two screenshots' pixels that differ by more than a few levels in any channel.
int farApart(const fs::path& a, const fs::path& b) {
  Png p(a.string()), q(b.string());
  if (!p.loaded() || !q.loaded() || p.w() != q.w() || p.h() != q.h()) return -1;
  int far = 0;
  for (int y = 0; y < p.h(); ++y)
    for (int x = 0; x < p.w(); ++x) {
      Rgb c = p.at(x, y), d = q.at(x, y);
      far += std::max({std::abs(c.r - d.r), std::abs(c.g - d.g), std::abs(c.b - d.b)}) > 8;
    }
  return far;
}

// The first frame draws a piece of a raster it shows in part where the whole raster would
// lie. SDL samples a stretched piece from its own texels, which lie a fraction of a pixel
// from where the whole raster's would: that frame may differ along the piece's shapes'
// edges, in a few hundredths of its pixels; every later one is exact.
void expectAsDrawnInTurn(const fs::path& ahead, const fs::path& inTurn, int frame) {
  if (frame == 0) {
    const int far = farApart(ahead, inTurn);
    EXPECT_GE(far, 0) << ahead;
    EXPECT_LE(far, 640 * 360 / 50) << ahead;
  } else {
    EXPECT_EQ(fileBytes(ahead), fileBytes(inTurn)) << ahead;
  }
}

// The frames of the covered street that are kept as screenshots: the first, the one
// that makes the rest, the one a picture stretched in every frame since the first has
// held long enough for a copy, and a steady one.
constexpr int kFrames = 30;
constexpr int kShots[] = {0, 1, 2, 29};

// The textures each frame made.
struct Frames {
  std::vector<std::uint64_t> made;
};

class CoveredFirstFrame : public PreparedFirstFrame, public ::testing::WithParamInterface<bool> {
 protected:
  // A machine without a GL driver draws its windows in software, as offscreen.
  static bool acceleratedRenderer() {
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = probe ? SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    const bool gpu = r && SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    if (r) SDL_DestroyRenderer(r);
    if (probe) SDL_DestroyWindow(probe);
    return gpu;
  }
  void TearDown() override {
    if (window) SDL_DestroyWindow(window);
  }
  // Offscreen, or in a window on the GPU (GetParam()).
  std::unique_ptr<SdlRenderer> renderer(const std::string& store, Log* log) {
    RendererSettings settings;
    settings.assetDir = CROSSTOWN_SOURCE_DIR "/tests/sdl/assets";
    settings.pictureStore = (dir / store).string();
    std::string error;
    std::unique_ptr<SdlRenderer> r;
    if (GetParam()) {
      if (window) SDL_DestroyWindow(window);
      window = SDL_CreateWindow("covered", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
      EXPECT_TRUE(window) << SDL_GetError();
      if (window) r = SdlRenderer::forWindow(window, settings, log, error);
    } else {
      r = SdlRenderer::offscreen({640, 360}, settings, log, error);
    }
    EXPECT_TRUE(r) << error;
    return r;
  }
  Frames draw(const std::string& name, const std::string& store, bool prepared, void (*scene)(Scene&) = covered) {
    Frames t;
    SaveStore saves(":memory:");
    Engine engine(saves, 1);
    engine.scenes().add(0, "covered", scene);
    engine.scenes().openNow(0);
    std::unique_ptr<SdlRenderer> r = renderer(store, &engine.log());
    if (!r) return t;
    for (int frame = 0; frame < kFrames; ++frame) {
      if (prepared) {
        engine.setRenderer(r.get());
        engine.frame(1.f / 60);
        engine.setRenderer(nullptr);
      } else {
        engine.frame(1.f / 60);
        r->begin({0, 0, 0, 1});
        drawScene(engine.scene(), *r);
        r->end();
      }
      t.made.push_back(r->lastFrame().texturesCreated);
      if (std::find(std::begin(kShots), std::end(kShots), frame) == std::end(kShots)) continue;
      std::string error;
      EXPECT_TRUE(r->screenshot((dir / (name + std::to_string(frame) + ".png")).string(), error)) << error;
    }
    EXPECT_TRUE(engine.log().lines().empty()) << engine.log().lines().front();
    return t;
  }
  SDL_Window* window = nullptr;
};

TEST_P(CoveredFirstFrame, ShowsWhatItWouldHaveAndMakesTheRestBeforeTheNextFrame) {
  if (GetParam() && (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)) {
    GTEST_SKIP() << "no display for a window";
  }
  if (GetParam() && !acceleratedRenderer()) GTEST_SKIP() << "no GPU renderer for a window here";
  const Frames inTurn = draw("in-turn", "in-turn", false);
  for (const char* start : {"cold", "warm"}) {
    if (std::string(start) == "warm") fs::copy(dir / "in-turn", dir / "warm", fs::copy_options::recursive);
    const Frames ahead = draw(start, start, true);
    for (int frame : kShots) {
      const std::string shot = std::to_string(frame) + ".png";
      expectAsDrawnInTurn(dir / (start + shot), dir / ("in-turn" + shot), frame);
    }
    // The lamp, the walkers and the button lie wholly under the cover or off the
    // screen: they are made for the second frame. From then on every picture and
    // stretched copy is made in the frame it would have been.
    ASSERT_EQ(ahead.made.size(), inTurn.made.size()) << start;
    EXPECT_LT(ahead.made[0], inTurn.made[0]) << start;
    EXPECT_EQ(ahead.made[0] + ahead.made[1], inTurn.made[0] + inTurn.made[1]) << start;
    EXPECT_TRUE(std::equal(ahead.made.begin() + 2, ahead.made.end(), inTurn.made.begin() + 2)) << start;
  }
  EXPECT_EQ(kept("warm"), kept("in-turn"));
}

// The part of the slid cover that shows goes in as a piece of its own, read from the
// store on a warm start and copied from the raster just made on a first: the frames are
// those drawn in turn.
TEST_P(CoveredFirstFrame, ASlidCoverShowsAsDrawnInTurn) {
  if (GetParam() && (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)) {
    GTEST_SKIP() << "no display for a window";
  }
  if (GetParam() && !acceleratedRenderer()) GTEST_SKIP() << "no GPU renderer for a window here";
  draw("in-turn", "in-turn", false, slidCover);
  fs::copy(dir / "in-turn", dir / "warm", fs::copy_options::recursive);
  draw("warm", "warm", true, slidCover);
  draw("cold", "cold", true, slidCover);
  for (int frame : kShots) {
    const std::string shot = std::to_string(frame) + ".png";
    expectAsDrawnInTurn(dir / ("warm" + shot), dir / ("in-turn" + shot), frame);
    expectAsDrawnInTurn(dir / ("cold" + shot), dir / ("in-turn" + shot), frame);
  }
  EXPECT_EQ(kept("cold"), kept("in-turn"));
}

INSTANTIATE_TEST_SUITE_P(OffscreenAndOnTheGpu, CoveredFirstFrame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "OnTheGpu" : "Offscreen"; });

// Listing the pictures draws the scene once more: the input keeps the screen it had and
// a recording hears nothing of it.
TEST_F(PreparedFirstFrame, TheGameSeesNothingOfIt) {
  struct Sizes final : InputWatcher {
    void pointer(int, PointerPhase, Vec2) override {}
    void key(std::string_view, bool) override {}
    void padButton(int, PadInput, bool) override {}
    void padAxis(int, PadAxis, float) override {}
    void padGone(int) override {}
    void focusLost() override {}
    void screenSize(IVec2) override { ++heard; }
    void safeInsets(SafeInsets) override { ++heard; }
    void inputPhase() override {}
    int heard = 0;
  } sizes;
  SaveStore store(":memory:");
  Engine engine(store, 1);
  engine.scenes().add(0, "street", street);
  engine.scenes().openNow(0);
  engine.frame(1.f / 60);
  engine.input().setScreenSize({300, 200});
  engine.input().watch(&sizes);
  RendererSettings settings;
  settings.assetDir = CROSSTOWN_SOURCE_DIR "/tests/sdl/assets";
  std::string error;
  std::unique_ptr<SdlRenderer> renderer = SdlRenderer::offscreen({640, 360}, settings, &engine.log(), error);
  ASSERT_TRUE(renderer) << error;
  renderer->prepare(engine.scene());
  EXPECT_EQ(engine.input().screenSize(), (IVec2{300, 200}));
  EXPECT_EQ(sizes.heard, 0);
  EXPECT_EQ(engine.input().watcher(), &sizes);
  engine.input().watch(nullptr);
}

}  // namespace
}  // namespace ct
