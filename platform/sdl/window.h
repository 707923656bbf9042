#pragma once
// The game's window: SDL's video started, a resizable high-DPI window opened, full
// screen (desktop) on request; undone in reverse when it goes.

#include <memory>
#include <string>

#include "platform/core/math.h"

struct SDL_Window;

namespace ct {

class Log;

class Window {
 public:
  // Null, with a message that names the cause (and suggests --headless when there is
  // no display), when the window could not be opened.
  static std::unique_ptr<Window> open(const std::string& title, IVec2 size, Log* log, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  void setFullscreen(bool on);
  bool fullscreen() const;
  // Points per pixel differ on high-DPI screens: the window's size in points.
  IVec2 sizeInPoints() const;
  // The window was taken away from outside (x11_watch.h); said once, in the log.
  bool lostFromOutside() const;

 private:
  Window(SDL_Window* window, Log* log) : window_(window), log_(log) {}
  SDL_Window* window_;
  Log* log_;
  mutable bool toldLost_ = false;
};

}  // namespace ct
