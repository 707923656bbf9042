// The battle's interface on screens from 4:3 to 21:9: no label, bar or button of the
// HUD lies over another, with everything it can show shown (the healing items, the
// painkiller and its bar), for either hand and the smallest and largest controls; the
// left-handed controls sit where they say and still take two fingers at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/harness/fingers.h"
#include "platform/render/render.h"
#include "scenes/settings.h"
#include "street_world.h"

namespace ct::test {
namespace {

bool inside(const Object& o, const Object& ancestor) {
  for (const Object* a = &o; a; a = a->parent())
    if (a == &ancestor) return true;
  return false;
}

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

TEST(Hud, NothingOverlapsAtAnyAspectRatioForEitherHandAndEverySize) {
  const struct {
    int leftHanded, size;
  } layouts[] = {{0, 100}, {0, 60}, {0, 140}, {1, 60}, {1, 140}};
  for (const auto& layout : layouts) {
    for (const IVec2 screen : {IVec2{1440, 1080}, IVec2{1920, 1080}, IVec2{2400, 1080}, IVec2{2520, 1080}}) {
      SCOPED_TRACE(std::to_string(layout.leftHanded) + " " + std::to_string(layout.size));
      Street s;
      s.setKey(settings::leftHanded.name(), layout.leftHanded);
      s.setKey(settings::buttonSize.name(), layout.size);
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
}

// Left-handed at the largest size: walking on the right half of the screen (left of
// right, as on the other side), fire and reload on the left half (fire nearer the
// edge); one finger walks right while another fires.
TEST(Hud, LeftHandedControlsSitWhereTheySayAndTwoFingersWalkAndFireAtOnce) {
  for (const IVec2 screen : {IVec2{1440, 1080}, IVec2{2520, 1080}}) {
    SCOPED_TRACE(screen.x);
    Street s;
    s.setKey(settings::leftHanded.name(), 1);
    s.setKey(settings::buttonSize.name(), 140);
    s.engine.input().setScreenSize(screen);
    s.startBattle();
    s.quietSpawner();
    const Canvas& canvas = s.scene().canvas();
    auto centre = [&](const char* name) {
      const ScreenRect r = canvas.rectOf(s.find(std::string("/Canvas/ControlButton/") + name));
      return r.x + r.w / 2;
    };
    const float middle = float(screen.x) / 2;
    EXPECT_GT(centre("LeftButton"), middle);
    EXPECT_GT(centre("RightButton"), centre("LeftButton"));
    EXPECT_LT(centre("ShotButton"), middle);
    EXPECT_LT(centre("ShotButton"), centre("ReloadButton"));
    EXPECT_LT(centre("ReloadButton"), middle);

    Fingers fingers(s.engine);
    ASSERT_EQ(fingers.press("OnPointerDownRight"), Fingers::Result::Done);
    ASSERT_EQ(fingers.press("OnPointerDownShot"), Fingers::Result::Done);
    const float from = s.find("/Men").transform.position.x;
    const int magazine = s.guns().b;
    s.frames(30);
    EXPECT_GT(s.find("/Men").transform.position.x, from) << "walked right";
    EXPECT_LT(s.guns().b, magazine) << "fired";
    EXPECT_TRUE(s.person().right);
  }
}

// Once the street has opened, its cover has slid wholly off the screen, on every shape
// a battle is played on.
TEST(Hud, TheCoverLeavesTheWholeScreenOnEveryShape) {
  for (IVec2 shape : {IVec2{1080, 1080}, IVec2{1920, 1080}, IVec2{2520, 1080}, IVec2{3240, 1080}}) {
    Street s;
    s.engine.input().setScreenSize(shape);
    s.startBattle();
    s.frames(60);
    const ScreenRect cover = s.scene().canvas().rectOf(s.find("/Canvas/scenechange"));
    EXPECT_GE(cover.x, float(shape.x)) << shape.x << "x" << shape.y;
  }
}

// In the middle of the street, facing either way, the character is seen whole: no
// control of the battle lies over it, for either hand at any size of the controls, on
// the shapes from a square to 3:1.
TEST(Hud, NoControlCoversTheCharacterInTheMiddleOfTheStreet) {
  const float middle = (Person::kLeftBound + Person::kRightBound) / 2;
  for (const IVec2 screen : {IVec2{1080, 1080}, IVec2{1440, 1080}, IVec2{1920, 1080}, IVec2{2400, 1080}, IVec2{3240, 1080}})
    for (int leftHanded : {0, 1})
      for (int size : {settings::buttonSize.lowest(), settings::buttonSize.fallback(), settings::buttonSize.highest()})
        for (const char* facing : {"d", "a"}) {
          SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + (leftHanded ? ", left hand" : "") +
                       ", size " + std::to_string(size) + ", walking " + facing);
          Street s(7, ":memory:", street::Art::Drawn);
          s.setKey(settings::leftHanded.name(), leftHanded);
          s.setKey(settings::buttonSize.name(), size);
          s.engine.input().setScreenSize(screen);
          s.startBattle();
          s.quietSpawner();
          s.find("/Men").transform.position.x = middle;
          s.engine.input().key(facing, true);
          s.frames(2);
          s.engine.input().key(facing, false);
          s.frames(180);  // the camera settles
          const Camera& camera = *s.find("/Main Camera").get<Camera>();
          const Vec3 c = camera.object().worldPosition();
          const float perUnit = float(screen.y) / camera.height;
          const WorldBox body = picturesOf(s.find("/Men"));
          const ScreenRect seen{float(screen.x) / 2 + (body.left - c.x) * perUnit,
                                float(screen.y) / 2 - (body.top - c.y) * perUnit, (body.right - body.left) * perUnit,
                                (body.top - body.bottom) * perUnit};
          const Canvas& canvas = s.scene().canvas();
          for (const UiNode& n : canvas.layOut()) {
            if (!Canvas::shown(n.button) && !Canvas::shown(n.hold)) continue;
            if (!inside(*n.object, s.find("/Canvas/ControlButton"))) continue;
            EXPECT_FALSE(overlap(n.layout.rect, seen)) << n.object->name() << " covers the character";
          }
        }
}

// The health bar fills health / 200 of its length, as the rules say; the part beyond the
// character's own maximum is drawn shut, so full health fills everything still open.
TEST(Hud, TheHealthBarShowsTheCharactersOwnMaximum) {
  const struct {
    int helmet, maximum;
  } cases[] = {{0, 100}, {1, 120}, {5, 175}};
  for (const auto& c : cases) {
    SCOPED_TRACE("maximum " + std::to_string(c.maximum));
    Street s;
    s.setKey(saved::helmet, c.helmet);
    s.setKey(saved::PlayerHP, c.maximum);
    s.startBattle();
    const Canvas& canvas = s.scene().canvas();
    const ScreenRect frame = canvas.rectOf(s.find("/Canvas/ControlButton/Hp"));
    const ScreenRect shut = canvas.rectOf(s.find("/Canvas/ControlButton/Hp/HPbeyond"));
    auto fill = [&] { return canvas.rectOf(s.find("/Canvas/ControlButton/Hp/HPline")); };
    const float whole = fill().w * 200 / float(c.maximum);  // the fill's length at 200
    EXPECT_NEAR(fill().x + fill().w, shut.x, 0.5f) << "full health reaches the shut part";
    EXPECT_NEAR(shut.x + shut.w, fill().x + whole, 0.5f) << "which ends where the fill of 200 would";
    EXPECT_TRUE(shut.within(frame));
    s.person().PlayerHP = float(c.maximum) / 2;
    s.frames(1);
    EXPECT_NEAR(fill().w, whole * float(c.maximum) / 400, 0.5f) << "the fill is still health / 200";
    EXPECT_EQ(canvas.rectOf(s.find("/Canvas/ControlButton/Hp/HPbeyond")).x, shut.x);
  }
}

}  // namespace
}  // namespace ct::test
