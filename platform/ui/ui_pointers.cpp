// Pointer routing: which control each pointer (the mouse, each finger) holds, so that
// walking and firing can be held with two fingers at once.
#include <algorithm>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct {

namespace {

template <class T, class Match>
T* topmost(const std::vector<UiNode>& nodes, T* UiNode::*part, Match match) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    T* c = (*it).*part;
    if (Canvas::shown(c) && match(*c)) return c;
  }
  return nullptr;
}

}  // namespace

// The player touched what was on the screen when the frame began: a control that an
// earlier touch of the same frame brings up takes pointers from the next frame on (a
// battle's walk button shown by the tap that starts the battle). In a scene's first
// frame that is what its start steps leave shown, so they run first (the shop's lists,
// hidden by its start, take no tap).
void Canvas::handle(const std::vector<PointerEvent>& events) {
  if (events.empty()) return;
  scene_.runStarts();
  layOut();
  shownBefore_.clear();
  for (const UiNode& n : nodes_)
    if (Component* c = controlOf(n)) shownBefore_.push_back(c);
  routing_ = true;
  for (const PointerEvent& e : events) {
    if (e.phase == PointerPhase::Down) pointerDown(e.id, e.position);
    if (e.phase == PointerPhase::Move) pointerMove(e.id, e.position);
    if (e.phase == PointerPhase::Up) pointerUp(e.id, e.position);
  }
  routing_ = false;
}

// The topmost control under the pointer takes it. A blocking image takes it too, so
// nothing under a modal panel reacts, but does nothing with it.
void Canvas::pointerDown(int id, Vec2 p) {
  releasePointer(id);  // a pointer seen going down twice lets go of what it held
  scene_.runStarts();
  layOut();
  const UiNode* n = topmostAt(p);
  if (!n) return;
  Component* c = controlOf(*n);
  if (c == n->hold) press(*n->hold, id);
  else if (c == n->button) held_.push_back({id, {}, Ref<Button>(n->button), p});
}

// A hold control lets go wherever the pointer is, even if it was hidden meanwhile, so
// the flags its handlers keep stay paired. A button clicks only if the pointer is
// still over it and did not swipe.
void Canvas::pointerUp(int id, Vec2 p) {
  Button* button = nullptr;
  Vec2 from;
  for (const Held& h : held_)
    if (h.pointer == id) {
      button = h.button.get();
      from = h.from;
    }
  if (!releasePointer(id) || !button) return;
  if ((p - from).length() >= tapSlop(scene_.engine().input().screenSize())) return;
  scene_.runStarts();
  layOut();
  const UiNode* n = topmostAt(p);
  if (n && controlOf(*n) == button) reach(button->onClick);
}

// A finger held on a control that slides takes the control it is over now: the one it
// held lets go first, so the other walk arrow's press is not refused for it.
void Canvas::pointerMove(int id, Vec2 p) {
  auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.pointer == id; });
  if (it == held_.end() || !it->slides) return;
  scene_.runStarts();
  layOut();
  HoldControl* now = slidingAt(p);
  if (now == it->hold.get()) return;
  HoldControl* before = it->hold.get();
  it->hold = Ref<HoldControl>(now);
  if (before) reach(before->onRelease);
  if (now) reach(now->onPress);
}

HoldControl* Canvas::slidingAt(Vec2 p) const {
  const UiNode* n = topmostAt(p);
  return n && controlOf(*n) == n->hold && n->hold->slides ? n->hold : nullptr;
}

void Canvas::press(HoldControl& hold, int id) {
  held_.push_back({id, Ref<HoldControl>(&hold), {}, {}, hold.slides});
  reach(hold.onPress);
}

// Every control an input is given to, by a pointer, a key, a gamepad or a script, is
// looked for once the start steps that are due have run, and every handler it calls
// lets them run first: the components of a scene opened this frame, and those an
// earlier input of the frame enabled (the battle's, after the tap on the start menu),
// have started before any input reaches them, however much came in the frame, and no
// input reaches a control that their start hides.
void Canvas::reach(const std::function<void()>& handler) {
  if (!handler) return;
  scene_.runStarts();
  handler();
}

bool Canvas::pressByOperation(std::string_view op, int id) {
  scene_.runStarts();
  refresh();
  HoldControl* hold =
      topmost(nodes_, &UiNode::hold, [op](const HoldControl& c) { return c.pressOperation == op; });
  if (!hold) return false;
  releasePointer(id);
  press(*hold, id);
  return true;
}

bool Canvas::releasePointer(int id) {
  auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.pointer == id; });
  if (it == held_.end()) return false;
  Held h = *it;
  held_.erase(it);
  if (HoldControl* hold = h.hold.get()) reach(hold->onRelease);
  return true;
}

bool Canvas::clickByOperation(std::string_view op) {
  scene_.runStarts();
  refresh();
  Button* button = topmost(nodes_, &UiNode::button, [op](const Button& b) { return b.operation == op; });
  if (!button) return false;
  reach(button->onClick);
  return true;
}

bool Canvas::click(Button& button) {
  scene_.runStarts();
  refresh();
  if (!shown(&button)) return false;
  reach(button.onClick);
  return true;
}

}  // namespace ct
