#pragma once
// The game's table of actions, the keys and gamepad inputs bound to them, and the
// player's edits of it: a key or gamepad input bound to an action in place of the one
// the player chose before, beside the game's own, refused when another action has it;
// and the table as the save keeps it.
//
// In the save, each action the player can rebind keeps its key under
// "settings.key.NAME" and its gamepad input under "settings.pad.NAME": 0 (or nothing)
// for the game's own, else the one the player chose in place of the action's first (a
// key by its number, key_names.h; a gamepad input by its place in PadInput, from 1); the
// action's other keys and inputs, the game's own, stay. A stored value that names nothing
// the action can take reads as the game's own for that action; stored values that bind
// one source to two actions read as the game's whole table. Either is said in the log.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/input.h"

namespace ct {

class Log;
class SaveStore;

struct BoundAction {
  BoundAction() = default;
  BoundAction(bool holds, std::vector<std::string> ops, std::string word = {}, bool keyToo = true)
      : hold(holds), operations(std::move(ops)), name(std::move(word)), takesKey(keyToo) {}

  bool hold = false;
  // A hold presses the control bound to operations[0]; a click takes the first visible
  // button bound to one of these, in this order.
  std::vector<std::string> operations;
  // The word the save knows the action by; empty: the player cannot rebind it.
  std::string name;
  bool takesKey = true;  // false: the player binds only a gamepad input to it
};

struct ActionTable {
  std::vector<BoundAction> actions;
  std::vector<std::pair<std::string, int>> keys;  // key name in lower case → action
  std::vector<std::pair<PadInput, int>> pad;      // gamepad input (any pad) → action
  int whenAway = -1;                              // the action focus loss clicks; -1 none
  // Keys the game reads by itself, never through this table, with the action each does
  // (-1: none of the table's): no action can be given one.
  std::vector<std::pair<std::string, int>> kept;

  // The action a key or gamepad input is bound to; -1 for none.
  int actionOfKey(std::string_view key) const;
  int actionOfPad(PadInput input) const;
  std::vector<std::string_view> keysOf(int action) const;
  std::vector<PadInput> padOf(int action) const;
};

// What came of a player's binding.
struct Rebinding {
  enum class Outcome : std::uint8_t {
    Bound,    // the action has that source now, first of its kind
    Taken,    // another action has it: `owner`
    Kept,     // the game reads that key by itself, for `owner` (-1: none of the table's)
    Unknown,  // not a key a player can bind (key_names.h)
    Fixed,    // the player cannot give this action a source of that kind
  };
  Outcome outcome = Outcome::Bound;
  int owner = -1;
  bool bound() const { return outcome == Outcome::Bound; }
};

// Binds the key, or the gamepad input, to the action in place of its first of that kind
// (the player's), beside the others it has (the game's own); a refusal leaves the table
// as it was.
Rebinding rebindKey(ActionTable& table, int action, std::string_view key);
Rebinding rebindPad(ActionTable& table, int action, PadInput input);

// The table the save holds over the game's own (see the top of this file); bad values
// are said in `log` when given.
ActionTable loadBindings(const ActionTable& defaults, const SaveStore& store, Log* log = nullptr);
// Writes the table as the save keeps it, touching only the values that change.
void saveBindings(const ActionTable& table, const ActionTable& defaults, SaveStore& store);

}  // namespace ct
