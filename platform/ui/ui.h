#pragma once
// The screen-space interface: a canvas with a reference resolution of 1920x1080 and
// anchors, so one layout fits every screen from 4:3 to 21:9. UI objects carry a
// UiRect; their transform's local position is an offset in reference pixels (y up)
// from the anchor point inside the parent's rectangle, and their local scale scales
// them and their children. Controls (buttons, hold controls) record the name of the
// operation bound to them, so scripts and keys can press them by that name. The
// topmost visible control under a pointer takes it; every pointer is tracked apart.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/input.h"
#include "platform/core/math.h"

namespace ct {

class Scene;

// Place and size of a UI object. anchor: point of the parent's rectangle (0,0 bottom
// left, 1,1 top right); pivot: point of this rectangle placed there; size in reference
// pixels, or the parent's whole rectangle when `stretch` is set.
class UiRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};
  bool stretch = false;
  // Its descendants are seen and touched only inside its rectangle: one that reaches
  // out of it is cut at its edge (a list's strip of pages shows one page, and a page
  // sliding in shows the part already in).
  bool clip = false;
  // Its touch area, where a finger takes the control on it: the rectangle reaching
  // `touchBelow` reference pixels (scaled with it) further down, over an icon's caption,
  // then grown round its centre to at least `touchAtLeast` reference pixels at the
  // canvas's scale whatever its own scale: a thumb's width however small it is drawn.
  float touchBelow = 0;
  float touchAtLeast = 0;
};

// A picture (an SVG asset by name) or, with no image, a rectangle of solid colour.
class Image : public Component {
 public:
  std::string image;
  Color color;
  bool blocksPointer = false;  // takes pointers like a control (a modal panel's backdrop)
};

enum class Align { Left, Center, Right };

// A line of text. setText and setInt change nothing (and allocate nothing) when the text
// is equal; a new text within the old one's capacity allocates nothing either.
class Label : public Component {
 public:
  Color color;
  float fontSize = 48;  // reference pixels
  Align align = Align::Center;
  bool bold = true;
  bool outline = true;  // a dark outline so the text reads over any background

  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  void setInt(long long value);  // plain decimal, no separators
  void setColor(Color c);
  // Grows whenever the text or colour changes: the back end remakes its texture then.
  unsigned version() const { return version_; }

 private:
  std::string text_;
  unsigned version_ = 1;
};

// A button: a click is a pointer going down and up on it, having moved less than a
// tap's slop between.
class Button : public Component {
 public:
  std::string operation;
  std::function<void()> onClick;
  // What the focus frame goes around and a focus move measures from (the card a
  // button belongs to); empty: the button itself.
  ObjectRef focusArea;
};

// A control held down: press when a pointer goes down on it, release when that pointer
// goes up (wherever it is then). One that `slides` follows the finger instead: slid off
// it, it lets go; slid onto another control that slides (from one walk arrow onto the
// other), that one is pressed; slid back, pressed again.
class HoldControl : public Component {
 public:
  std::string pressOperation;
  std::string releaseOperation;
  std::function<void()> onPress;
  std::function<void()> onRelease;
  bool slides = false;
};

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, top-left origin, y down
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  // Wholly inside `outer`, to within half a pixel.
  bool within(const ScreenRect& outer) const {
    constexpr float kSlack = 0.5f;
    return x >= outer.x - kSlack && y >= outer.y - kSlack && x + w <= outer.x + outer.w + kSlack &&
           y + h <= outer.y + outer.h + kSlack;
  }
  ScreenRect intersect(const ScreenRect& o) const {
    const float left = std::max(x, o.x), top = std::max(y, o.y);
    return {left, top, std::max(0.f, std::min(x + w, o.x + o.w) - left), std::max(0.f, std::min(y + h, o.y + o.h) - top)};
  }
};

// Where a UI object lies: its rectangle, and the screen pixels per reference pixel of
// its content (the canvas scale times its own scale and that of its UI parents). `safe`
// is the part of the rectangle its anchored children are placed in: the screen's safe
// area for the screen and what stretches over it, the whole rectangle for the rest.
struct UiLayout {
  ScreenRect rect;
  Vec2 scale;
  ScreenRect safe;
};

