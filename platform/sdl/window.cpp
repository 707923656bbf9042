/*
 * Opens the game's window through SDL, takes it down again and tells when X11 has reported an
 * error on it. Opening starts SDL's video, makes sure it draws to a display that can be seen,
 * creates the window and then starts the X error watch. An exit after video has started gives that
 * start back, so a Window that exists owns one, which its destructor returns.
 */
#include "platform/sdl/window.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_report.h"
#include "platform/sdl/x11_watch.h"

namespace ct {

namespace {

// With no display SDL falls back to drivers that show nothing; only a player who asked
// for one of them by name (SDL_VIDEODRIVER) gets it.
bool realDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  bool unseen = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=dummy the dummy driver passes; reached while the variable is unset or
  // names another driver, it does not.
  return !unseen || (asked && std::strcmp(asked, driver) == 0);
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, IVec2 size, Log* log, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = sdlError("cannot open a window (SDL_Init video)") +
            ". Is there a display? To play without a window, run with --headless.";
    return nullptr;
  }
  if (!realDisplay()) {
    // Built before SDL_QuitSubSystem: once video has shut down the driver's name is null, which
    // cannot be added to a string.
    error = std::string("cannot open a window: no display found (SDL would draw to its ") +
            SDL_GetCurrentVideoDriver() + " driver, unseen). To play without a window, run with --headless.";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                        size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = sdlError("cannot open a window (SDL_CreateWindow)") + ". To play without a window, run with --headless.";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Below this the interface's touch targets overlap.
  SDL_SetWindowMinimumSize(window, 480, 270);
  watchX11Errors();
  return std::unique_ptr<Window>(new Window(window, log));
}

Window::~Window() {
  SDL_DestroyWindow(window_);
  settleX11Errors();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so this is true for either kind of
// full screen.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) {
  // Compared with SDL's own flags, not a remembered wish, so a change that failed is tried again
  // at the next call.
  if (on == fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    report(log_, sdlError("SDL_SetWindowFullscreen"));
  }
}

bool Window::lostFromOutside() const {
  int error = x11Error();
  if (error == 0) return false;
  // The noted error stays set, so later calls still return true; only the log line is held to one.
  if (!toldLost_) {
    toldLost_ = true;
    report(log_, "the window was closed from outside (X error " + std::to_string(error) + "): saving and leaving");
  }
  return true;
}

IVec2 Window::sizeInPoints() const {
  IVec2 size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

}  // namespace ct
