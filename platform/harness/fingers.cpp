/*
 * Turns operation names into pointer events for Input. A control is looked up on the scene's
 * canvas, a free point of it is chosen, and a pointer goes down there only if that point is on the
 * screen. The primary pointer is lifted by a countdown in beforeFrame, while held fingers stay
 * listed in fingers_ until they are released.
 */
#include "platform/harness/fingers.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/input.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct {

void Fingers::beforeFrame() {
  // With upIn_ at 3, the calls leave 2, then 1, then 0, and the third sends Up. The test for > 0
  // keeps an idle counter at 0.
  if (upIn_ > 0 && --upIn_ == 0) engine_.input().pointer(Input::kMouse, PointerPhase::Up, upAt_);
}

void Fingers::swipe(Vec2 from, Vec2 to, int frames) {
  engine_.input().pointer(Input::kMouse, PointerPhase::Down, from);
  // A count of 0 means that no lift is pending, so anything below 1 becomes 1, or the pointer
  // would stay down.
  upIn_ = frames < 1 ? 1 : frames;
  upAt_ = to;
}

Fingers::Result Fingers::aim(std::string_view operation, Vec2& at, Component** control) const {
  Canvas& canvas = engine_.scene().canvas();
  Component* c = canvas.findControl(operation);
  // Handed out before the free point is sought, so press can check the control's type even when it
  // is covered.
  if (control) *control = c;
  if (!c) return Result::NoControl;
  if (canvas.freePointOf(*c, at)) return Result::Done;
  // No point of it can be touched: off the screen where it reaches past the screen's
  // edge (nothing beyond the edge is touched), else covered.
  const IVec2 size = engine_.input().screenSize();
  const bool inside = canvas.rectOf(c->object()).within({0, 0, float(size.x), float(size.y)});
  return inside ? Result::Covered : Result::OffScreen;
}

bool Fingers::onScreen(Vec2 at) const {
  const IVec2 size = engine_.input().screenSize();
  return at.x >= 0 && at.y >= 0 && at.x < float(size.x) && at.y < float(size.y);
}

Fingers::Result Fingers::tap(std::string_view operation) {
  Vec2 at;
  Result r = aim(operation, at);
  if (r == Result::Done && !onScreen(at)) r = Result::OffScreen;
  if (r == Result::Done) tapAt(at);
  return r;
}

Fingers::Result Fingers::press(std::string_view pressOperation) {
  Component* control = nullptr;
  Vec2 at;
  const Result r = aim(pressOperation, at, &control);
  // The cast gives null both for a missing control and for one that is not a HoldControl, so both
  // end as NoControl.
  auto* hold = dynamic_cast<HoldControl*>(control);
  if (!hold || hold->pressOperation != pressOperation) return Result::NoControl;
  if (r != Result::Done) return r;
  if (!onScreen(at)) return Result::OffScreen;
  Finger f{std::string(pressOperation), nextFinger_++, at};
  engine_.input().pointer(f.id, PointerPhase::Down, f.at);
  fingers_.push_back(std::move(f));
  return r;
}

bool Fingers::release(std::string_view pressOperation) {
  // Finds the oldest match, so two presses of one operation need two releases.
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.operation == pressOperation; });
  if (it == fingers_.end()) return false;
  engine_.input().pointer(it->id, PointerPhase::Up, it->at);
  fingers_.erase(it);
  return true;
}

bool Fingers::holding(std::string_view pressOperation) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.operation == pressOperation; });
}

void Fingers::releaseAll() {
  for (const Finger& f : fingers_) engine_.input().pointer(f.id, PointerPhase::Up, f.at);
  fingers_.clear();
}

}  // namespace ct
