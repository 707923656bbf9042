// The battle's interface on screens from 4:3 to 21:9: no label, bar or button of the
// HUD lies over another, with everything it can show shown (the healing items, the
// painkiller and its bar).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "street_world.h"

namespace ct::test {
namespace {

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The rectangles of `o` and everything under it that draws or takes a finger.
void collect(const Canvas& canvas, const Object& o, std::vector<ScreenRect>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.get<Image>() || o.get<Label>() || o.get<Button>() || o.get<HoldControl>()) {
    const ScreenRect r = canvas.rectOf(o);
    if (!r.empty()) out.push_back(r);
  }
  for (const Object* c : o.children()) collect(canvas, *c, out);
}

TEST(Hud, NothingOverlapsAtAnyAspectRatio) {
  for (const IVec2 screen : {IVec2{1440, 1080}, IVec2{1920, 1080}, IVec2{2400, 1080}, IVec2{2520, 1080}}) {
    Street s;
    s.engine.input().setScreenSize(screen);
    for (const char* k : {"apk", "adn", "f"}) s.setKey(k, 2);  // the bigger variant of every item
    s.startBattle();
    s.find("/Canvas/ControlButton/Painkill").setActive(true);
    s.frames(1);
    const Canvas& canvas = s.scene().canvas();
    // Each element of the HUD with its own parts: a bar in its frame, a button's icon
    // and caption, the healing items in their panel.
    const Object& hud = s.find("/Canvas/ControlButton");
    std::vector<std::pair<std::string, std::vector<ScreenRect>>> parts;
    for (const Object* element : hud.children()) {
      std::vector<ScreenRect> rects;
      collect(canvas, *element, rects);
      if (!rects.empty()) parts.emplace_back(element->name(), std::move(rects));
    }
    ASSERT_GE(parts.size(), 9u);
    const ScreenRect whole{0, 0, float(screen.x), float(screen.y)};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (const ScreenRect& r : parts[i].second) {
        EXPECT_TRUE(r.x >= whole.x && r.y >= whole.y && r.x + r.w <= whole.w && r.y + r.h <= whole.h)
            << parts[i].first << " leaves the " << screen.x << "x" << screen.y << " screen";
      }
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        for (const ScreenRect& a : parts[i].second)
          for (const ScreenRect& b : parts[j].second)
            EXPECT_FALSE(overlap(a, b)) << parts[i].first << " and " << parts[j].first << " overlap at "
                                        << screen.x << "x" << screen.y;
    }
  }
}

}  // namespace
}  // namespace ct::test
