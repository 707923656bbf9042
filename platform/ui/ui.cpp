#include "platform/ui/ui.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

void Label::setText(std::string_view text) {
  if (text_ == text) return;
  text_.assign(text);
  ++version_;
}

void Label::setInt(long long value) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion fits.
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  assert(error == std::errc());
  setText(std::string_view(buffer, std::size_t(end - buffer)));
}

void Label::setColor(Color c) {
  if (color == c) return;
  color = c;
  ++version_;
}

namespace {

// The object's rectangle inside its parent's layout (see the rules on Canvas).
UiLayout place(const UiRect& r, const Transform& t, const UiLayout& parent) {
  const ScreenRect& p = r.stretch ? parent.rect : parent.safe;
  Vec2 scale{std::max(0.f, parent.scale.x * t.scale.x), std::max(0.f, parent.scale.y * t.scale.y)};
  float ax = p.x + r.anchor.x * p.w + t.position.x * parent.scale.x;
  float ay = p.y + (1 - r.anchor.y) * p.h - t.position.y * parent.scale.y;
  float w = r.stretch ? p.w * std::max(0.f, t.scale.x) : r.size.x * scale.x;
  float h = r.stretch ? p.h * std::max(0.f, t.scale.y) : r.size.y * scale.y;
  w = std::max(0.f, w);
  h = std::max(0.f, h);
  const ScreenRect rect{ax - r.pivot.x * w, ay - (1 - r.pivot.y) * h, w, h};
  return {rect, scale, r.stretch ? rect.intersect(parent.safe) : rect};
}

}  // namespace

Canvas::Canvas(Scene& scene) : scene_(scene) {}

bool Canvas::shown(const Component* c) {
  return c && c->enabled() && c->object().activeInHierarchy() && !c->object().markedForDestruction();
}

float Canvas::scaleFor(IVec2 screen) {
  // The tighter side decides: 2400x1080 gives min(1.25, 1) = 1, and 1024x768 gives min(0.533,
  // 0.711) = 0.533.
  return std::min(float(screen.x) / kReferenceWidth, float(screen.y) / kReferenceHeight);
}

UiLayout Canvas::screenLayout() const {
  const Input& input = scene_.engine().input();
  const IVec2 screen = input.screenSize();
  const SafeInsets in = input.safeInsets();
  const ScreenRect whole{0, 0, float(screen.x), float(screen.y)};
  const ScreenRect safe = whole.intersect({float(in.left), float(in.top), float(screen.x - in.left - in.right),
                                           float(screen.y - in.top - in.bottom)});
  // A safe area too small to hold anything (insets that make no sense) leaves the screen.
  const bool usable = safe.w >= float(screen.x) / 2 && safe.h >= float(screen.y) / 2;
  const ScreenRect& area = usable ? safe : whole;
  float s = scaleFor({int(area.w), int(area.h)});
  return {whole, {s, s}, area};
}

UiLayout Canvas::layoutOf(const Object& object) const {
  const UiRect* r = object.get<UiRect>();
  if (!r) return screenLayout();
  Object* parent = object.parent();
  // A parent without a UiRect ends the chain, even if an object above it has one; collect does the
  // same by handing such an object's children -1.
  UiLayout base = parent && parent->get<UiRect>() ? layoutOf(*parent) : screenLayout();
  return place(*r, object.transform, base);
}

// The UI objects are found once per change of the scene's tree: a steady frame walks a
// ready list instead of looking through every object's components.
void Canvas::refresh() const {
  if (scene_.live() && builtFor_ == scene_.orderVersion()) return;
  nodes_.clear();
  for (Object* root : scene_.roots()) collect(*root, -1);
  builtFor_ = scene_.orderVersion();
}

