// A list that slides inside a panel that clips it: a card half out of the panel shows
// its half inside, cut at the panel's edge, and nothing of it outside.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/sdl/renderer.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui.h"
#include "tests/sdl/png_reader.h"
#include "tests/temp_folder.h"

namespace ct {
namespace {

class ClippedList : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().setEcho(false);
    engine.scenes().add(0, "list", [](Scene& s) {
      Object& panel = s.create("panel");
      panel.add<UiRect>().size = {600, 400};
      panel.get<UiRect>()->clip = true;
      panel.add<Image>().color = Color::rgb(0x203040);
      // The strip slid so that its card lies across the panel's right edge, a card of
      // a picture with a price over its left part.
      Object& strip = s.create("strip", &panel);
      strip.add<UiRect>().size = {600, 400};
      strip.transform.position.x = 300;
      Object& card = s.create("card", &strip);
      card.add<UiRect>().size = {300, 240};
      card.add<Image>().image = "ui/button_small";
      Object& price = s.create("price", &card);
      price.add<UiRect>().size = {120, 60};
      price.transform.position.x = -80;
      price.add<Label>().setText("120");
    });
    engine.scenes().openNow(0);
    RendererSettings settings;
    settings.assetDir = CROSSTOWN_SOURCE_DIR "/assets";
    std::string error;
    renderer = SdlRenderer::offscreen({1280, 720}, settings, &engine.log(), error);
    ASSERT_TRUE(renderer) << error;
    engine.setRenderer(renderer.get());
  }
  void TearDown() override { engine.setRenderer(nullptr); }

  // The frame as drawn with the panel clipping or not, and with the card or without.
  std::unique_ptr<Png> frame(bool clips, bool card) {
    engine.scene().findAny("panel")->get<UiRect>()->clip = clips;
    engine.scene().findAny("card")->setActive(card);
    for (int i = 0; i < 4; ++i) engine.frame(1.f / 60);
    std::string error;
    EXPECT_TRUE(renderer->screenshot(folder / "list.png", error)) << error;
    return std::make_unique<Png>(folder / "list.png");
  }

  SaveStore store{":memory:"};
  Engine engine{store, 7};
  std::unique_ptr<SdlRenderer> renderer;
  test::TempFolder folder;
};

TEST_F(ClippedList, ACardMidSlideShowsItsPartInsideThePanelAndNothingOutside) {
  const auto clipped = frame(true, true), whole = frame(false, true), without = frame(true, false);
  ASSERT_TRUE(clipped->loaded() && whole->loaded() && without->loaded());
  // The panel, 600x400 reference pixels at two thirds of a pixel each, in the middle:
  // its edges from 440 to 840 across and from 227 to 493 down, give or take a pixel.
  auto same = [](const Png& a, const Png& b, int x, int y) {
    const Rgb p = a.at(x, y), q = b.at(x, y);
    return p.r == q.r && p.g == q.g && p.b == q.b;
  };
  int inside = 0, shown = 0, outside = 0;
  for (int y = 150; y < 570; ++y)
    for (int x = 700; x < 1000; ++x) {
      const bool in = x > 441 && x < 839 && y > 228 && y < 492;
      const bool out = x > 841 || y < 226 || y > 494;
      if (in) {
        inside += !same(*clipped, *whole, x, y);
        shown += !same(*clipped, *without, x, y);
      }
      if (out) outside += !same(*clipped, *without, x, y);
    }
  EXPECT_EQ(inside, 0) << "pixels inside the panel unlike the card drawn whole";
  EXPECT_GT(shown, 100 * 100) << "pixels of the card inside the panel";
  EXPECT_EQ(outside, 0) << "pixels outside the panel unlike a panel without the card";
}

}  // namespace
}  // namespace ct
