#pragma once
// Keys and gamepad inputs bound to the on-screen controls, as data. An action either
// holds a control down while its key is down (the walk, fire and reload controls), or
// clicks the first visible of a few buttons when its key goes down (pause, back, start).
// The space bar is not here: the game reads it itself.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ct {

enum class Action { WalkLeft, WalkRight, Fire, Reload, Back, PadMenu, Start, Away };
constexpr std::size_t kActionCount = 8;

struct ActionBinding {
  bool hold;
  // A hold presses the control bound to operations[0]; a click takes the first visible
  // button bound to one of these, in this order.
  std::array<std::string_view, 4> operations;
};

const ActionBinding& bindingOf(Action action);
std::optional<Action> keyAction(SDL_Keycode key);
std::optional<Action> padButtonAction(SDL_GameControllerButton button);

}  // namespace ct
