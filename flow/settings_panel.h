#pragma once
// The settings panel, over the start menu or the pause panel: one row for each setting
// and a row that opens the keys, one row in focus with the highlight behind it. Keys
// and gamepads move the focus up and down, change the focused row's value to either
// side and choose it (the game's bindings click the panel's key controls for them); a
// finger or the mouse works each row's own buttons, which takes the focus there too.
// Every change is stored at once and put in force; the panel shows what the store
// holds, a bad value as its default.

#include <functional>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/store/setting.h"
#include "platform/ui/ui.h"

namespace ct {

class Log;

class SettingsPanel : public Component {
 public:
  enum class Kind {
    Amount,  // a number in steps, shown with "%"
    Switch,  // off or on
    Opens,   // opens another panel
  };
  struct Row {
    Kind kind = Kind::Amount;
    const Setting* setting = nullptr;  // none for a row that opens
    int step = 10;                     // of an amount
    ObjectRef row;                     // the highlight takes its place and size
    Ref<Label> value;                  // what the row shows: "70%", "ON"
    std::function<void()> open;        // what choosing a row that opens does (empty: nothing)
    // What is in force now when it can differ from the store (full screen left or
    // entered with a key): the row shows it, and the store takes it.
    std::function<int()> current;
  };
  std::vector<Row> rows;
  ObjectRef focusMark;
  ClipRef buttonsound;
  Ref<AudioSource> buttonsource;
  // After a value changed and was stored: puts the settings in force.
  std::function<void()> changed;

  // Opens the panel with the first row in focus; closes it.
  void goSettings();
  void settingsBack();
  // The keys' and gamepads' way through the panel.
  void settingsUp();
  void settingsDown();
  void settingsLess();
  void settingsMore();
  void settingsChoose();
  // A finger on a row's own buttons: `steps` of an amount (a switch flips), or the
  // row that opens.
  void change(int row, int steps);
  void choose(int row);

  int focused() const { return focus_; }
  // Shows each row's value again (the full screen changed by other means than its switch).
  void refresh();

 private:
  void click();
  void focus(int row);
  // A bad stored value is said in `log`, when given: once a time the panel opens.
  void show(const Row& row, Log* log);
  int valueOf(const Row& row, Log* log);

  int focus_ = 0;
};

}  // namespace ct
