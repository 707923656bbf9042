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
  if (watcher_) watcher_->key(name, down);
  // Key names are short, so the string stays in its own small buffer: no allocation.
  ButtonEvent& e = buttonsPending_.emplace_back(ButtonEvent{ButtonEvent::Kind::Key, down, std::string(name)});
  // Names are matched in lower case, so the queries must be given lower case too. The cast is
  // needed because `tolower` is undefined for negative characters.
  for (char& c : e.key) c = char(std::tolower(static_cast<unsigned char>(c)));
}

// A gamepad becomes known with its first event, with nothing held.
Input::Pad& Input::pad(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return p;
  return pads_.emplace_back(Pad{id, {}});
}

void Input::setPad(Pad& pad, PadInput input, bool down) {
  std::size_t bit = std::size_t(input);
  // Only a change makes an event, so `padAxis` can call this for each reading of a stick without
  // repeating presses.
  if (bit >= kPadInputs || pad.held[bit] == down) return;
  pad.held[bit] = down;
  buttonsPending_.push_back(ButtonEvent{ButtonEvent::Kind::Pad, down, {}, pad.id, input});
}

void Input::padButton(int id, PadInput input, bool down) {
  if (watcher_) watcher_->padButton(id, input, down);
  setPad(pad(id), input, down);
}

// A stick or trigger presses when pushed past half way and lets go below a third, so a
// resting stick neither walks nor flickers.
void Input::padAxis(int id, PadAxis axis, float value) {
  if (watcher_) watcher_->padAxis(id, axis, value);
  Pad& p = pad(id);
  auto pushed = [&p](PadInput input, float amount) {
    bool held = p.held[std::size_t(input)];
    // A reading of 0.6 presses, 0.4 then still holds and 0.3 lets go; from rest, 0.4 does not
    // press.
    return held ? amount >= 1.f / 3 : amount > 0.5f;
  };
  // One axis drives two opposite inputs, each seeing the value with its own sign, so both are
  // never held after a reading.
  auto both = [&](PadInput negative, PadInput positive) {
    setPad(p, negative, pushed(negative, -value));
    setPad(p, positive, pushed(positive, value));
  };
  switch (axis) {
    case PadAxis::LeftX: both(PadInput::StickLeft, PadInput::StickRight); break;
    case PadAxis::LeftY: both(PadInput::StickUp, PadInput::StickDown); break;
    case PadAxis::TriggerLeft: setPad(p, PadInput::TriggerLeft, pushed(PadInput::TriggerLeft, value)); break;
    case PadAxis::TriggerRight: setPad(p, PadInput::TriggerRight, pushed(PadInput::TriggerRight, value)); break;
  }
}

void Input::padGone(int id) {
  if (watcher_) watcher_->padGone(id);
  Pad& p = pad(id);
  // Queues a release for each input still down before the gamepad is forgotten; otherwise whatever
  // it was holding would stay held.
  for (std::size_t i = 0; i < kPadInputs; ++i) setPad(p, PadInput(i), false);
  std::erase_if(pads_, [id](const Pad& q) { return q.id == id; });
}

void Input::focusLost() {
  if (watcher_) watcher_->focusLost();
  // Cleared without release events, as the one FocusLost event stands for them all. A stick still
  // pushed then counts as a new press at its next reading.
  for (Pad& p : pads_) p.held.reset();
  buttonsPending_.push_back(ButtonEvent{ButtonEvent::Kind::FocusLost, false, {}});
}

void Input::beginFrame() {
  if (watcher_) watcher_->inputPhase();
  // Swapping keeps both buffers' capacity, so a steady frame allocates nothing.
  frame_.swap(pending_);
  pending_.clear();
  buttonsFrame_.swap(buttonsPending_);
  buttonsPending_.clear();

  primaryDown_ = primaryUp_ = false;
  for (const PointerEvent& e : frame_) trackPointer(e);
  for (const PointerEvent& e : frame_)
    if (e.phase == PointerPhase::Down && e.id != kMouse) used_ = Used::Touch;
  for (const ButtonEvent& e : buttonsFrame_) {
    if (e.down && e.kind != ButtonEvent::Kind::FocusLost)
      used_ = e.kind == ButtonEvent::Kind::Key ? Used::Keys : Used::Pad;
    if (e.kind != ButtonEvent::Kind::Key) continue;
    if (e.down) held_.insert(e.key);
    else held_.erase(e.key);
  }
}

void Input::trackPointer(const PointerEvent& e) {
  switch (e.phase) {
    case PointerPhase::Down:
      // A repeated Down must not add the id twice, or the count below would take a lone finger for
      // two.
      if (!contains(pointersDown_, e.id)) pointersDown_.push_back(e.id);
      // The mouse is always the primary pointer; a finger is when it is alone.
      if (e.id == kMouse || (primary_ < 0 && pointersDown_.size() == 1)) primary_ = e.id;
      if (e.id == primary_) {
        primaryDown_ = true;
        primaryPos_ = e.position;
      }
      break;
    case PointerPhase::Move:
      // The mouse moves the position even with no button down.
      if (e.id == primary_ || e.id == kMouse) primaryPos_ = e.position;
      break;
    case PointerPhase::Up:
      eraseOne(pointersDown_, e.id);
      if (e.id == primary_) {
        primaryUp_ = true;
        primaryPos_ = e.position;
        // A finger still down does not take over; the next primary needs a Down of the mouse or of
        // a finger that is then alone.
        primary_ = -1;
      }
      break;
  }
}

bool Input::keyWentDown(std::string_view name) const {
  for (const ButtonEvent& e : buttonsFrame_)
    if (e.kind == ButtonEvent::Kind::Key && e.down && e.key == name) return true;
  return false;
}

bool Input::keyWentUp(std::string_view name) const {
  for (const ButtonEvent& e : buttonsFrame_)
    if (e.kind == ButtonEvent::Kind::Key && !e.down && e.key == name) return true;
  return false;
}

bool Input::keyHeld(std::string_view name) const { return held_.contains(name); }

}  // namespace ct
