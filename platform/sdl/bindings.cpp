#include "platform/sdl/bindings.h"

namespace ct {

namespace {

constexpr ActionBinding kActions[kActionCount] = {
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

struct KeyBinding {
  SDL_Keycode key;
  Action action;
};
constexpr KeyBinding kKeys[] = {
    {SDLK_a, Action::WalkLeft},    {SDLK_LEFT, Action::WalkLeft},  {SDLK_d, Action::WalkRight},
    {SDLK_RIGHT, Action::WalkRight}, {SDLK_j, Action::Fire},       {SDLK_LCTRL, Action::Fire},
    {SDLK_r, Action::Reload},      {SDLK_ESCAPE, Action::Back},    {SDLK_RETURN, Action::Start},
    {SDLK_KP_ENTER, Action::Start},
};

struct PadBinding {
  SDL_GameControllerButton button;
  Action action;
};
constexpr PadBinding kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::WalkLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::WalkRight},
    {SDL_CONTROLLER_BUTTON_A, Action::Fire},
    {SDL_CONTROLLER_BUTTON_X, Action::Reload},
    {SDL_CONTROLLER_BUTTON_START, Action::PadMenu},
};

}  // namespace

const ActionBinding& bindingOf(Action action) { return kActions[std::size_t(action)]; }

std::optional<Action> keyAction(SDL_Keycode key) {
  for (const KeyBinding& b : kKeys) {
    if (b.key == key) return b.action;
  }
  return std::nullopt;
}

std::optional<Action> padButtonAction(SDL_GameControllerButton button) {
  for (const PadBinding& b : kPadButtons) {
    if (b.button == button) return b.action;
  }
  return std::nullopt;
}

}  // namespace ct
