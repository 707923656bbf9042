/*
 * Lays out the on-screen controls from the scene's object tree and turns pointer events into
 * presses, releases and clicks. A rectangle is worked out afresh for each question, by walking up
 * the parents to the screen. Hit tests gather the live controls in tree order and search them from
 * the back, so the last match wins. `held_` ties a pointer to the control it went down on, from
 * `press` until `lift`.
 */
#include "platform/ui.h"

#include <algorithm>
#include <charconv>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace ct {

void Label::setText(std::string_view text) {
  // Setting the same text again leaves `version_` alone, so it does not count as a change.
  if (text == text_) return;
  text_.assign(text.data(), text.size());
  ++version_;
}

void Label::setInt(long long value) {
  // The longest 64-bit value takes 20 characters, a sign and 19 digits, so the conversion always
  // fits.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  setText(std::string_view(buf, std::size_t(end - buf)));
}

void Label::setColor(Color c) {
  if (c == color) return;
  color = c;
  ++version_;
}

Canvas::Canvas(Scene& scene) : scene_(scene) {}

float Canvas::scaleFor(IVec2 screen) {
  // The smaller ratio wins, so the whole reference area fits: a screen of twice the reference
  // width and the same height gives 1, not 2.
  return std::min(float(screen.x) / kReferenceWidth, float(screen.y) / kReferenceHeight);
}

UiFrame Canvas::screenFrame() const {
  IVec2 screen = scene_.engine().input().screenSize();
  float s = scaleFor(screen);
  return UiFrame{ScreenRect{0, 0, float(screen.x), float(screen.y)}, s, s};
}

UiFrame Canvas::frameIn(const UiFrame& parent, const Object& o, const UiRect& r) {
  const Transform& t = o.transform;
  UiFrame f;
  f.sx = parent.sx * t.scale.x;
  f.sy = parent.sy * t.scale.y;
  float dx = t.position.x * parent.sx, dy = -t.position.y * parent.sy;
  // A stretched object takes the parent's rectangle whole. Its own scale does not change its size,
  // but still reaches its children through `sx` and `sy`.
  if (r.stretch) {
    f.rect = parent.rect;
    f.rect.x += dx;
    f.rect.y += dy;
    return f;
  }
  // Anchor in the parent (y up in the layout, y down on the screen), then the pivot.
  float ax = parent.rect.x + r.anchor.x * parent.rect.w + dx;
  float ay = parent.rect.y + (1 - r.anchor.y) * parent.rect.h + dy;
  float w = std::max(0.f, r.size.x * f.sx), h = std::max(0.f, r.size.y * f.sy);
  // In an 800 by 600 parent at 0,0 with scale 1, a 100 by 50 object with anchor and pivot both (1,
  // 1) lands at x 700, y 0: the top right corner.
  f.rect = ScreenRect{ax - r.pivot.x * w, ay - (1 - r.pivot.y) * h, w, h};
  return f;
}

UiFrame Canvas::frameOf(const Object& object) const {
  const UiRect* r = object.get<UiRect>();
  Object* parent = object.parent();
  // A parent without a UiRect ends the walk: the screen is the base then, even if an object
  // further up has one.
  UiFrame base = parent && parent->get<UiRect>() ? frameOf(*parent) : screenFrame();
  return r ? frameIn(base, object, *r) : base;
}

ScreenRect Canvas::rectOf(const Object& object) const { return frameOf(object).rect; }

namespace {

bool isControl(Component* c) {
  if (!c->enabled()) return false;
  if (dynamic_cast<Button*>(c) || dynamic_cast<HoldControl*>(c)) return true;
  // A blocking image counts as a control so that a hit test stops at it instead of reaching what
  // it covers; `lift` then does nothing with it.
  auto* image = dynamic_cast<Image*>(c);
  return image && image->blocksPointer;
}

void collect(Object& o, std::vector<Component*>& out) {
  if (!o.activeInHierarchy() || o.markedForDestruction()) return;
  for (auto& c : o.components())
    if (isControl(c.get())) out.push_back(c.get());
  // Children follow their parent, so the search from the back finds a child before its parent and
  // a later sibling before an earlier one.
  for (Object* child : o.children()) collect(*child, out);
}

}  // namespace

