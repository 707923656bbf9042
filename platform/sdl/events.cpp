#include "platform/sdl/events.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/core/scene.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"

namespace ct {

EventPump::EventPump(Engine& engine, SdlRenderer& renderer, Window* window, Log* log)
    : engine_(engine), renderer_(renderer), window_(window), pointers_(engine.input()), pads_(engine.input(), log) {
  // A window starts SDL's events as well; without one, only the pump would.
  eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  resized();
}

EventPump::~EventPump() {
  if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void EventPump::poll() {
  // Gamepads are looked for once the first frame is on the screen: SDL goes through the
  // system's devices to find them, which a start need not wait for.
  if (polled_) pads_.start();
  polled_ = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  pads_.readSticks();
}

void EventPump::waitAndPoll(int ms) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms)) handle(e);
  poll();
}

bool EventPump::quit() const { return quit_ || (window_ && window_->lostFromOutside()); }

void EventPump::handle(const SDL_Event& e) {
  if (pointers_.handle(e) || pads_.handle(e)) return;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine_.loseFocus();
      break;
    case SDL_WINDOWEVENT:
      window(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key);
      break;
    default:
      break;
  }
}

void EventPump::window(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      resized();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      engine_.loseFocus();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    default:
      break;
  }
}

void EventPump::resized() {
  renderer_.refreshOutputSize();
  IVec2 pixels = renderer_.outputSize();
  engine_.input().setScreenSize(pixels);
  const IVec2 points = window_ ? window_->sizeInPoints() : pixels;
  pointers_.setSizes(points, pixels);
  applySafeArea(points, pixels);
}

void EventPump::setSafeArea(float left, float top, float right, float bottom) {
  safePoints_[0] = left, safePoints_[1] = top, safePoints_[2] = right, safePoints_[3] = bottom;
  const IVec2 pixels = renderer_.outputSize();
  applySafeArea(window_ ? window_->sizeInPoints() : pixels, pixels);
}

// Rounded outward, so that nothing drawn inside reaches under the notch's last pixel.
void EventPump::applySafeArea(IVec2 points, IVec2 pixels) {
  const float sx = points.x > 0 ? float(pixels.x) / float(points.x) : 1;
  const float sy = points.y > 0 ? float(pixels.y) / float(points.y) : 1;
  auto px = [](float inset, float scale) { return int(std::ceil(std::max(0.f, inset) * scale)); };
  engine_.input().setSafeInsets(
      {px(safePoints_[0], sx), px(safePoints_[1], sy), px(safePoints_[2], sx), px(safePoints_[3], sy)});
}

// The window's own keys never reach the game: Alt+Enter toggles full screen, it does
// not start a battle. Their release does, and is nothing to the game's bindings.
void EventPump::key(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  bool down = e.type == SDL_KEYDOWN;
  if (down && shortcut(e.keysym)) return;
  feedKeyName(e.keysym, down);
}

// The window's own keys: full screen and mute. True when the key was one of them.
bool EventPump::shortcut(const SDL_Keysym& key) {
  bool alt = (key.mod & KMOD_ALT) != 0;
  if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))) {
    // The window's own doing, which the game hears at the start of the next frame.
    if (window_) window_->setFullscreen(!window_->fullscreen());
    return true;
  }
  if (key.sym == SDLK_m) {
    AudioOutput& out = engine_.audio().output();
    out.setMuted(!out.muted());
    return true;
  }
  return false;
}

// The key by its SDL name in lower case ("space", "left ctrl"), without allocating.
void EventPump::feedKeyName(const SDL_Keysym& key, bool down) {
  SDL_Keycode code = key.sym != SDLK_UNKNOWN ? key.sym : SDL_GetKeyFromScancode(key.scancode);
  const char* name = SDL_GetKeyName(code);
  char lower[32];
  std::size_t n = 0;
  for (; name[n] && n < sizeof lower; ++n) lower[n] = char(SDL_tolower(static_cast<unsigned char>(name[n])));
  if (n > 0 && n < sizeof lower) engine_.input().key({lower, n}, down);
}

}  // namespace ct
