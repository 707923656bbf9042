#include "scenes/key_bindings.h"

namespace ct {

namespace {

enum Action { WalkLeft, WalkRight, Fire, Reload, Back, PadMenu, Start, Away };

}  // namespace

ActionTable keyBindings() {
  ActionTable t;
  t.actions = {
      /* WalkLeft  */ {true, {"OnPointerDownLeft"}},
      /* WalkRight */ {true, {"OnPointerDownRight"}},
      /* Fire      */ {true, {"OnPointerDownShot"}},
      /* Reload    */ {true, {"OnPointerDownReload"}},
      // Esc: pause a battle, go on from the pause, back from a list, back home from a screen.
      /* Back      */ {false, {"GamePause", "Continue", "gochoose", "goHome"}},
      // A gamepad's Start: pause, go on, or start the battle from the start menu.
      /* PadMenu   */ {false, {"GamePause", "Continue", "TapToStart"}},
      /* Start     */ {false, {"TapToStart"}},
      // The player left the game (focus lost, sent to the background): a battle pauses.
      /* Away      */ {false, {"GamePause"}},
  };
  t.keys = {
      {"a", WalkLeft},   {"left", WalkLeft}, {"d", WalkRight},      {"right", WalkRight},
      {"j", Fire},       {"left ctrl", Fire}, {"r", Reload},        {"escape", Back},
      {"return", Start}, {"keypad enter", Start},
  };
  t.pad = {
      {PadInput::DpadLeft, WalkLeft}, {PadInput::StickLeft, WalkLeft},   {PadInput::DpadRight, WalkRight},
      {PadInput::StickRight, WalkRight}, {PadInput::A, Fire},            {PadInput::TriggerRight, Fire},
      {PadInput::X, Reload},          {PadInput::Start, PadMenu},
  };
  t.whenAway = Away;
  return t;
}

}  // namespace ct
