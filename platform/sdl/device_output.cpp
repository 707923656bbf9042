#include "platform/sdl/device_output.h"

#include <algorithm>

#include "platform/sdl/gamepads.h"
#include "platform/sdl/sdl_report.h"
#include "platform/sdl/window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#endif

namespace ct {

SdlDeviceOutput::SdlDeviceOutput(Window* window, Gamepads& pads, Log* log)
    : window_(window), pads_(pads), log_(log) {}

SdlDeviceOutput::~SdlDeviceOutput() {
  // The device is closed before its subsystem, which is quit only if its start succeeded.
  if (haptic_) SDL_HapticClose(haptic_);
  if (hapticsStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

// On the web the page is made full, as its first tap makes it, so that the switch and
// the browser's own full screen are one.
void SdlDeviceOutput::setFullscreen(bool on) {
#ifdef __EMSCRIPTEN__
  if (window_) page::setFullscreen(on);
#else
  if (window_) window_->setFullscreen(on);
#endif
}

bool SdlDeviceOutput::fullscreen() const {
#ifdef __EMSCRIPTEN__
  return window_ && page::fullscreen();
#else
  return window_ && window_->fullscreen();
#endif
}

void SdlDeviceOutput::keepAwake(bool on) {
#ifdef __EMSCRIPTEN__
  page::keepAwake(on);
#else
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
#endif
}

void SdlDeviceOutput::vibrate(float strength, float seconds) {
  // Whole milliseconds, at least 1: 0.25 s gives 250, while 0.0005 s truncates to 0 and is raised
  // to 1.
  const int ms = std::max(1, int(seconds * 1000));
  if (pads_.rumble(strength, ms) > 0) return;
#ifdef __EMSCRIPTEN__
  page::vibrate(ms);
#else
  openHaptics();
  if (haptic_ && SDL_HapticRumblePlay(haptic_, std::clamp(strength, 0.f, 1.f), Uint32(ms)) != 0)
    report(log_, sdlError("SDL_HapticRumblePlay"));
#endif
}

// Once, at the first vibration with no gamepad to rumble: most desktops have no
// haptics, which is no fault.
void SdlDeviceOutput::openHaptics() {
  if (hapticsTried_) return;
  // Set before the attempt, so a failure is neither retried nor reported at every vibration.
  hapticsTried_ = true;
  hapticsStarted_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
  if (!hapticsStarted_ || SDL_NumHaptics() < 1) return;
  haptic_ = SDL_HapticOpen(0);
  if (!haptic_) return report(log_, sdlError("SDL_HapticOpen"));
  if (SDL_HapticRumbleInit(haptic_) != 0) {
    report(log_, sdlError("SDL_HapticRumbleInit"));
    // Null makes later vibrations skip the device and keeps the destructor from closing it twice.
    SDL_HapticClose(haptic_);
    haptic_ = nullptr;
  }
}

}  // namespace ct
