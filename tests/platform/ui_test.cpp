#include "platform/ui.h"

#include <gtest/gtest.h>

#include "test_world.h"

namespace ct {
namespace {

using test::World;

Object& control(Scene& s, const char* name, Vec2 anchor, Vec2 offset, Vec2 size, Object* parent = nullptr) {
  Object& o = s.create(name, parent);
  o.transform.position = {offset.x, offset.y, 0};
  auto& r = o.add<UiRect>();
  r.anchor = anchor;
  r.size = size;
  return o;
}

TEST(Canvas, AnchorsKeepCornersInPlaceOnEveryShape) {
  struct Case {
    IVec2 screen;
    ScreenRect bottomLeft, topRight;
  };
  // A 200-pixel square centred 100 reference pixels in from two corners; the whole layout is
  // scaled so it fits the narrower side.
  const Case cases[] = {
      {{1920, 1080}, {0, 880, 200, 200}, {1720, 0, 200, 200}},
      {{960, 540}, {0, 440, 100, 100}, {860, 0, 100, 100}},
      {{1440, 1080}, {0, 930, 150, 150}, {1290, 0, 150, 150}},   // 4:3
      {{2520, 1080}, {0, 880, 200, 200}, {2320, 0, 200, 200}},   // 21:9
  };
  for (const Case& c : cases) {
    World w([](Scene& s) {
      control(s, "bl", {0, 0}, {100, 100}, {200, 200});
      control(s, "tr", {1, 1}, {-100, -100}, {200, 200});
    });
    w.engine.input().setScreenSize(c.screen);
    ScreenRect bl = w.scene().canvas().rectOf(*w.scene().find("bl"));
    ScreenRect tr = w.scene().canvas().rectOf(*w.scene().find("tr"));
    EXPECT_FLOAT_EQ(bl.x, c.bottomLeft.x) << c.screen.x;
    EXPECT_FLOAT_EQ(bl.y, c.bottomLeft.y) << c.screen.x;
    EXPECT_FLOAT_EQ(bl.w, c.bottomLeft.w) << c.screen.x;
    EXPECT_FLOAT_EQ(tr.x, c.topRight.x) << c.screen.x;
    EXPECT_FLOAT_EQ(tr.y, c.topRight.y) << c.screen.x;
  }
}

TEST(Canvas, ScaleShrinksABarTowardsItsPivotAndAppliesToChildren) {
  World w([](Scene& s) {
    Object& bar = control(s, "bar", {0, 1}, {0, 0}, {400, 40});
    bar.get<UiRect>()->pivot = {0, 1};
    Object& list = control(s, "list", {0.5f, 0.5f}, {0, 0}, {1000, 500});
    control(s, "item", {0, 0}, {100, 0}, {100, 100}, &list);
  });
  w.engine.input().setScreenSize({1920, 1080});
  Object& bar = *w.scene().find("bar");
  bar.transform.scale = {0.25f, 1, 1};
  ScreenRect r = w.scene().canvas().rectOf(bar);
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.w, 100);
  w.scene().find("list")->transform.scale = {0.5f, 0.5f, 0};
  ScreenRect item = w.scene().canvas().rectOf(*w.scene().find("/list/item"));
  EXPECT_FLOAT_EQ(item.w, 50);
  EXPECT_FLOAT_EQ(item.x, 960 - 250 + 50 - 25);
}

struct Counts {
  int clicks = 0, presses = 0, releases = 0;
};

TEST(Canvas, TheTopmostVisibleControlTakesThePointerAndAClickNeedsDownAndUpOnIt) {
  Counts under, over;
  World w([&](Scene& s) {
    auto& a = control(s, "under", {0.5f, 0.5f}, {0, 0}, {400, 400}).add<Button>();
    a.operation = "Under";
    a.onClick = [&] { ++under.clicks; };
    auto& b = control(s, "over", {0.5f, 0.5f}, {100, 0}, {200, 200}).add<Button>();
    b.operation = "Over";
    b.onClick = [&] { ++over.clicks; };
  });
  Input& in = w.engine.input();
  in.setScreenSize({1920, 1080});
  auto tap = [&](Vec2 down, Vec2 up) {
    in.pointer(Input::kMouse, PointerPhase::Down, down);
    w.frames(1);
    in.pointer(Input::kMouse, PointerPhase::Up, up);
    w.frames(1);
  };
  tap({1060, 540}, {1060, 540});  // where both lie, the later one is on top
  EXPECT_EQ(over.clicks, 1);
  EXPECT_EQ(under.clicks, 0);
  tap({860, 540}, {860, 540});
  EXPECT_EQ(under.clicks, 1);
  tap({860, 540}, {1500, 900});  // slid off before letting go: no click
  EXPECT_EQ(under.clicks, 1);
  w.scene().find("over")->setActive(false);
  tap({1060, 540}, {1060, 540});
  EXPECT_EQ(under.clicks, 2);
  EXPECT_EQ(over.clicks, 1);
  Vec2 free;
  w.scene().findAny("over")->setActive(true);
  ASSERT_TRUE(w.scene().canvas().freePointOf(*w.scene().find("under")->get<Button>(), free));
  EXPECT_EQ(w.scene().canvas().controlAt(free), w.scene().find("under")->get<Button>());
}

TEST(Canvas, EveryFingerHoldsItsOwnControl) {
  Counts walk, fire;
  World w([&](Scene& s) {
    auto& a = control(s, "walk", {0, 0}, {200, 200}, {180, 180}).add<HoldControl>();
    a.pressOperation = "OnPointerDownRight";
    a.onPress = [&] { ++walk.presses; };
    a.onRelease = [&] { ++walk.releases; };
    auto& b = control(s, "fire", {1, 0}, {-200, 200}, {180, 180}).add<HoldControl>();
    b.pressOperation = "OnPointerDownShot";
    b.onPress = [&] { ++fire.presses; };
    b.onRelease = [&] { ++fire.releases; };
  });
  Input& in = w.engine.input();
  in.setScreenSize({1920, 1080});
  in.pointer(1, PointerPhase::Down, {200, 880});
  w.frames(1);
  in.pointer(2, PointerPhase::Down, {1720, 880});
  w.frames(1);
  EXPECT_EQ(walk.presses, 1);
  EXPECT_EQ(fire.presses, 1);
  in.pointer(1, PointerPhase::Move, {900, 500});  // the walking finger slides away, still held
  in.pointer(2, PointerPhase::Up, {1720, 880});
  w.frames(1);
  EXPECT_EQ(fire.releases, 1);
  EXPECT_EQ(walk.releases, 0);
  in.pointer(1, PointerPhase::Up, {900, 500});
  w.frames(1);
  EXPECT_EQ(walk.releases, 1);
  EXPECT_TRUE(w.scene().canvas().pressByOperation("OnPointerDownShot", 1000));
  EXPECT_TRUE(w.scene().canvas().releasePointer(1000));
  EXPECT_EQ(fire.presses, 2);
  EXPECT_EQ(fire.releases, 2);
}

TEST(Input, ThePrimaryPointerIsTheMouseOrTheFirstFinger) {
  Input in;
  in.pointer(3, PointerPhase::Down, {10, 10});
  in.pointer(4, PointerPhase::Down, {50, 50});
  in.beginFrame();
  EXPECT_TRUE(in.pointerWentDown());
  EXPECT_EQ(in.pointerPosition(), (Vec2{10, 10}));
  in.pointer(4, PointerPhase::Up, {60, 60});
  in.beginFrame();
  EXPECT_FALSE(in.pointerWentUp());
  in.pointer(3, PointerPhase::Up, {20, 30});
  in.key("space", true);
  in.beginFrame();
  EXPECT_TRUE(in.pointerWentUp());
  EXPECT_EQ(in.pointerPosition(), (Vec2{20, 30}));
  EXPECT_TRUE(in.keyWentDown("space"));
  EXPECT_TRUE(in.keyHeld("space"));
  in.key("space", false);
  in.beginFrame();
  EXPECT_TRUE(in.keyWentUp("space"));
  EXPECT_FALSE(in.keyHeld("space"));
}

}  // namespace
}  // namespace ct
