#pragma once
// The game's keys and gamepad inputs, bound to its on-screen controls by the operation
// names the controls record: walking, firing and reloading are held; Escape, Enter and a
// gamepad's Start click the first visible of a few buttons. Outside a battle, in the
// settings, the arrow keys and the d-pad step through the rows and the walk and fire
// inputs change and choose them. The space bar is not bound here: the character reads
// it itself, so it stays a second walk-right key whatever the player binds, and no other
// action can have it. Nor can any action have the keys the window keeps (mute, full
// screen). The player may bind every action but the loss of focus and the steps through
// the settings to a key of their own and a gamepad input of their own (the menu button
// only to a gamepad input); those are kept in the save's settings.

#include <string>
#include <string_view>

#include "platform/ui/bindings.h"
#include "platform/ui/focus.h"

namespace ct {

class Log;
class SaveStore;

namespace keys {
// The actions of the game's table, by their places in it.
enum Action : int {
  WalkLeft, WalkRight, Fire, Reload, Back, PadMenu, Start, Away, Up, Down, PadBack, Painkiller, Adrenaline, FirstAid
};
}  // namespace keys

// The game's own table.
ActionTable keyBindings();
// The table the player's settings make of it.
ActionTable storedKeyBindings(const SaveStore& store, Log* log);
// The focus's table: the arrows, Tab, the d-pad and the stick move it, Enter, the space
// bar and A choose, the shoulders turn a list's page; the panels it works in, each
// with its main control. Esc and B are the table's Back above.
FocusTable focusTable(const SaveStore& store);
// What the keys list calls an action of the table, or what a key the game keeps for
// itself does; empty for neither.
std::string_view actionWords(int action);
std::string_view keptKeyWords(std::string_view key);
// A key ("←", "ENTER", "LEFT CTRL") and a gamepad input ("D-PAD ←", "LB") as the game
// shows them.
std::string keyWords(std::string_view key);
std::string padWords(PadInput input);

}  // namespace ct
