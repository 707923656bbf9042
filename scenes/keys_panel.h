#pragma once
// The keys list: one row for each action the player can rebind, with its keys and its
// gamepad inputs. Choosing a row waits for the next key or gamepad button, which then
// takes the place of that action's first (the game's own second stays beside it, and
// the list says which it replaced); Esc, or five seconds with nothing pressed, lets it
// be, and an Esc just after those five seconds only ends the wait. One that another
// action has is refused and says which. "RESET" puts the game's own back.
// Every change is in force at once and kept in the save's settings. Arrow keys and
// Enter, Esc back; a gamepad's d-pad (or stick) and A, B back; touch and the mouse.

#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/action_table.h"
#include "platform/ui/ui.h"

namespace ct::keys {

class KeysPanel : public Component {
 public:
  static constexpr float kWaitSeconds = 5;  // real time, so a paused battle waits too

  KeysPanel();

  // Runs when the player leaves the list.
  std::function<void()> onClose;
  bool openAtStart = false;  // opens in its start step (a scene of the list alone)

  struct Row {
    int action = -1;
    Ref<Image> back;
    Ref<Label> key, pad;
  };
  std::vector<Row> rows;  // in the table's order
  std::vector<Ref<Image>> buttons;  // after the rows, for the focus: reset, back
  Ref<Label> message;

  void open();
  void close();
  // The row's action waits for its next key or gamepad button (again: lets it be).
  void choose(int row);
  void reset();

 protected:
  void start() override;
  void update() override;

 private:
  void handle(const ButtonEvent& e);
  void take(const ButtonEvent& e);
  void navigate(const ButtonEvent& e);
  void activate(int focus);
  void stopWaiting();
  void keep(ActionTable table, std::string_view saidNow);
  void show();

  ActionTable defaults_;
  int focus_ = 0;
  int waiting_ = -1;  // the row waiting for a source
  float waited_ = 0;
  bool lapsed_ = false;  // a wait ran out, and no key came since
  // The frame whose keys the list leaves alone: the one it opened in, or the one a tap
  // began a wait in.
  std::uint64_t quietIn_ = ~std::uint64_t(0);
};

// The list, built hidden over everything under `canvas`; `onClose` runs when the player
// leaves it (the panel it was opened from shows again by itself).
KeysPanel& buildKeysPanel(Scene& s, Object& canvas, std::function<void()> onClose = {});
// Shows the list built in the scene; false when it has none.
bool openKeysPanel(Scene& s);
// A scene of the list alone, over the street at dusk (for trying it out and for its
// pictures); leaving it opens the street scene.
void buildKeysScene(Scene& s);

}  // namespace ct::keys