void Canvas::collect(Object& object, int parent) const {
  UiNode n{&object, nullptr, parent, nullptr, nullptr, nullptr, nullptr, {}, {}, false};
  for (const auto& c : object.components()) {
    Component* p = c.get();
    if (!n.rect) n.rect = dynamic_cast<UiRect*>(p);
    if (!n.image) n.image = dynamic_cast<Image*>(p);
    if (!n.label) n.label = dynamic_cast<Label*>(p);
    if (!n.button) n.button = dynamic_cast<Button*>(p);
    if (!n.hold) n.hold = dynamic_cast<HoldControl*>(p);
  }
  // An index, not a pointer, because adding the children can move the vector's storage.
  int self = -1;
  if (n.rect || n.image || n.label || n.button || n.hold) {
    nodes_.push_back(n);
    if (n.rect) self = int(nodes_.size()) - 1;
  }
  for (Object* child : object.children()) collect(*child, self);
}

const std::vector<UiNode>& Canvas::layOut() const {
  refresh();
  UiLayout screen = screenLayout();
  for (UiNode& n : nodes_) {
    // The parent comes earlier in the list, so its layout and clip are already this pass's.
    const UiNode* parent = n.parent >= 0 ? &nodes_[std::size_t(n.parent)] : nullptr;
    const UiLayout& base = parent ? parent->layout : screen;
    n.layout = n.rect ? place(*n.rect, n.object->transform, base) : screen;
    n.clip = screen.rect;
    n.clipped = false;
    if (parent) {
      // An object's own clip flag limits its descendants, not itself; nested clips narrow each
      // other through the intersection.
      const bool clips = parent->rect && parent->rect->clip;
      n.clip = clips ? parent->clip.intersect(parent->layout.rect) : parent->clip;
      n.clipped = clips || parent->clipped;
    }
  }
  return nodes_;
}

Component* Canvas::controlOf(const UiNode& n) const {
  // One object can carry several controls: a hold control goes before a button, and a hidden one
  // gives way to the next.
  if (shown(n.hold)) return n.hold;
  if (shown(n.button)) return n.button;
  if (shown(n.image) && n.image->blocksPointer) return n.image;
  return nullptr;
}

// The control drawn last (latest in tree order) wins; uses the layout already made.
// While the frame's pointers are routed, only controls shown when it began count.
const UiNode* Canvas::topmostAt(Vec2 p) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Component* c = controlOf(*it);
    if (!c || !it->layout.rect.contains(p) || !it->clip.contains(p)) continue;
    if (routing_ && std::find(shownBefore_.begin(), shownBefore_.end(), c) == shownBefore_.end()) continue;
    return &*it;
  }
  return nullptr;
}

Component* Canvas::controlAt(Vec2 p) const {
  layOut();
  const UiNode* n = topmostAt(p);
  return n ? controlOf(*n) : nullptr;
}

Component* Canvas::findControl(std::string_view op) const {
  refresh();
  // Only names and visibility count here, so refresh is enough, and a control that is covered or
  // off the screen is still found.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (shown(it->hold) && (it->hold->pressOperation == op || it->hold->releaseOperation == op))
      return it->hold;
    if (shown(it->button) && it->button->operation == op) return it->button;
  }
  return nullptr;
}

bool Canvas::freePointOf(const Component& control, Vec2& point) const {
  layOut();
  auto own = std::find_if(nodes_.begin(), nodes_.end(), [&](const UiNode& n) {
    return n.hold == &control || n.button == &control || n.image == &control;
  });
  if (own == nodes_.end()) return false;
  const ScreenRect r = own->layout.rect;
  auto free = [&](float fx, float fy) {
    Vec2 p{r.x + fx * r.w, r.y + fy * r.h};
    const UiNode* top = topmostAt(p);
    if (!top || controlOf(*top) != &control) return false;
    point = p;
    return true;
  };
  // The centre first, then rings of a 9x9 grid growing outward from it.
  constexpr int kHalf = 4;
  // A ninth of the side puts the samples at cell centres, from 0.5 - 4/9 = 0.056 to 0.944, so none
  // falls on an edge.
  constexpr float kStep = 1.f / (2 * kHalf + 1);
  for (int d = 0; d <= kHalf; ++d)
    for (int j = -d; j <= d; ++j)
      for (int i = -d; i <= d; ++i)
        if (std::max(std::abs(i), std::abs(j)) == d && free(0.5f + i * kStep, 0.5f + j * kStep))
          return true;
  return false;
}

}  // namespace ct
