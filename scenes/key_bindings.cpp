#include "scenes/key_bindings.h"

#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace ct {

namespace {

using namespace keys;

// The keys the window keeps: they never reach the game's bindings (platform/sdl).
constexpr std::pair<std::string_view, std::string_view> kWindowKeys[] = {{"m", "MUTE"}, {"f11", "FULL SCREEN"}};

}  // namespace

ActionTable keyBindings() {
  ActionTable t;
  t.actions = {
      // Outside a battle the walk inputs change the value of a settings row, and the
      // fire input chooses a row.
      /* WalkLeft  */ {true, {"OnPointerDownLeft", "settingsLess"}, "walkLeft"},
      /* WalkRight */ {true, {"OnPointerDownRight", "settingsMore"}, "walkRight"},
      /* Fire      */ {true, {"OnPointerDownShot", "settingsChoose"}, "fire"},
      /* Reload    */ {true, {"OnPointerDownReload"}, "reload"},
      // Esc: back from the settings, pause a battle, go on from the pause, back from a
      // list, back home from a screen.
      /* Back      */ {false, {"settingsBack", "GamePause", "Continue", "gochoose", "goHome"}, "back"},
      // A gamepad's Start: back from the settings, pause, go on, or start the battle
      // from the start menu.
      /* PadMenu   */ {false, {"settingsBack", "GamePause", "Continue", "TapToStart"}, "padMenu", false},
      /* Start     */ {false, {"settingsChoose", "TapToStart"}, "start"},
      // The player left the game (focus lost, sent to the background): a battle pauses.
      /* Away      */ {false, {"GamePause"}},
      // Through the rows of the settings.
      /* Up        */ {false, {"settingsUp"}},
      /* Down      */ {false, {"settingsDown"}},
      /* PadBack   */ {false, {"settingsBack"}},
  };
  t.keys = {
      {"a", WalkLeft},   {"left", WalkLeft}, {"d", WalkRight},      {"right", WalkRight},
      {"j", Fire},       {"left ctrl", Fire}, {"r", Reload},        {"escape", Back},
      {"return", Start}, {"keypad enter", Start}, {"up", Up},                {"down", Down},
  };
  t.pad = {
      {PadInput::DpadLeft, WalkLeft}, {PadInput::StickLeft, WalkLeft},   {PadInput::DpadRight, WalkRight},
      {PadInput::StickRight, WalkRight}, {PadInput::A, Fire},            {PadInput::TriggerRight, Fire},
      {PadInput::X, Reload},          {PadInput::Start, PadMenu},        {PadInput::DpadUp, Up},
      {PadInput::StickUp, Up},        {PadInput::DpadDown, Down},        {PadInput::StickDown, Down},
      {PadInput::B, PadBack},
  };
  t.whenAway = Away;
  t.kept = {{"space", WalkRight}};
  for (const auto& [key, words] : kWindowKeys) t.kept.emplace_back(std::string(key), -1);
  return t;
}

ActionTable storedKeyBindings(const SaveStore& store, Log* log) { return loadBindings(keyBindings(), store, log); }

std::string_view actionWords(int action) {
  constexpr std::string_view kWords[] = {"WALK LEFT", "WALK RIGHT", "FIRE",          "RELOAD",        "PAUSE / BACK", "MENU",
                                         "START",     "",           "SETTINGS UP", "SETTINGS DOWN", "SETTINGS BACK"};
  return action >= 0 && action < int(std::size(kWords)) ? kWords[action] : std::string_view{};
}

std::string_view keptKeyWords(std::string_view key) {
  for (const auto& [k, words] : kWindowKeys)
    if (k == key) return words;
  return {};
}

}  // namespace ct
