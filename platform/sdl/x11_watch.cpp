#include "platform/sdl/x11_watch.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#ifdef CROSSTOWN_X11
#include <X11/Xlib.h>
#endif

namespace ct {

namespace {

std::atomic<int> firstError{0};

#ifdef CROSSTOWN_X11
Display* erredOn = nullptr;

// Called inside an Xlib call on the game thread: it may call no Xlib function itself.
int noteError(Display* display, XErrorEvent* e) {
  erredOn = display;
  int expected = 0;
  firstError.compare_exchange_strong(expected, e->error_code ? e->error_code : -1);
  return 0;
}
#endif

}  // namespace

void watchX11Errors() {
#ifdef CROSSTOWN_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetErrorHandler(noteError);
#endif
}

int x11Error() { return firstError.load(); }

void settleX11Errors() {
#ifdef CROSSTOWN_X11
  if (!erredOn) return;
  XSetErrorHandler(noteError);
  XSync(erredOn, False);
#endif
}

}  // namespace ct
