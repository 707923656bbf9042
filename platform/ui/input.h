#pragma once
// Input state of one frame, fed by the back end (SDL events) or by the run harness.
// Pointer positions are in screen pixels, origin at the top left, y growing downward.
// Every pointer (the mouse, each finger) has an id of its own; the primary pointer is
// the mouse, or the first finger down while no other pointer is down. Keys, gamepad
// inputs and the loss of focus come in one stream, in the order they happened, for the
// bindings (bindings.h) to turn into presses and clicks of the on-screen controls.

#include <bitset>
#include <cstddef>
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

// What a gamepad has: its buttons, then the directions of its left stick and its
// triggers, each read as a button that is down while pushed past half way.
enum class PadInput : std::uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStickButton, RightStickButton, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  StickLeft, StickRight, StickUp, StickDown, TriggerLeft, TriggerRight,
};
constexpr std::size_t kPadInputs = 21;
enum class PadAxis : std::uint8_t { LeftX, LeftY, TriggerLeft, TriggerRight };

// A key or a gamepad input went down or up, or the player left the game (focus lost,
// sent to the background).
struct ButtonEvent {
  enum class Kind : std::uint8_t { Key, Pad, FocusLost };
  Kind kind;
  bool down = false;
  std::string key;     // Key: the SDL key name in lower case ("space", "a", "left ctrl")
  int pad = 0;         // Pad: which gamepad
  PadInput input{};    // Pad: which of its inputs
};

// How far in from each edge of the screen, in pixels, the part of it lies that nothing
// covers and every finger reaches: a phone's notch, its rounded corners and its home bar
// are outside it. The art may run under them; the controls and the numbers stay inside.
struct SafeInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(SafeInsets, SafeInsets) = default;
};

// Sees everything fed to Input, in the order it comes, and each input phase: the run
// harness writes a session down with it so that it can be played again.
class InputWatcher {
 public:
  virtual ~InputWatcher() = default;
  virtual void pointer(int id, PointerPhase phase, Vec2 position) = 0;
  virtual void key(std::string_view name, bool down) = 0;
  virtual void padButton(int pad, PadInput input, bool down) = 0;
  virtual void padAxis(int pad, PadAxis axis, float value) = 0;
  virtual void padGone(int pad) = 0;
  virtual void focusLost() = 0;
  virtual void screenSize(IVec2 size) = 0;
  virtual void safeInsets(SafeInsets insets) = 0;
  // The frame's input phase took what was fed before it.
  virtual void inputPhase() = 0;
};

class Input {
 public:
  static constexpr int kMouse = 0;
  // What the player played with last: the keys (and the mouse beside them, at first),
  // a gamepad, or a finger.
  enum class Used : std::uint8_t { Keys, Pad, Touch };

  // Feeding, from the back end or the harness, at any time before the frame's input phase.
  void pointer(int id, PointerPhase phase, Vec2 position) {
    if (watcher_) watcher_->pointer(id, phase, position);
    pending_.push_back({id, phase, position});
  }
  void key(std::string_view name, bool down);  // the name is stored in lower case
  // Gamepad `pad` (any number the back end gives it): a button, a stick or trigger moved
  // to `value` (-1..1, triggers 0..1), the pad unplugged (all it held goes up). Repeats
  // change nothing: an input goes down once until it goes up.
  void padButton(int pad, PadInput input, bool down);
  void padAxis(int pad, PadAxis axis, float value);
  void padGone(int pad);
  // The player left: what is held must go down again to count.
  void focusLost();
  void setScreenSize(IVec2 size) {
    if (watcher_) watcher_->screenSize(size);
    screen_ = size;
  }
  void setSafeInsets(SafeInsets insets) {
    if (watcher_) watcher_->safeInsets(insets);
    safe_ = insets;
  }
  // At most one; nullptr for none. It must outlive its watching.
  void watch(InputWatcher* watcher) { watcher_ = watcher; }
  InputWatcher* watcher() const { return watcher_; }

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
  SafeInsets safeInsets() const { return safe_; }
  // This frame's keys, gamepad inputs and focus losses, in order.
  const std::vector<ButtonEvent>& buttonEvents() const { return buttonsFrame_; }
  Used lastUsed() const { return used_; }

 private:
  struct Pad {
    int id;
    std::bitset<kPadInputs> held;
  };
  void trackPointer(const PointerEvent& e);
  Pad& pad(int id);
  void setPad(Pad& pad, PadInput input, bool down);

  std::vector<PointerEvent> pending_, frame_;
  std::vector<ButtonEvent> buttonsPending_, buttonsFrame_;
  std::vector<Pad> pads_;
  std::set<std::string, std::less<>> held_;  // looked up by name, however many are held
  std::vector<int> pointersDown_;
  int primary_ = -1;
  bool primaryDown_ = false, primaryUp_ = false;
  Vec2 primaryPos_;
  IVec2 screen_{1280, 720};
  SafeInsets safe_;
  Used used_ = Used::Keys;
  InputWatcher* watcher_ = nullptr;
};

}  // namespace ct
