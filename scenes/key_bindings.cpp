#include "scenes/key_bindings.h"

namespace ct {

namespace {

enum Action { WalkLeft, WalkRight, Fire, Reload, Back, PadMenu, Start, Away, Up, Down, PadBack };

}  // namespace

ActionTable keyBindings() {
  ActionTable t;
  t.actions = {
      // Outside a battle the walk keys change the value of a settings row, and the
      // gamepad's fire button chooses a row.
      /* WalkLeft  */ {true, {"OnPointerDownLeft", "settingsLess"}},
      /* WalkRight */ {true, {"OnPointerDownRight", "settingsMore"}},
      /* Fire      */ {true, {"OnPointerDownShot", "settingsChoose"}},
      /* Reload    */ {true, {"OnPointerDownReload"}},
      // Esc: back from the settings, pause a battle, go on from the pause, back from a
      // list, back home from a screen.
      /* Back      */ {false, {"settingsBack", "GamePause", "Continue", "gochoose", "goHome"}},
      // A gamepad's Start: back from the settings, pause, go on, or start the battle
      // from the start menu.
      /* PadMenu   */ {false, {"settingsBack", "GamePause", "Continue", "TapToStart"}},
      /* Start     */ {false, {"settingsChoose", "TapToStart"}},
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
  return t;
}

}  // namespace ct
