#include "platform/sdl/gamepads.h"

#include <algorithm>

#include "platform/sdl/sdl_report.h"

namespace ct {

namespace {

constexpr int kPressAt = 16384;    // half way
constexpr int kReleaseBelow = 10923;  // a third of the way

bool crossed(bool held, int value) { return held ? value >= kReleaseBelow : value > kPressAt; }

}  // namespace

Gamepads::Gamepads(Controls& controls, Log* log) : controls_(controls), log_(log) {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) report(log_, sdlError("no gamepads (SDL_InitSubSystem)"));
}

Gamepads::~Gamepads() {
  for (Pad& p : pads_) {
    if (p.controller) SDL_GameControllerClose(p.controller);
  }
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int Gamepads::connected() const {
  return int(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.controller != nullptr; }));
}

void Gamepads::forgetHeld() {
  for (Pad& p : pads_) {
    p.buttons.reset();
    p.stickLeft = p.stickRight = p.trigger = false;
  }
}

bool Gamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      add(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* p = find(e.cbutton.which)) {
        button(*p, SDL_GameControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = find(e.caxis.which)) axis(*p, SDL_GameControllerAxis(e.caxis.axis), e.caxis.value);
      return true;
    default:
      return false;
  }
}

// Called for the pads there at start too: SDL announces each as added.
void Gamepads::add(int deviceIndex) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0) {
    report(log_, sdlError("SDL_JoystickGetDeviceInstanceID"));
    return;
  }
  if (find(id)) return;
  auto free = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.controller; });
  if (free == pads_.end()) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    report(log_, sdlError("SDL_GameControllerOpen"));
    return;
  }
  *free = {};
  free->controller = controller;
  free->id = id;
}

void Gamepads::remove(SDL_JoystickID id) {
  Pad* p = find(id);
  if (!p) return;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    if (p->buttons[std::size_t(b)]) button(*p, SDL_GameControllerButton(b), false);
  }
  set(p->stickLeft, false, Action::WalkLeft);
  set(p->stickRight, false, Action::WalkRight);
  set(p->trigger, false, Action::Fire);
  SDL_GameControllerClose(p->controller);
  *p = {};
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  for (Pad& p : pads_) {
    if (p.controller && p.id == id) return &p;
  }
  return nullptr;
}

void Gamepads::button(Pad& pad, SDL_GameControllerButton b, bool down) {
  if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX || pad.buttons[std::size_t(b)] == down) return;
  pad.buttons[std::size_t(b)] = down;
  if (auto action = padButtonAction(b)) down ? controls_.down(*action) : controls_.up(*action);
}

void Gamepads::axis(Pad& pad, SDL_GameControllerAxis a, int value) {
  if (a == SDL_CONTROLLER_AXIS_LEFTX) {
    set(pad.stickLeft, crossed(pad.stickLeft, -value), Action::WalkLeft);
    set(pad.stickRight, crossed(pad.stickRight, value), Action::WalkRight);
  } else if (a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    set(pad.trigger, crossed(pad.trigger, value), Action::Fire);
  }
}

void Gamepads::set(bool& held, bool now, Action action) {
  if (held == now) return;
  held = now;
  now ? controls_.down(action) : controls_.up(action);
}

}  // namespace ct
