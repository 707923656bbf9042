#include "platform/sdl/gamepads.h"

#include <algorithm>

#include "platform/sdl/sdl_report.h"
#include "platform/ui/input.h"

namespace ct {

namespace {

// SDL's buttons in SDL's order, as the engine names them.
constexpr PadInput kButtons[] = {
    PadInput::A,           PadInput::B,          PadInput::X,
    PadInput::Y,           PadInput::Back,       PadInput::Guide,
    PadInput::Start,       PadInput::LeftStickButton, PadInput::RightStickButton,
    PadInput::LeftShoulder, PadInput::RightShoulder, PadInput::DpadUp,
    PadInput::DpadDown,    PadInput::DpadLeft,   PadInput::DpadRight,
};
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_LEFTY == 1);  // Pad::stick's order

}  // namespace

Gamepads::Gamepads(Input& input, Log* log) : input_(input), log_(log) {}

void Gamepads::start() {
  if (tried_) return;
  tried_ = true;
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

int Gamepads::rumble(float strength, int ms) {
  const auto level = Uint16(std::clamp(strength, 0.f, 1.f) * 0xffff);
  int rumbled = 0;
  for (Pad& p : pads_)
    if (p.controller && SDL_GameControllerRumble(p.controller, level, level, Uint32(ms)) == 0) ++rumbled;
  return rumbled;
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
      button(e.cbutton);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      axis(e.caxis);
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
  input_.padGone(id);
  SDL_GameControllerClose(p->controller);
  *p = {};
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  for (Pad& p : pads_) {
    if (p.controller && p.id == id) return &p;
  }
  return nullptr;
}

void Gamepads::button(const SDL_ControllerButtonEvent& e) {
  if (!find(e.which) || e.button >= std::size(kButtons)) return;
  input_.padButton(e.which, kButtons[e.button], e.type == SDL_CONTROLLERBUTTONDOWN);
}

void Gamepads::axis(const SDL_ControllerAxisEvent& e) {
  Pad* p = find(e.which);
  if (!p) return;
  float value = float(e.value) / 32767.f;
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: stickAxis(*p, e.axis, e.value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input_.padAxis(e.which, PadAxis::TriggerLeft, value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input_.padAxis(e.which, PadAxis::TriggerRight, value); break;
    default: break;
  }
}

// A stick rests at its centre: a game controller's stick axes are centred by definition.
// SDL's joystick layer instead takes the first value an axis reports as where it rests
// and tells of no motion until the axis leaves it, so a pad that does not report its axes
// when it is opened (the browser's) tells nothing of a first push from rest to full,
// though SDL holds the stick there. Triggers keep SDL's rule and come from events alone:
// they rest at their lowest, which SDL finds that way on pads whose raw trigger axes
// rest at one end.
void Gamepads::readSticks() {
  for (Pad& p : pads_) {
    if (!p.controller) continue;
    for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY})
      stickAxis(p, axis, SDL_GameControllerGetAxis(p.controller, SDL_GameControllerAxis(axis)));
  }
}

void Gamepads::stickAxis(Pad& pad, int axis, Sint16 value) {
  Sint16& told = pad.stick[std::size_t(axis)];
  if (value == told) return;
  told = value;
  PadAxis which = axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY;
  input_.padAxis(pad.id, which, float(value) / 32767.f);
}

}  // namespace ct
