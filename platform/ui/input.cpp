#include "platform/ui/input.h"

#include <algorithm>
#include <cctype>

namespace ct {

namespace {

template <class T>
bool contains(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Removes one x without keeping the order (the order of held things means nothing).
template <class T>
void eraseOne(std::vector<T>& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return;
  *it = std::move(v.back());
  v.pop_back();
}

}  // namespace

void Input::key(std::string_view name, bool down) {
  // Key names are short, so the string stays in its own small buffer: no allocation.
  KeyEvent& e = keysPending_.emplace_back(KeyEvent{std::string(name), down});
  for (char& c : e.name) c = char(std::tolower(static_cast<unsigned char>(c)));
}

void Input::beginFrame() {
  // Swapping keeps both buffers' capacity, so a steady frame allocates nothing.
  frame_.swap(pending_);
  pending_.clear();
  keysFrame_.swap(keysPending_);
  keysPending_.clear();

  primaryDown_ = primaryUp_ = false;
  for (const PointerEvent& e : frame_) trackPointer(e);
  for (const KeyEvent& e : keysFrame_) {
    if (e.down) held_.insert(e.name);
    else held_.erase(e.name);
  }
}

void Input::trackPointer(const PointerEvent& e) {
  switch (e.phase) {
    case PointerPhase::Down:
      if (!contains(pointersDown_, e.id)) pointersDown_.push_back(e.id);
      // The mouse is always the primary pointer; a finger is when it is alone.
      if (e.id == kMouse || (primary_ < 0 && pointersDown_.size() == 1)) primary_ = e.id;
      if (e.id == primary_) {
        primaryDown_ = true;
        primaryPos_ = e.position;
      }
      break;
    case PointerPhase::Move:
      if (e.id == primary_ || e.id == kMouse) primaryPos_ = e.position;
      break;
    case PointerPhase::Up:
      eraseOne(pointersDown_, e.id);
      if (e.id == primary_) {
        primaryUp_ = true;
        primaryPos_ = e.position;
        primary_ = -1;
      }
      break;
  }
}

bool Input::keyWentDown(std::string_view name) const {
  for (const KeyEvent& e : keysFrame_)
    if (e.down && e.name == name) return true;
  return false;
}

bool Input::keyWentUp(std::string_view name) const {
  for (const KeyEvent& e : keysFrame_)
    if (!e.down && e.name == name) return true;
  return false;
}

bool Input::keyHeld(std::string_view name) const { return held_.contains(name); }

}  // namespace ct
