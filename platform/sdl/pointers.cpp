/*
 * Turns SDL mouse and touch events into calls on one Input, each with a phase and a position in
 * output pixels. Mouse positions are scaled by the pixels-per-point ratio, touches, which SDL
 * gives as 0 to 1, by the output size. Both scales come from setSizes, so it must run again when
 * the window changes.
 */
#include "platform/sdl/pointers.h"

namespace ct {

void PointerFeed::setSizes(IVec2 points, IVec2 pixels) {
  pixels_ = {float(pixels.x), float(pixels.y)};
  // A zero-sided window keeps the last ratio, avoiding a division by zero; 1280 points over 2560
  // pixels give 2.
  if (points.x > 0 && points.y > 0) {
    pixelsPerPoint_ = {pixels_.x / float(points.x), pixels_.y / float(points.y)};
  }
}

bool PointerFeed::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        mouse(mouseDown_ ? PointerPhase::Down : PointerPhase::Up, e.button.x, e.button.y);
      }
      return true;
    case SDL_MOUSEMOTION:
      // Moves matter while the button is down (a swipe through a list).
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) mouse(PointerPhase::Move, e.motion.x, e.motion.y);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(e.tfinger);
      return true;
    default:
      return false;
  }
}

void PointerFeed::mouse(PointerPhase phase, int x, int y) {
  input_.pointer(Input::kMouse, phase, {float(x) * pixelsPerPoint_.x, float(y) * pixelsPerPoint_.y});
}

int PointerFeed::slotOf(const SDL_TouchFingerEvent& e) const {
  for (int i = 0; i < kMaxFingers; ++i) {
    const Finger& f = fingers_[std::size_t(i)];
    // A lifted finger's ids stay in its slot, so down is checked too.
    if (f.down && f.touch == e.touchId && f.finger == e.fingerId) return i;
  }
  return -1;
}

void PointerFeed::finger(const SDL_TouchFingerEvent& e) {
  int slot = slotOf(e);
  // A repeated down keeps its slot; a new finger takes the lowest free one, and the others keep
  // their numbers.
  if (e.type == SDL_FINGERDOWN && slot < 0) {
    for (int i = 0; i < kMaxFingers && slot < 0; ++i) {
      if (!fingers_[std::size_t(i)].down) slot = i;
    }
    if (slot < 0) return;  // more fingers than a hand has: the extra one is not a pointer
    fingers_[std::size_t(slot)] = {e.touchId, e.fingerId, true};
  }
  if (slot < 0) return;
  PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                : PointerPhase::Move;
  // Freed for the next finger, while the local index still sends this Up to the pointer that went
  // down.
  if (phase == PointerPhase::Up) fingers_[std::size_t(slot)].down = false;
  input_.pointer(1 + slot, phase, {e.x * pixels_.x, e.y * pixels_.y});
}

}  // namespace ct
