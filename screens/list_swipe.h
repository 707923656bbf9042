#pragma once
// The horizontal swipe of the shop and the inventory: a press and a release of the
// primary pointer, mouse or finger, whose direction lies within 30 degrees of the
// horizontal, moves the list panel shown to its other part ("Rightgo" / "Leftgo").
// A movement shorter than a tap's slop is a tap, not a swipe; a list hidden, or the
// category panel, is not moved, nor is a list by a press that lands on a layer keeping
// pointers from what is under it (the screen asking to be turned).

#include <array>

#include "platform/animation/animator.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class Canvas;
class Input;

class ListSwipe {
 public:
  // The animators of the guns list and the add-ons list, taken at start; each list
  // starts on its first part.
  void take(const ObjectRef& guns, const ObjectRef& add);
  // One frame of swipe detection on the screen manager's own fields; true when a swipe
  // turned the list shown, to its second part when `right`.
  bool follow(const Input& input, const Canvas& canvas, Vec2& firstpos, Vec2& secondpos, Vec2& swipe, bool& right);
  // The list shown to its second part (right) or its first.
  void showPart(bool right);
  // The list shown is at its second part, or on its way there.
  bool atSecond() const;

 private:
  std::array<Ref<Animator>, 2> lists_;
  std::array<int, 2> rightgo_{}, leftgo_{};
  bool covered_ = false;  // the press landed on a layer that keeps pointers
};

}  // namespace ct
