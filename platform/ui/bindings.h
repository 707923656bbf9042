#pragma once
// Keys and gamepad inputs bound to the on-screen controls, from the game's own table.
// An action either holds a control down while any of its sources is down (a key, a
// gamepad input), or clicks the first visible of a few buttons when a source goes down;
// a hold whose control is hidden may click instead.
// The loss of focus clicks the action the table names for it, after letting go of
// everything held. The same bindings serve the window, headless runs, scripts' key
// lines and the monkey: they read the frame's button events from Input.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/input.h"

namespace ct {

class Canvas;

struct BoundAction {
  bool hold = false;
  // A hold presses the control bound to operations[0], or, when none shows, clicks the
  // first visible button bound to one of the others (the arrow keys walk in a battle and
  // step through a menu); a click takes the first visible button bound to one of these,
  // in this order.
  std::vector<std::string> operations;
};

struct ActionTable {
  std::vector<BoundAction> actions;
  std::vector<std::pair<std::string, int>> keys;  // key name in lower case → action
  std::vector<std::pair<PadInput, int>> pad;      // gamepad input (any pad) → action
  int whenAway = -1;                              // the action focus loss clicks; -1 none
};

class Bindings {
 public:
  // A hold action is one pointer of its own: its id is kFirstPointer + the action, far
  // from the ids of the mouse, of real fingers and of the harness's and monkey's fingers.
  static constexpr int kFirstPointer = 1 << 24;

  void setTable(ActionTable table);
  const ActionTable& table() const { return table_; }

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
};

}  // namespace ct
