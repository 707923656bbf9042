// The game's own frames, drawn leaving out what later opaque pictures hide, are the
// frames drawn in full, byte for byte: every scene's first frames (the start menu under
// the intro's cover, the shop, the inventory, the coin screen) and a battle the bot plays.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bot/bot.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/sdl/renderer.h"
#include "tests/sdl/screenshot_bytes.h"
#include "platform/store/save_store.h"
#include "scenes/key_bindings.h"
#include "scenes/scenes.h"

namespace ct {
namespace {

class GameFrames : public ::testing::Test {
 protected:
  // Opens `scene` on a new save; the engine draws into `culled`, and every frame is
  // drawn again into `full`.
  void open(int scene) {
    TearDown();
    engine.reset();  // before the store it saves into
    store = std::make_unique<SaveStore>(":memory:");
    engine = std::make_unique<Engine>(*store, 7);
    engine->log().setEcho(false);
    registerScenes(engine->scenes());
    engine->bindings().setTable(keyBindings());
    engine->scenes().openNow(scene);
    for (bool drawHidden : {false, true}) {
      RendererSettings settings;
      settings.assetDir = CROSSTOWN_SOURCE_DIR "/assets";
      settings.drawHidden = drawHidden;
      std::string error;
      (drawHidden ? full : culled) = SdlRenderer::offscreen({1280, 720}, settings, &engine->log(), error);
      ASSERT_TRUE(drawHidden ? full : culled) << error;
    }
    engine->setRenderer(culled.get());
  }
  void TearDown() override {
    if (engine) engine->setRenderer(nullptr);
  }
  void frame() {
    engine->frame(1.f / 60);
    if (engine->time().frameCount() == 1) full->prepare(engine->scene());
    drawScene(engine->scene(), *full);
    full->end();
    EXPECT_LE(culled->lastFrame().drawCalls, full->lastFrame().drawCalls) << "frame " << engine->time().frameCount();
  }
  bool alike() { return screenshotBytes(*culled, "game-culled.png") == screenshotBytes(*full, "game-full.png"); }

  std::unique_ptr<SaveStore> store;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlRenderer> culled, full;
};

TEST_F(GameFrames, EveryScenesFirstFramesAreAsDrawnInFull) {
  for (int scene = 0; scene < 4; ++scene) {
    open(scene);
    int leftOut = 0;
    for (int n = 1; n <= 30; ++n) {
      frame();
      leftOut += culled->lastFrame().leftOut;
      if (n == 1 || n == 2 || n == 30) {
        EXPECT_TRUE(alike()) << "scene " << scene << ", frame " << n;
      }
    }
    EXPECT_GT(leftOut, 0) << "scene " << scene;
  }
}

TEST_F(GameFrames, ABattleIsAsDrawnInFull) {
  open(0);
  Bot bot(*engine, 7);
  engine->setBeforeFrame([&] { bot.beforeFrame(); });
  int leftOut = 0, cut = 0;
  for (int n = 1; n <= 900; ++n) {
    frame();
    leftOut += culled->lastFrame().leftOut;
    cut += culled->lastFrame().cut;
    if (n % 300 == 0) {
      EXPECT_TRUE(alike()) << "frame " << n;
    }
  }
  engine->setBeforeFrame(nullptr);
  EXPECT_GT(leftOut, 0);
  EXPECT_GT(cut, 0);
}

}  // namespace
}  // namespace ct
