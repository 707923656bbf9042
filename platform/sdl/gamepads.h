#pragma once
// Gamepads through SDL_GameController, plugged in and out at any time: their buttons,
// left stick and triggers go to ct::Input as the engine's gamepad inputs, each pad by
// its joystick id. What they do is the game's bindings' business.

#include <SDL.h>

#include <array>

namespace ct {

class Input;
class Log;

class Gamepads {
 public:
  static constexpr int kMaxPads = 8;

  Gamepads(Input& input, Log* log);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game controller support, once; the pads plugged in already then come
  // as events. Without it there are no gamepads (logged).
  void start();
  // Takes controller events; returns false for any other event.
  bool handle(const SDL_Event& e);
  // After the events: each left stick where SDL holds it now, when no event told of it
  // (a pad's first push in the browser comes as none).
  void readSticks();
  int connected() const;
  // Every pad that can rumbles, at `strength` 0..1 for `ms`; how many did.
  int rumble(float strength, int ms);

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    // Where each left stick axis was last told to the input; a stick rests at its centre.
    std::array<Sint16, 2> stick{};
  };
  void add(int deviceIndex);
  void remove(SDL_JoystickID id);
  Pad* find(SDL_JoystickID id);
  void button(const SDL_ControllerButtonEvent& e);
  void axis(const SDL_ControllerAxisEvent& e);
  void stickAxis(Pad& pad, int axis, Sint16 value);

  Input& input_;
  Log* log_;
  bool tried_ = false, started_ = false;
  std::array<Pad, kMaxPads> pads_{};
};

}  // namespace ct
