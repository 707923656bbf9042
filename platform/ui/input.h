#pragma once
// Input state of one frame, fed by the back end (SDL events) or by the run harness.
// Pointer positions are in screen pixels, origin at the top left, y growing downward.
// Every pointer (the mouse, each finger) has an id of its own; the primary pointer is
// the mouse, or the first finger down while no other pointer is down.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace ct {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  int id;
  PointerPhase phase;
  Vec2 position;
};

struct KeyEvent {
  std::string name;  // SDL key name in lower case: "space", "a", "escape", "left"
  bool down;
};

class Input {
 public:
  static constexpr int kMouse = 0;

  // Feeding, from the back end or the harness, at any time before the frame's input phase.
  void pointer(int id, PointerPhase phase, Vec2 position) { pending_.push_back({id, phase, position}); }
  void key(std::string_view name, bool down);  // the name is stored in lower case
  void setScreenSize(IVec2 size) { screen_ = size; }

  // The input phase: takes the queued events as this frame's and works out what went
  // down, up and is held. A steady frame allocates nothing (buffers are reused).
  void beginFrame();
  const std::vector<PointerEvent>& pointerEvents() const { return frame_; }

  // What the game's steps read. A press and release within one frame reads as both.
  bool pointerWentDown() const { return primaryDown_; }
  bool pointerWentUp() const { return primaryUp_; }
  Vec2 pointerPosition() const { return primaryPos_; }
  bool keyWentDown(std::string_view name) const;
  bool keyWentUp(std::string_view name) const;
  bool keyHeld(std::string_view name) const;
  IVec2 screenSize() const { return screen_; }
  const std::vector<KeyEvent>& keyEvents() const { return keysFrame_; }

 private:
  void trackPointer(const PointerEvent& e);

  std::vector<PointerEvent> pending_, frame_;
  std::vector<KeyEvent> keysPending_, keysFrame_;
  std::set<std::string, std::less<>> held_;  // looked up by name, however many are held
  std::vector<int> pointersDown_;
  int primary_ = -1;
  bool primaryDown_ = false, primaryUp_ = false;
  Vec2 primaryPos_;
  IVec2 screen_{1280, 720};
};

}  // namespace ct
