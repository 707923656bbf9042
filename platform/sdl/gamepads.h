#pragma once
// Gamepads through SDL_GameController, plugged in and out at any time: the d-pad and the
// left stick walk, A or the right trigger fires, X reloads, Start pauses. The stick and
// the trigger press when pushed past half way and let go below a third, so a resting
// stick neither walks nor flickers.

#include <SDL.h>

#include <array>
#include <bitset>

#include "platform/sdl/controls.h"

namespace ct {

class Log;

class Gamepads {
 public:
  static constexpr int kMaxPads = 8;

  // Starts SDL's game controller support; without it there are no gamepads (logged).
  Gamepads(Controls& controls, Log* log);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes controller events; returns false for any other event.
  bool handle(const SDL_Event& e);
  int connected() const;
  // Forgets what is held (after Controls::releaseAll): inputs must go down again to count.
  void forgetHeld();

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons;
    bool stickLeft = false, stickRight = false, trigger = false;
  };
  void add(int deviceIndex);
  void remove(SDL_JoystickID id);
  Pad* find(SDL_JoystickID id);
  void button(Pad& pad, SDL_GameControllerButton b, bool down);
  void axis(Pad& pad, SDL_GameControllerAxis a, int value);
  void set(bool& held, bool now, Action action);

  Controls& controls_;
  Log* log_;
  bool started_ = false;
  std::array<Pad, kMaxPads> pads_{};
};

}  // namespace ct
