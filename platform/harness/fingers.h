#pragma once
// A player's fingers on the screen, for the run harness and the players that drive the
// game from outside (the script player, the bot, the monkey): a tap on a control, a
// finger held down on a hold control and lifted later, each fed to Input as the back
// end feeds a real touch, at a point of the control that no other control covers.
// Nothing here calls a control's handlers: the canvas routes the pointers as it
// routes a player's.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace ct {

class Component;
class Engine;

class Fingers {
 public:
  enum class Result {
    Done,
    NoControl,  // no visible control is bound to the operation
    Covered,    // other controls cover all of it
    OffScreen,  // its free point lies off the screen, where no finger reaches
  };

  explicit Fingers(Engine& engine) : engine_(engine) {}

  // At the start of each frame, before input is handled: lifts last frame's tap.
  void beforeFrame();

  // Where a tap on the topmost visible control bound to `operation` would land.
  Result aim(std::string_view operation, Vec2& at, Component** control = nullptr) const;
  // Whether a point lies on the screen (a control pushed off it cannot be touched).
  bool onScreen(Vec2 at) const;

  // A tap with the primary pointer: down now, up at the start of the next frame. Like
  // press, only on a control a player could touch: on the screen and not covered.
  Result tap(std::string_view operation);
  // A tap at a point, and a swipe: the primary pointer down at `from` now, up at `to`
  // at the start of the frame `frames` from now.
  void tapAt(Vec2 at) { swipe(at, at, 1); }
  void swipe(Vec2 from, Vec2 to, int frames);
  // The primary pointer is down until a coming frame (a tap or swipe under way).
  bool tapping() const { return upIn_ > 0; }
  // A new finger down on the hold control whose press is `pressOperation`.
  Result press(std::string_view pressOperation);
  // Lifts the finger that presses `pressOperation`; false when none does.
  bool release(std::string_view pressOperation);
  bool holding(std::string_view pressOperation) const;
  void releaseAll();

 private:
  struct Finger {
    std::string operation;
    int id;
    Vec2 at;
  };

  Engine& engine_;
  std::vector<Finger> fingers_;
  int nextFinger_ = 1000;  // finger ids of their own, far from the mouse's
  int upIn_ = 0;  // frames until the primary pointer goes up, 0 when it is not down
  Vec2 upAt_;
};

}  // namespace ct