// A UI object as the canvas sees it: its parts, found once whenever the tree changes.
struct UiNode {
  Object* object;
  const UiRect* rect;  // null: the object fills the screen
  int parent;          // the node of its parent when the parent has a UiRect, else -1
  Image* image;
  Label* label;
  Button* button;
  HoldControl* hold;
  UiLayout layout;     // this frame's, filled by Canvas::layOut()
  ScreenRect touch;    // where a finger takes its control (UiRect's touch area)
  ScreenRect clip;     // where it can be seen and touched: its clipping ancestors' rectangles
  bool clipped;        // an ancestor clips it
};

// Layout rules: an object's anchor point lies in its parent's rectangle (the screen
// when the parent has no UiRect, or for a root) within the screen's safe area; its local
// position moves it by reference pixels times the parent's scale (y up: +6 raises it);
// its pivot is placed there; its size is scaled by the parent's scale times its own local
// scale. A scale of zero or below gives an empty rectangle (a health bar's fill at 0 is
// gone). An object that stretches fills its parent's whole rectangle, under the notch
// too; the scale makes the whole layout fit the safe area.
class Canvas {
 public:
  static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;

  explicit Canvas(Scene& scene);

  // Shown: enabled, on an object active in the tree that is not being destroyed.
  static bool shown(const Component* c);
  // Pixels per reference pixel on a screen (or safe area) of this size: the whole
  // layout always fits.
  static float scaleFor(IVec2 screen);
  // How far a finger may drift and still tap: a share of the screen's height, a few
  // millimetres on a phone. A button let go of farther from where it was pressed does
  // not click (the finger was swiping).
  static constexpr float kTapSlopShare = 0.04f;
  static float tapSlop(IVec2 screen) { return kTapSlopShare * float(screen.y); }
  // The object's rectangle on the screen (its UiRect composed through its parents),
  // for the screen size the input reports; the whole screen for an object with no UiRect.
  ScreenRect rectOf(const Object& object) const { return layoutOf(object).rect; }
  UiLayout layoutOf(const Object& object) const;
  // The UI objects in tree order, laid out for the current screen (for drawing).
  const std::vector<UiNode>& layOut() const;

  // The input phase: routes this frame's pointer events to the controls.
  void handle(const std::vector<PointerEvent>& events);
  // The topmost visible control (Button, HoldControl or blocking Image) under p.
  Component* controlAt(Vec2 p) const;
  // The topmost visible control bound to `operation` (click, press or release name).
  Component* findControl(std::string_view operation) const;
  // A point of that control that no control drawn over it covers; false if none.
  bool freePointOf(const Component& control, Vec2& point) const;
  // Presses and releases a hold control bound to `pressOperation` as pointer `id`
  // would (keyboard and gamepad bindings); returns false when none is visible.
  bool pressByOperation(std::string_view pressOperation, int id);
  bool releasePointer(int id);
  // A click on the button bound to `operation`, as a tap would give.
  bool clickByOperation(std::string_view operation);
  // A click on this button, as a tap would give; false when it is not shown.
  bool click(Button& button);

 private:
  struct Held {
    int pointer;
    Ref<HoldControl> hold;
    Ref<Button> button;
    Vec2 from;            // where the pointer went down
    bool slides = false;  // went down on a hold control that slides
  };
  void refresh() const;
  void collect(Object& object, int parent) const;
  const UiNode* topmostAt(Vec2 p) const;
  Component* controlOf(const UiNode& node) const;
  UiLayout screenLayout() const;
  void pointerDown(int id, Vec2 p);
  void pointerUp(int id, Vec2 p);
  void pointerMove(int id, Vec2 p);
  HoldControl* slidingAt(Vec2 p) const;
  void press(HoldControl& hold, int id);
  void reach(const std::function<void()>& handler);

  Scene& scene_;
  std::vector<Held> held_;
  mutable std::vector<UiNode> nodes_;
  mutable std::uint64_t builtFor_ = ~std::uint64_t(0);  // the scene's order version
  std::vector<const Component*> shownBefore_;  // controls shown when this frame's input began
  bool routing_ = false;                       // this frame's pointers are being routed
};

}  // namespace ct
