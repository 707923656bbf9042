#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace ct {

namespace {

// Stops whose centres lie this share of the screen's height apart, or less, read as one row.
constexpr float kRowShare = 0.04f;
// A move prefers the straight way: each pixel off it counts this many along it.
constexpr float kAside = 2;

const FocusInput* lookUp(const FocusTable& t, const ButtonEvent& e) {
  if (e.kind == ButtonEvent::Kind::Key) {
    for (const auto& [key, input] : t.keys)
      if (key == e.key) return &input;
  } else if (e.kind == ButtonEvent::Kind::Pad) {
    for (const auto& [pad, input] : t.pad)
      if (pad == e.input) return &input;
  }
  return nullptr;
}

bool within(const Object& object, const Object* root) {
  for (const Object* o = &object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

Vec2 centreOf(const ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

const Object& areaOf(const Button& b) {
  const Object* area = b.focusArea.get();
  return area ? *area : b.object();
}

}  // namespace

void Focus::findPanels(Scene& scene) {
  if (panelsOf_ == scene.id() && panelsFor_ == scene.orderVersion()) return;
  std::vector<Panel> found;
  for (int i = 0; i < int(table_.panels.size()); ++i)
    if (Object* root = scene.findAny(table_.panels[std::size_t(i)].path)) found.push_back({root, i, {}, false});
  for (Panel& p : found)
    for (const Panel& old : panels_)
      if (old.root == p.root) p = old;
  // Tree order, so the topmost is the last shown.
  const std::vector<UiNode>& nodes = scene.canvas().layOut();
  auto place = [&nodes](const Panel& p) {
    return std::find_if(nodes.begin(), nodes.end(), [&p](const UiNode& n) { return n.object == p.root.get(); });
  };
  std::sort(found.begin(), found.end(), [&](const Panel& a, const Panel& b) { return place(a) < place(b); });
  panels_ = std::move(found);
  panelsOf_ = scene.id();
  panelsFor_ = scene.orderVersion();
}

Focus::Panel* Focus::topmost() {
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
    if (Object* root = it->root.get(); root && root->activeInHierarchy()) return &*it;
  return nullptr;
}

// The buttons a player could reach now, in reading order.
void Focus::collectStops(Scene& scene) {
  const Canvas& canvas = scene.canvas();
  const std::vector<UiNode>& nodes = canvas.layOut();
  stops_.clear();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Button* b = nodes[i].button;
    if (!Canvas::shown(b) || nodes[i].layout.rect.empty()) continue;
    const Vec2 at = centreOf(nodes[i].layout.rect);
    const bool covered = std::any_of(nodes.begin() + std::ptrdiff_t(i) + 1, nodes.end(), [at](const UiNode& n) {
      return Canvas::shown(n.image) && n.image->blocksPointer && n.layout.rect.contains(at) && n.clip.contains(at);
    });
    if (!covered) stops_.push_back({b, centreOf(canvas.rectOf(areaOf(*b)))});
  }
  std::stable_sort(stops_.begin(), stops_.end(), [](const Stop& a, const Stop& b) { return a.centre.y < b.centre.y; });
  const float row = kRowShare * float(scene.engine().input().screenSize().y);
  for (auto first = stops_.begin(); first != stops_.end();) {
    auto last = first + 1;
    while (last != stops_.end() && last->centre.y - (last - 1)->centre.y <= row) ++last;
    std::stable_sort(first, last, [](const Stop& a, const Stop& b) { return a.centre.x < b.centre.x; });
    first = last;
  }
}

int Focus::current() const {
  const Button* f = focused_.get();
  for (std::size_t i = 0; i < stops_.size(); ++i)
    if (stops_[i].button == f) return int(i);
  return -1;
}

// A panel that comes up puts the focus on its main control; one that was under another
// all along gets back the button it had.
void Focus::start(Scene& scene, Panel& panel) {
  collectStops(scene);
  focused_ = {};
  if (panel.stayedShown) {
    focused_ = panel.last;
    if (current() >= 0) return;
  }
  const FocusPanel& entry = table_.panels[std::size_t(panel.entry)];
  const std::string main = entry.chooseFirst ? entry.chooseFirst() : entry.first;
  const Object* root = panel.root.get();
  const ScreenRect view = scene.canvas().rectOf(*root);
  const Stop* pick = nullptr;
  for (const Stop& s : stops_) {
    const bool mine = within(s.button->object(), root);
    if (!main.empty() ? s.button->operation == main : mine && view.contains(s.centre)) {
      pick = &s;
      break;
    }
    if (!pick && mine) pick = &s;
  }
  if (!pick && !stops_.empty()) pick = &stops_.front();
  if (pick) focused_ = pick->button;
}

void Focus::apply(const Input& input, Scene& scene) {
  passed_.clear();
  for (const PointerEvent& e : input.pointerEvents())
    if (e.phase == PointerPhase::Down) visible_ = false;
  // As the canvas does for a pointer: a key is given to a control only once the start
  // steps that are due have run, so a scene's first frame focuses what its start shows.
  if (!input.buttonEvents().empty()) scene.runStarts();
  findPanels(scene);
  settle(scene);
  for (const ButtonEvent& e : input.buttonEvents()) {
    if (e.kind == ButtonEvent::Kind::Key && std::find(table_.reverse.begin(), table_.reverse.end(), e.key) !=
                                                 table_.reverse.end())
      reversed_ = e.down;
    const FocusInput* action = working_ && e.down ? lookUp(table_, e) : nullptr;
    if (!action) {
      passed_.push_back(e);
      continue;
    }
    act(*action, scene);
    settle(scene);
  }
}

// Which panel the focus works in now; a new one puts the focus on its start.
void Focus::settle(Scene& scene) {
  Panel* top = topmost();
  working_ = top && !table_.panels[std::size_t(top->entry)].ownKeys;
  const bool changed = !top || top->root != panel_;
  if (top && changed) {
    for (Panel& before : panels_)
      if (before.root == panel_) before.last = focused_;
    if (working_) start(scene, *top);
  }
  panel_ = top ? top->root : ObjectRef{};
  for (Panel& p : panels_) p.stayedShown = p.root && p.root->activeInHierarchy();
}

void Focus::act(const FocusInput& input, Scene& scene) {
  Canvas& canvas = scene.canvas();
  if (input.move == FocusMove::Click) {
    if (canvas.findControl(input.operation)) canvas.clickByOperation(input.operation);
    return;
  }
  collectStops(scene);
  const bool wasHidden = !visible_;
  visible_ = true;
  if (current() < 0) {
    if (Panel* top = topmost()) start(scene, *top);
    if (input.move != FocusMove::Choose) return;
  }
  if (input.move == FocusMove::Choose) {
    if (Button* b = focused_.get()) canvas.click(*b);
    return;
  }
  if (wasHidden) return;  // the first key after a pointer shows where the focus is
  if (input.move == FocusMove::Next) next(reversed_);
  else step(input.move);
}

void Focus::next(bool back) {
  const int n = int(stops_.size()), at = current();
  if (n == 0) return;
  focused_ = stops_[std::size_t((at + (back ? n - 1 : 1)) % n)].button;
}

// The nearest stop the way of the move, within half a right angle of it when any lies
// there, else anywhere on that side; none that way leaves the focus where it is.
void Focus::step(FocusMove move) {
  const int at = current();
  if (at < 0) return;
  const Vec2 from = stops_[std::size_t(at)].centre;
  const Vec2 way = move == FocusMove::Up     ? Vec2{0, -1}
                   : move == FocusMove::Down ? Vec2{0, 1}
                   : move == FocusMove::Left ? Vec2{-1, 0}
                                             : Vec2{1, 0};
  for (const bool straight : {true, false}) {
    float best = INFINITY;
    for (const Stop& s : stops_) {
      const Vec2 d = s.centre - from;
      const float along = d.x * way.x + d.y * way.y, aside = std::fabs(d.x * way.y - d.y * way.x);
      if (along < 1 || (straight && aside > along)) continue;
      if (const float score = along + kAside * aside; score < best) {
        best = score;
        focused_ = s.button;
      }
    }
    if (best < INFINITY) return;
  }
}

void Focus::moveTo(Button& button) { focused_ = button; }

Button* Focus::firstWithin(Scene& scene, const ScreenRect& area) {
  collectStops(scene);
  for (const Stop& s : stops_)
    if (area.contains(s.centre)) return s.button;
  return nullptr;
}

const Object* Focus::framed() const {
  const Button* b = visible() ? focused_.get() : nullptr;
  return b && Canvas::shown(b) ? &areaOf(*b) : nullptr;
}

}  // namespace ct
