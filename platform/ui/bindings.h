#pragma once
// Keys and gamepad inputs bound to the on-screen controls, from the game's own table.
// An action either holds a control down while any of its sources is down (a key, a
// gamepad input), or clicks the first visible of a few buttons when a source goes down;
// a hold whose control is hidden may click instead.
// The loss of focus clicks the action the table names for it, after letting go of
// everything held. The same bindings serve the window, headless runs, scripts' key
// lines and the monkey: they read the frame's button events from Input.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/action_table.h"
#include "platform/ui/input.h"

namespace ct {

class Canvas;

class Bindings {
 public:
  // A hold action is one pointer of its own: its id is kFirstPointer + the action, far
  // from the ids of the mouse, of real fingers and of the harness's and monkey's fingers.
  static constexpr int kFirstPointer = 1 << 24;

  // A new table: at start, or while held off (nothing is held then).
  void setTable(ActionTable table);
  const ActionTable& table() const { return table_; }

  // The next input phase (this frame's, if it has not come yet) lets go of what the
  // bindings hold and presses and clicks nothing: a panel that reads the keys and
  // gamepad inputs itself (the keys list) says so in every frame it is open, so the
  // bindings come back by themselves once it is gone.
  void holdOff() { heldOff_ = true; }

  // Whether the key going down now would reach a control: its action has one shown.
  bool reaches(std::string_view key, const Canvas& canvas) const;

  // The input phase: this frame's button events press, release and click the controls.
  void apply(const std::vector<ButtonEvent>& events, Canvas& canvas);

 private:
  struct Source {
    ButtonEvent event;  // its down
    int action;
  };
  int actionOf(const ButtonEvent& e) const;
  void down(const ButtonEvent& e, Canvas& canvas);
  void up(const ButtonEvent& e, Canvas& canvas);
  void click(int action, Canvas& canvas, std::size_t from = 0);
  void letGo(Canvas& canvas);

  ActionTable table_;
  std::vector<int> holders_;   // sources down, by action
  std::vector<Source> sources_;  // the sources down now, each with the action it started
  bool heldOff_ = false;
};

}  // namespace ct
