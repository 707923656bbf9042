/*
 * Turns events queued between frames into the state that one frame reads. beginFrame() takes over
 * the queues and applies them in order of arrival; what is queued later waits for its next call.
 */
#include "platform/input.h"

#include <algorithm>

namespace ct {

void Input::key(std::string_view name, bool down) { keysPending_.push_back(KeyEvent{std::string(name), down}); }

void Input::beginFrame() {
  frame_.swap(pending_);
  pending_.clear();
  keysFrame_.swap(keysPending_);
  keysPending_.clear();
  primaryDown_ = primaryUp_ = false;
  for (const PointerEvent& e : frame_) {
    switch (e.phase) {
      case PointerPhase::Down:
        // The mouse, or the first finger while no other pointer is down, is the primary.
        if (primary_ < 0 && (e.id == kMouse || pointersDown_.empty())) {
          primary_ = e.id;
          primaryDown_ = true;
          primaryPos_ = e.position;
        }
        // Added after the test above, so a finger does not count itself as another pointer.
        pointersDown_.push_back(e.id);
        break;
      case PointerPhase::Move:
        if (e.id == primary_ || (primary_ < 0 && e.id == kMouse)) primaryPos_ = e.position;
        break;
      case PointerPhase::Up:
        std::erase(pointersDown_, e.id);
        if (e.id == primary_) {
          primaryUp_ = true;
          primaryPos_ = e.position;
          // Fingers still down do not take over; a new finger becomes primary only once all
          // pointers are up.
          primary_ = -1;
        }
        break;
    }
  }
  for (const KeyEvent& k : keysFrame_) {
    auto it = std::find(held_.begin(), held_.end(), k.name);
    // A repeated down adds no second entry, so one up is enough to release the key.
    if (k.down && it == held_.end()) held_.push_back(k.name);
    if (!k.down && it != held_.end()) held_.erase(it);
  }
}

// Also true for a key pressed and released within one frame, when keyHeld() is already false.
bool Input::keyWentDown(std::string_view name) const {
  return std::any_of(keysFrame_.begin(), keysFrame_.end(), [&](const KeyEvent& k) { return k.down && k.name == name; });
}

bool Input::keyWentUp(std::string_view name) const {
  return std::any_of(keysFrame_.begin(), keysFrame_.end(), [&](const KeyEvent& k) { return !k.down && k.name == name; });
}

bool Input::keyHeld(std::string_view name) const {
  return std::find(held_.begin(), held_.end(), name) != held_.end();
}

}  // namespace ct
