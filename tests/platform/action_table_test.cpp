// The player's edits of an action table: a key or gamepad input bound to an action in
// place of its first, beside the game's own, refused when another action has it or the
// game keeps it, and the table as the save keeps it, over a relaunch and through bad
// values.

#include "platform/ui/action_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/key_names.h"
#include "tests/temp_folder.h"

namespace ct {
namespace {

using Keys = std::vector<std::string_view>;
using Pad = std::vector<PadInput>;
using Outcome = Rebinding::Outcome;

enum { Go, Shoot, Menu, Away };

// Two actions with two keys or inputs each, one the player binds only on the gamepad,
// one the player cannot rebind; the space bar belongs to Go, M to none of them.
ActionTable table() {
  ActionTable t;
  t.actions = {{true, {"Go"}, "go"}, {true, {"Shoot"}, "shoot"}, {false, {"Menu"}, "menu", false}, {false, {"Away"}}};
  t.keys = {{"a", Go}, {"left", Go}, {"j", Shoot}, {"left ctrl", Shoot}};
  t.pad = {{PadInput::DpadLeft, Go}, {PadInput::StickLeft, Go}, {PadInput::A, Shoot}, {PadInput::Start, Menu}};
  t.kept = {{"space", Go}, {"m", -1}};
  t.whenAway = Away;
  return t;
}

bool sameBindings(const ActionTable& a, const ActionTable& b) { return a.keys == b.keys && a.pad == b.pad; }

TEST(Rebinding, ASourceTakesThePlaceOfTheActionsFirstBesideTheGamesOwnOrIsRefusedAndNamesWhoHasIt) {
  struct Case {
    const char* what;
    int action;
    const char* key;  // nullptr: the gamepad input
    PadInput input;
    Outcome outcome;
    int owner;
    Keys keys;  // the action's keys after it
    Pad pad;    // and its gamepad inputs
  } cases[] = {
      {"a free key", Go, "q", {}, Outcome::Bound, -1, {"q", "left"}, {PadInput::DpadLeft, PadInput::StickLeft}},
      {"the game's own second key", Go, "left", {}, Outcome::Bound, -1, {"left"},
       {PadInput::DpadLeft, PadInput::StickLeft}},
      {"its own first key", Shoot, "j", {}, Outcome::Bound, -1, {"j", "left ctrl"}, {PadInput::A}},
      {"another action's key", Go, "left ctrl", {}, Outcome::Taken, Shoot},
      {"the space bar the character reads for Go", Shoot, "space", {}, Outcome::Kept, Go},
      {"the space bar, to Go itself", Go, "space", {}, Outcome::Kept, Go},
      {"the window's mute key", Shoot, "m", {}, Outcome::Kept, -1},
      {"a key the save cannot name", Shoot, "printscreen", {}, Outcome::Unknown, -1},
      {"a key to a gamepad-only action", Menu, "q", {}, Outcome::Fixed, -1},
      {"a key to an action the player cannot rebind", Away, "q", {}, Outcome::Fixed, -1},
      {"a free gamepad input", Go, nullptr, PadInput::B, Outcome::Bound, -1, {"a", "left"},
       {PadInput::B, PadInput::StickLeft}},
      {"a gamepad input to a gamepad-only action", Menu, nullptr, PadInput::Y, Outcome::Bound, -1, {}, {PadInput::Y}},
      {"another action's gamepad input", Menu, nullptr, PadInput::A, Outcome::Taken, Shoot},
      {"a gamepad input to an action the player cannot rebind", Away, nullptr, PadInput::B, Outcome::Fixed, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionTable t = table();
    const Rebinding r = c.key ? rebindKey(t, c.action, c.key) : rebindPad(t, c.action, c.input);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.owner, c.owner);
    if (!r.bound()) {
      EXPECT_TRUE(sameBindings(t, table())) << "a refusal changes nothing";
      continue;
    }
    EXPECT_EQ(t.keysOf(c.action), c.keys);
    EXPECT_EQ(t.padOf(c.action), c.pad);
  }
  ActionTable t = table();
  ASSERT_TRUE(rebindKey(t, Go, "q").bound());
  ASSERT_TRUE(rebindKey(t, Go, "z").bound());
  EXPECT_EQ(t.keysOf(Go), (Keys{"z", "left"})) << "a second choice takes the place of the first";
  EXPECT_EQ(t.actionOfKey("a"), -1) << "the key it had is free for another action";
  EXPECT_TRUE(rebindKey(t, Shoot, "a").bound());
}

TEST(StoredBindings, SurviveARelaunchAndAResetPutsTheGamesOwnBack) {
  test::TempFolder folder;
  const std::string save = folder / "save.db";
  Log log;
  log.setEcho(false);
  ActionTable edited = table();
  ASSERT_TRUE(rebindKey(edited, Shoot, "q").bound());
  ASSERT_TRUE(rebindPad(edited, Menu, PadInput::Y).bound());
  {
    SaveStore store(save);
    store.setInt("coinvalue", 5);
    saveBindings(table(), table(), store);
    EXPECT_EQ(store.all().size(), 1u) << "the game's own table writes nothing";
    saveBindings(edited, table(), store);
  }
  {
    SaveStore store(save, &log);
    const ActionTable loaded = loadBindings(table(), store, &log);
    EXPECT_EQ(loaded.keysOf(Shoot), (Keys{"q", "left ctrl"}));
    EXPECT_EQ(loaded.padOf(Menu), Pad{PadInput::Y});
    EXPECT_EQ(loaded.keysOf(Go), table().keysOf(Go));
    EXPECT_EQ(store.getInt("settings.key.shoot"), keyNumber("q"));
    EXPECT_EQ(store.getInt("coinvalue"), 5);
    saveBindings(table(), table(), store);
  }
  SaveStore store(save, &log);
  EXPECT_TRUE(sameBindings(loadBindings(table(), store, &log), table()));
  for (const auto& [key, value] : store.all()) EXPECT_TRUE(key == "coinvalue" || value == 0) << key << "=" << value;
  EXPECT_TRUE(log.lines().empty());
}

// What the save holds, and what the table reads from it: a value that names nothing the
// action takes reads as the action's own; values that bind one source to two actions
// read as the whole table of the game.
TEST(StoredBindings, BadValuesFallBackToTheGamesOwnAndAreSaid) {
  const int q = keyNumber("q"), j = keyNumber("j");
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::int32_t>> stored;
    Keys go, shoot;
    Pad menu;
    std::size_t said;
  } cases[] = {
      {"a number that names no key", {{"settings.key.go", 9999}}, {"a", "left"}, {"j", "left ctrl"}, {PadInput::Start}, 1},
      {"a negative number", {{"settings.key.go", -3}}, {"a", "left"}, {"j", "left ctrl"}, {PadInput::Start}, 1},
      {"the space bar", {{"settings.key.shoot", keyNumber("space")}}, {"a", "left"}, {"j", "left ctrl"},
       {PadInput::Start}, 1},
      {"a key for a gamepad-only action", {{"settings.key.menu", q}}, {"a", "left"}, {"j", "left ctrl"},
       {PadInput::Start}, 1},
      {"a gamepad input past the last", {{"settings.pad.menu", 22}}, {"a", "left"}, {"j", "left ctrl"},
       {PadInput::Start}, 1},
      {"one bad beside one good", {{"settings.key.go", q}, {"settings.pad.menu", 0x7fffffff}}, {"q", "left"},
       {"j", "left ctrl"}, {PadInput::Start}, 1},
      {"another action's key", {{"settings.key.go", j}}, {"a", "left"}, {"j", "left ctrl"}, {PadInput::Start}, 1},
      {"one key for two actions", {{"settings.key.go", q}, {"settings.key.shoot", q}, {"settings.pad.menu", 4}},
       {"a", "left"}, {"j", "left ctrl"}, {PadInput::Start}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    log.setEcho(false);
    SaveStore store(":memory:", &log);
    for (const auto& [key, value] : c.stored) store.setInt(key, value);
    store.flush();
    const ActionTable t = loadBindings(table(), store, &log);
    EXPECT_EQ(t.keysOf(Go), c.go);
    EXPECT_EQ(t.keysOf(Shoot), c.shoot);
    EXPECT_EQ(t.padOf(Menu), c.menu);
    EXPECT_EQ(log.lines().size(), c.said);
  }
}

}  // namespace
}  // namespace ct
