// The canvas in the real frame loop: layouts on screens of every shape, and pointers
// routed to the controls by the engine's input phase.

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/harness/fingers.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct {
namespace {

constexpr float kFrame = 1.f / 60;

// The store is declared before the engine that refers to it. Handlers made by button() and hold()
// capture this Ui's address, so it must stay in place while its scene lives.
struct Ui {
  SaveStore store{":memory:"};
  Engine engine{store, 3};
  std::vector<std::string> log;  // "click A", "press Walk", "release Walk"

  // The screen size is set before the scene is built and opened, so layouts are measured against
  // it from the start.
  void open(IVec2 screen, std::function<void(Scene&)> build) {
    engine.log().setEcho(false);
    engine.input().setScreenSize(screen);
    engine.scenes().add(0, "ui", std::move(build));
    engine.scenes().openNow(0);
  }
  Canvas& canvas() { return engine.scene().canvas(); }
  // Finds hidden objects too, which lets a test show them again. The name must exist, as the
  // result is dereferenced unchecked.
  Object& find(std::string_view name) { return *engine.scene().findAny(name); }
  ScreenRect rect(std::string_view name) { return canvas().rectOf(find(name)); }

  // A frame with these pointer events queued before it.
  void frame(std::initializer_list<PointerEvent> events = {}) {
    // Events are queued in list order ahead of the step, so several fingers, or a move and a lift,
    // can fall within one frame.
    for (const PointerEvent& e : events) engine.input().pointer(e.id, e.phase, e.position);
    engine.frame(kFrame);
  }
  // Down and up go into separate frames, as a click needs both.
  void tap(Vec2 at, int id = Input::kMouse) {
    frame({{id, PointerPhase::Down, at}});
    frame({{id, PointerPhase::Up, at}});
  }

  // Anchor is a fraction of the parent's rectangle and pivot a fraction of the panel's own, with y
  // upward: {0, 0} is bottom left, {1, 1} top right. The offset `at` is in layout units, before
  // the canvas scale.
  static Object& panel(Scene& s, std::string name, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 at = {},
                       Object* parent = nullptr) {
    Object& o = s.create(std::move(name), parent);
    auto& r = o.add<UiRect>();
    r.anchor = anchor, r.pivot = pivot, r.size = size;
    o.transform.position = {at.x, at.y, 0};
    return o;
  }
  // Placed by its offset from the screen's centre. The name doubles as the operation, so tests can
  // look it up either way.
  Button& button(Scene& s, std::string name, Vec2 at, Vec2 size = {200, 200}) {
    Object& o = panel(s, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
    auto& b = o.add<Button>();
    b.operation = name;
    b.onClick = [this, name] { log.push_back("click " + name); };
    return b;
  }
  // The anchor serves as pivot too, so a control anchored at a corner lies wholly inside the
  // screen. Pressing and releasing have operations of their own, such as "pressWalk" and
  // "releaseWalk".
  HoldControl& hold(Scene& s, std::string name, Vec2 anchor, Vec2 at = {}) {
    Object& o = panel(s, name, anchor, anchor, {200, 200}, at);
    auto& h = o.add<HoldControl>();
    h.pressOperation = "press" + name;
    h.releaseOperation = "release" + name;
    h.onPress = [this, name] { log.push_back("press " + name); };
    h.onRelease = [this, name] { log.push_back("release " + name); };
    return h;
  }
};

using Log = std::vector<std::string>;

// Screen rectangles are in pixels with y downward from the top left, the opposite of the layout's
// y.
void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.w, w, 0.01f);
  EXPECT_NEAR(r.h, h, 0.01f);
}

TEST(Canvas, AnchorsPinCornersOnScreensFrom4To3To21To9) {
  struct Case {
    IVec2 screen;
    float scale;
  };
  // The expected scale is the smaller of width / 1920 and height / 1080: 1440x1080 gives min(0.75,
  // 1) = 0.75, while 2520x1080 stays at 1 and only gains room at the sides.
  for (Case c : {Case{{1920, 1080}, 1}, Case{{1280, 720}, 2.f / 3}, Case{{1440, 1080}, 0.75f},
                 Case{{1024, 768}, 1024.f / 1920}, Case{{2520, 1080}, 1}, Case{{3440, 1440}, 4.f / 3}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    EXPECT_FLOAT_EQ(Canvas::scaleFor(c.screen), c.scale);
    Ui ui;
    ui.open(c.screen, [](Scene& s) {
      Ui::panel(s, "BottomLeft", {0, 0}, {0, 0}, {100, 50});
      Ui::panel(s, "TopRight", {1, 1}, {1, 1}, {100, 50});
      Ui::panel(s, "TopLeftInset", {0, 1}, {0, 1}, {100, 50}, {20, -10});
      Object& bar = Ui::panel(s, "BottomRightBar", {1, 0}, {1, 0}, {400, 100});
      Ui::panel(s, "BarTopRight", {1, 1}, {1, 1}, {40, 40}, {}, &bar);
    });
    float w = float(c.screen.x), h = float(c.screen.y), s = c.scale;
    // The y axis flips here: at 1280x720 a panel 50 units tall on the bottom edge has its top at
    // 720 - 50 * 2/3 = 686.67.
    expectRect(ui.rect("BottomLeft"), 0, h - 50 * s, 100 * s, 50 * s);
    expectRect(ui.rect("TopRight"), w - 100 * s, 0, 100 * s, 50 * s);
    expectRect(ui.rect("TopLeftInset"), 20 * s, 10 * s, 100 * s, 50 * s);
    // Anchored to the bar, not the screen: its top is the bar's top, 100 units above the bottom
    // edge.
    expectRect(ui.rect("BarTopRight"), w - 40 * s, h - 100 * s, 40 * s, 40 * s);
  }
}

// A notched phone held sideways: what is anchored sits inside the safe area and is
// scaled to fit it; what stretches fills the whole screen, and its anchored children
// keep to the safe area too.
TEST(Canvas, AnchorsKeepToTheSafeAreaAndStretchesFillTheScreen) {
  Ui ui;
  ui.engine.input().setSafeInsets({141, 0, 141, 63});
  ui.open({2532, 1170}, [](Scene& s) {
    Ui::panel(s, "BottomLeft", {0, 0}, {0, 0}, {100, 50});
    Ui::panel(s, "TopRight", {1, 1}, {1, 1}, {100, 50});
    Object& fill = s.create("Fill");
    fill.add<UiRect>().stretch = true;
    Ui::panel(s, "InFill", {0, 1}, {0, 1}, {100, 50}, {}, &fill);
  });
  const float k = std::min(2250.f / 1920, 1107.f / 1080);
  expectRect(ui.rect("BottomLeft"), 141, 1107 - 50 * k, 100 * k, 50 * k);
  expectRect(ui.rect("TopRight"), 2391 - 100 * k, 0, 100 * k, 50 * k);
  expectRect(ui.rect("Fill"), 0, 0, 2532, 1170);
  expectRect(ui.rect("InFill"), 141, 0, 100 * k, 50 * k);
  // Insets that leave no room for the game are not followed.
  ui.engine.input().setSafeInsets({2000, 0, 0, 0});
  expectRect(ui.rect("BottomLeft"), 0, 1170 - 50 * 1170.f / 1080, 100 * 1170.f / 1080, 50 * 1170.f / 1080);
}

TEST(Canvas, ScaleShrinksTowardThePivotAndCarriesToChildren) {
  Ui ui;
  ui.open({1280, 720}, [](Scene& s) {
    Object& bar = Ui::panel(s, "bar", {0, 1}, {0, 1}, {600, 60});
    Object& fill = Ui::panel(s, "HPline", {0, 0.5f}, {0, 0.5f}, {600, 60}, {}, &bar);
    // Centred 10 units past the fill's right end. With the fill at 0.4 the offset becomes 4 and
    // the width 8, so the left edge lands at 240 + 4 - 4 = 240 units.
    Ui::panel(s, "mark", {1, 0.5f}, {0.5f, 0.5f}, {20, 20}, {10, 0}, &fill);
  });
  const float k = 2.f / 3;
  Object& fill = ui.find("HPline");
  // The fill's pivot is its left edge, so 600 units shrink to 240 with x staying at 0, as a
  // draining bar should.
  fill.transform.scale.x = 0.4f;
  expectRect(ui.rect("HPline"), 0, 0, 240 * k, 60 * k);
  // The child sits at the fill's right end and is squeezed with it; its offset is too.
  expectRect(ui.rect("mark"), 240 * k, 20 * k, 8 * k, 20 * k);
  // A negative scale must give an empty rectangle just as zero does, not one mirrored to the left
  // of the pivot.
  for (float gone : {0.f, -0.5f}) {
    fill.transform.scale.x = gone;
    EXPECT_TRUE(ui.rect("HPline").empty()) << gone;
    EXPECT_EQ(ui.rect("HPline").x, 0) << gone;
    EXPECT_TRUE(ui.rect("mark").empty()) << gone;
  }
}

TEST(Canvas, TopmostShownControlUnderThePointerTakesIt) {
  Ui ui;
  ui.open({1920, 1080}, [&](Scene& s) {
    ui.button(s, "A", {0, 0});
    ui.button(s, "B", {50, 0});  // drawn over the right part of A
    // Created last, so once shown it lies over both buttons.
    Object& backdrop = Ui::panel(s, "backdrop", {0.5f, 0.5f}, {0.5f, 0.5f}, {1920, 1080});
    backdrop.add<Image>().blocksPointer = true;
    backdrop.setActive(false);
  });
  // A spans x 860 to 1060 and B 910 to 1110, so 990 is in both and 870 in A alone.
  Vec2 overlap{990, 540}, onlyA{870, 540};
  ui.tap(overlap);
  ui.tap(onlyA);
  EXPECT_EQ(ui.log, (Log{"click B", "click A"}));

  ui.log.clear();
  ui.find("B").setActive(false);
  ui.tap(overlap);
  ui.find("B").setActive(true);
  // A disabled button lets the pointer through to the one beneath, as a hidden one does.
  ui.find("B").get<Button>()->setEnabled(false);
  ui.tap(overlap);
  EXPECT_EQ(ui.log, (Log{"click A", "click A"}));

  ui.log.clear();
  ui.find("backdrop").setActive(true);  // a modal panel's backdrop swallows the tap
  ui.tap(overlap);
  EXPECT_EQ(ui.log, Log{});
  EXPECT_EQ(ui.canvas().controlAt(overlap), ui.find("backdrop").get<Image>());
}

TEST(Canvas, AClickNeedsDownAndUpOnTheSameButton) {
  Ui ui;
  ui.open({1920, 1080}, [&](Scene& s) {
    ui.button(s, "A", {-300, 0});
    ui.button(s, "B", {300, 0});
  });
  // The centres of A and B, 300 pixels either side of 960 at scale 1, and a point on neither.
  Vec2 a{660, 540}, b{1260, 540}, nowhere{100, 100};
  ui.frame({{0, PointerPhase::Down, a}});
  // Three ways to miss: down on A and up on B, down on A and up on nothing, down on nothing and up
  // on B.
  ui.frame({{0, PointerPhase::Move, b}, {0, PointerPhase::Up, b}});
  ui.frame({{0, PointerPhase::Down, a}, {0, PointerPhase::Move, nowhere}});
  ui.frame({{0, PointerPhase::Up, nowhere}});
  ui.frame({{0, PointerPhase::Down, nowhere}});
  ui.frame({{0, PointerPhase::Up, b}});
  EXPECT_EQ(ui.log, Log{});
  // Wandering off and back before letting go still clicks.
  ui.frame({{0, PointerPhase::Down, a}, {0, PointerPhase::Move, nowhere}});
  ui.frame({{0, PointerPhase::Move, a}, {0, PointerPhase::Up, a}});
  EXPECT_EQ(ui.log, Log{"click A"});
}

TEST(Canvas, TwoFingersHoldTwoControlsEachReleasedApart) {
  Ui ui;
  ui.open({1280, 720}, [&](Scene& s) {
    ui.hold(s, "Walk", {0, 0});
    ui.hold(s, "Fire", {1, 0});
  });
  // At scale 2/3 each control is about 133 pixels square in its bottom corner, so both points are
  // well inside.
  Vec2 walk{60, 660}, fire{1220, 660};
  ui.frame({{1, PointerPhase::Down, walk}, {2, PointerPhase::Down, fire}});
  EXPECT_EQ(ui.log, (Log{"press Walk", "press Fire"}));
  // The finger belongs to the control it went down on, so lifting far away still releases Walk and
  // leaves Fire held.
  ui.frame({{1, PointerPhase::Move, {640, 100}}, {1, PointerPhase::Up, {640, 100}}});  // slides off, lifts
  EXPECT_EQ(ui.log.back(), "release Walk");
  ui.frame({{1, PointerPhase::Down, walk}});
  // A held control hidden meanwhile is still let go, so its walk flag never sticks.
  ui.find("Fire").setActive(false);
  ui.frame({{2, PointerPhase::Up, fire}, {1, PointerPhase::Up, walk}});
  EXPECT_EQ(ui.log, (Log{"press Walk", "press Fire", "release Walk", "press Walk", "release Fire",
                         "release Walk"}));
}

// A finger can only touch what the screen showed: a walk button brought up by a tap
// that lifts in the same frame is pressed from the next frame on, not by a finger that
// came down on its place in that frame.
TEST(Canvas, AControlShownByATouchTakesPointersFromTheNextFrame) {
  Ui ui;
  ui.open({1280, 720}, [&](Scene& s) {
    ui.hold(s, "Walk", {0, 0}).object().setActive(false);
    // Replaces the handler button() installed, so it has to log the click itself.
    ui.button(s, "Start", {-400, 0}).onClick = [&ui] {
      ui.log.push_back("click Start");
      ui.find("Walk").setActive(true);
    };
  });
  Vec2 start{373, 360}, walk{60, 660};
  ui.frame({{0, PointerPhase::Down, start}});
  // Finger 0's lift shows Walk before finger 1's down is handled, yet that down must find nothing
  // there.
  ui.frame({{0, PointerPhase::Up, start}, {1, PointerPhase::Down, walk}});
  EXPECT_EQ(ui.log, Log{"click Start"});
  // Finger 1 took no control, so its lift logs no release; finger 2 then presses Walk normally.
  ui.frame({{1, PointerPhase::Up, walk}, {2, PointerPhase::Down, walk}});
  EXPECT_EQ(ui.log, (Log{"click Start", "press Walk"}));
}

TEST(Canvas, APressHandlerThatRaisesItsControlMovesItsRectangle) {
  Ui ui;
  HoldControl* h = nullptr;
  ui.open({1280, 720}, [&](Scene& s) { h = &ui.hold(s, "Walk", {0, 0}, {40, 40}); });
  // These replace the logging handlers. Layout y points up, so +6 moves the rectangle 6 * 2/3 = 4
  // pixels up the screen, and the release must undo exactly that.
  h->onPress = [h] { h->object().transform.position.y += 6; };
  h->onRelease = [h] { h->object().transform.position.y -= 6; };
  const float k = 2.f / 3;
  ScreenRect rest = ui.rect("Walk");
  expectRect(rest, 40 * k, 720 - 240 * k, 200 * k, 200 * k);
  ui.frame({{5, PointerPhase::Down, {rest.x + 10, rest.y + 10}}});
  expectRect(ui.rect("Walk"), rest.x, rest.y - 6 * k, rest.w, rest.h);
  // Let go outside the control, which must still run onRelease or the control would stay raised.
  ui.frame({{5, PointerPhase::Up, {0, 0}}});
  expectRect(ui.rect("Walk"), rest.x, rest.y, rest.w, rest.h);
}

TEST(Canvas, OperationsFindPressAndClickTheShownControl) {
  Ui ui;
  ui.open({1920, 1080}, [&](Scene& s) {
    ui.button(s, "Buy", {0, 0});
    // Leaves a ring of Buy 40 units wide uncovered, so freePointOf has to look beyond the centre.
    ui.button(s, "Cover", {0, 0}, {120, 120});  // hides the middle of Buy
    ui.hold(s, "Walk", {0, 0});
  });
  Canvas& canvas = ui.canvas();
  Component* buy = canvas.findControl("Buy");
  ASSERT_EQ(buy, ui.find("Buy").get<Button>());
  // A hold control is found by either of its two operations.
  EXPECT_EQ(canvas.findControl("releaseWalk"), ui.find("Walk").get<HoldControl>());
  EXPECT_EQ(canvas.findControl("nothing"), nullptr);

  Vec2 p;
  ASSERT_TRUE(canvas.freePointOf(*buy, p));
  EXPECT_EQ(canvas.controlAt(p), buy);
  ui.tap(p);
  EXPECT_TRUE(canvas.clickByOperation("Cover"));
  EXPECT_EQ(ui.log, (Log{"click Buy", "click Cover"}));

  ui.log.clear();
  // The id 100 stands for a finger that holds the control until releasePointer is given the same
  // id. Pressing by the release operation is refused, and a second release finds nothing held.
  EXPECT_TRUE(canvas.pressByOperation("pressWalk", 100));
  EXPECT_FALSE(canvas.pressByOperation("releaseWalk", 101));
  EXPECT_TRUE(canvas.releasePointer(100));
  EXPECT_FALSE(canvas.releasePointer(100));
  EXPECT_EQ(ui.log, (Log{"press Walk", "release Walk"}));

  // 400 units square around the same centre, against Buy's 200, so no free point remains.
  ui.find("Cover").get<UiRect>()->size = {400, 400};  // now covers Buy whole
  EXPECT_FALSE(canvas.freePointOf(*buy, p));
  ui.find("Cover").setActive(false);
  EXPECT_FALSE(canvas.clickByOperation("Cover"));
  EXPECT_EQ(canvas.findControl("Cover"), nullptr);
}

TEST(Label, ChangesCountOnlyWhenTheTextOrColourDiffers) {
  Label label;
  // Only differences from this starting version are checked, so its own value doesn't matter.
  unsigned v = label.version();
  label.setInt(120);
  label.setText("120");
  label.setInt(120);
  EXPECT_EQ(label.text(), "120");
  EXPECT_EQ(label.version(), v + 1);
  // Too large for 32 bits, so setInt must keep the wider value. Setting the same colour next adds
  // no version.
  label.setInt(-9000000000);
  label.setColor(label.color);
  EXPECT_EQ(label.text(), "-9000000000");
  EXPECT_EQ(label.version(), v + 2);
  label.setColor(Color::rgb(0xff0000));
  EXPECT_EQ(label.version(), v + 3);
}

// The harness's fingers reach only what a player could touch: a button and a hold
// control pushed off the screen are neither tapped nor pressed, and say why.
TEST(Fingers, TouchOnlyControlsOnTheScreen) {
  Ui ui;
  ui.open({1280, 720}, [&](Scene& s) {
    // 2000 units are 1333 pixels at this scale, putting the centre at x 1973 on a screen 1280
    // wide. Gone likewise ends up below the bottom edge.
    ui.button(s, "Far", {2000, 0});
    ui.hold(s, "Gone", {0.5f, 0.5f}, {0, -1500});
    ui.button(s, "Near", {0, 0});
  });
  ui.frame();
  Fingers fingers(ui.engine);
  EXPECT_EQ(fingers.tap("Far"), Fingers::Result::OffScreen);
  EXPECT_EQ(fingers.press("pressGone"), Fingers::Result::OffScreen);
  EXPECT_FALSE(fingers.holding("pressGone"));
  EXPECT_EQ(fingers.tap("Near"), Fingers::Result::Done);
  // The tap is played out through beforeFrame, which must run ahead of each frame; the click is
  // checked only after these rounds.
  for (int i = 0; i < 3; ++i) {
    fingers.beforeFrame();
    ui.frame();
  }
  EXPECT_EQ(ui.log, Log{"click Near"});
}

}  // namespace
}  // namespace ct
