#pragma once
// The event pump: SDL's events to the engine. Pointers and keys go to ct::Input, key and
// gamepad bindings to the on-screen controls in the frame's input phase, window changes
// to the screen size; F11 and Alt+Enter toggle full screen, M mutes. What the frame loop
// must act on (quit, minimised, focus lost) it reads here.

#include <SDL.h>

#include <array>

#include "platform/sdl/controls.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/pointers.h"

namespace ct {

class Engine;
class Log;
class SdlRenderer;
class Window;

class EventPump {
 public:
  // `window` may be null (no full screen to toggle, sizes from the renderer alone).
  EventPump(Engine& engine, SdlRenderer& renderer, Window* window, Log* log);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Handles every waiting event.
  void poll();
  // Sleeps until an event comes or `ms` pass, then handles what came (a minimised window).
  void waitAndPoll(int ms);

  bool quit() const { return quit_; }
  bool minimised() const { return minimised_; }
  // True once after the window lost focus or the game was sent to the background.
  bool takeFocusLost();
  Controls& controls() { return controls_; }

 private:
  void handle(const SDL_Event& e);
  void window(const SDL_WindowEvent& e);
  void key(const SDL_KeyboardEvent& e);
  bool shortcut(const SDL_Keysym& key);
  void feedKeyName(const SDL_Keysym& key, bool down);
  void lostFocus();
  void resized();

  Engine& engine_;
  SdlRenderer& renderer_;
  Window* window_;
  PointerFeed pointers_;
  Controls controls_;
  Gamepads pads_;
  // The action each key held down started, so its release ends the same one.
  std::array<signed char, SDL_NUM_SCANCODES> keyAction_;
  bool quit_ = false, minimised_ = false, focusLost_ = false;
};

}  // namespace ct
