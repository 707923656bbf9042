#pragma once
// The event pump: SDL's events to the engine. Pointers, keys and gamepad inputs go to
// ct::Input (the engine's bindings take keys and gamepads to the controls), focus loss
// to Engine::loseFocus, window changes to the screen size; F11 and Alt+Enter toggle full
// screen (the window's own doing: the engine's device hears of it at the next frame), M
// mutes. What the frame loop must act on (quit, minimised) it reads here: the window
// closed by the player, by the system or from outside is a quit.

#include <SDL.h>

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

  // The screen's safe area, as insets in window points from each edge (a page's
  // notch): kept, and given to the input in pixels now and whenever the size changes.
  void setSafeArea(float left, float top, float right, float bottom);

  bool quit() const;
  bool minimised() const { return minimised_; }
  Gamepads& gamepads() { return pads_; }

 private:
  void handle(const SDL_Event& e);
  void window(const SDL_WindowEvent& e);
  void key(const SDL_KeyboardEvent& e);
  bool shortcut(const SDL_Keysym& key);
  void feedKeyName(const SDL_Keysym& key, bool down);
  void resized();
  void applySafeArea(IVec2 points, IVec2 pixels);

  Engine& engine_;
  SdlRenderer& renderer_;
  Window* window_;
  PointerFeed pointers_;
  Gamepads pads_;
  float safePoints_[4] = {};  // left, top, right, bottom
  bool quit_ = false, minimised_ = false;
  bool polled_ = false;  // before the first frame
  bool eventsStarted_ = false;
};

}  // namespace ct
