#pragma once
// Key and gamepad actions on their way to the on-screen controls. Events queue them as
// they come; apply() hands them to the canvas in the frame's input phase, after the
// pointers. A hold action is one pointer of its own (its id kFirstPointer + action), held
// while any of its sources is down, so the key D and the d-pad together press the walk
// button once.

#include <array>

#include "platform/sdl/bindings.h"

namespace ct {

class Canvas;

class Controls {
 public:
  static constexpr int kFirstPointer = 1000;

  // A source of the action went down or up. Every up must follow a down of the same source.
  void down(Action action);
  void up(Action action);
  // Lets go of every held control (focus lost, gamepad gone).
  void releaseAll();
  // The input phase: presses, releases and clicks reach the canvas.
  void apply(Canvas& canvas);

  bool held(Action action) const { return holders_[std::size_t(action)] > 0; }

 private:
  enum class Change { Press, Release, Click };
  struct Pending {
    Action action;
    Change change;
  };
  void queue(Action action, Change change);

  std::array<int, kActionCount> holders_{};
  std::array<Pending, 64> pending_{};
  int queued_ = 0;
};

}  // namespace ct