void Canvas::collectControls(std::vector<Component*>& out) const {
  out.clear();
  for (Object* r : scene_.roots()) collect(*r, out);
}

Component* Canvas::controlAt(Vec2 p) const {
  collectControls(scratch_);
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it)
    if (rectOf((*it)->object()).contains(p)) return *it;
  return nullptr;
}

Component* Canvas::findControl(std::string_view operation) const {
  collectControls(scratch_);
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
    if (auto* b = dynamic_cast<Button*>(*it); b && b->operation == operation) return b;
    if (auto* h = dynamic_cast<HoldControl*>(*it);
        h && (h->pressOperation == operation || h->releaseOperation == operation))
      return h;
  }
  return nullptr;
}

// Finds a point where a pointer would really reach this control, with nothing else on top. False
// means an empty rectangle or that every point tried was covered; a gap between the grid points
// can be missed.
bool Canvas::freePointOf(const Component& control, Vec2& point) const {
  ScreenRect r = rectOf(control.object());
  if (r.w <= 0 || r.h <= 0) return false;
  // The centre first, then a grid over the control.
  if (Vec2 c{r.x + r.w / 2, r.y + r.h / 2}; controlAt(c) == &control) {
    point = c;
    return true;
  }
  constexpr int kSteps = 8;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      Vec2 p{r.x + r.w * (float(i) + 0.5f) / kSteps, r.y + r.h * (float(j) + 0.5f) / kSteps};
      if (controlAt(p) == &control) {
        point = p;
        return true;
      }
    }
  return false;
}

void Canvas::press(int pointer, Component* control) {
  // Recorded before `onPress` runs, so a handler that releases this pointer finds it held.
  held_.push_back(Held{pointer, Ref<Component>(control)});
  if (auto* h = dynamic_cast<HoldControl*>(control); h && h->onPress) h->onPress();
}

void Canvas::lift(int pointer, const Vec2* at) {
  auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
  if (it == held_.end()) return;
  Component* control = it->control.get();
  // Erased before the handlers run, since they may press or lift in turn and change `held_` under
  // the iterator.
  held_.erase(it);
  if (!control) return;
  if (auto* h = dynamic_cast<HoldControl*>(control)) {
    if (h->onRelease) h->onRelease();
  } else if (auto* b = dynamic_cast<Button*>(control)) {
    // A click: the pointer went down and comes up on the same button.
    if (at && controlAt(*at) == b && b->onClick) b->onClick();
  }
}

void Canvas::handle(const std::vector<PointerEvent>& events) {
  for (const PointerEvent& e : events) {
    if (e.phase == PointerPhase::Down) {
      lift(e.id, nullptr);  // a pointer that went down twice lets go of its first control
      if (Component* c = controlAt(e.position)) press(e.id, c);
    } else if (e.phase == PointerPhase::Up) {
      lift(e.id, &e.position);
    }
  }
}

bool Canvas::pressByOperation(std::string_view pressOperation, int id) {
  auto* h = dynamic_cast<HoldControl*>(findControl(pressOperation));
  // `findControl` also matches a control by its release operation, which must not count as a press
  // here.
  if (!h || h->pressOperation != pressOperation) return false;
  lift(id, nullptr);
  press(id, h);
  return true;
}

bool Canvas::releasePointer(int id) {
  bool held = std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == id; });
  lift(id, nullptr);
  return held;
}

bool Canvas::clickByOperation(std::string_view operation) {
  auto* b = dynamic_cast<Button*>(findControl(operation));
  if (!b || !b->onClick) return false;
  // Runs the handler without a pointer or a hit test, so a button covered by another control can
  // be clicked this way.
  b->onClick();
  return true;
}

}  // namespace ct
