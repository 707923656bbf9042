#pragma once
// The device through SDL: the window's full screen (desktop mode, or the page's on the
// web), the screen saver held off while the game wants the screen awake (on the web the
// page's wake lock), and vibration: every gamepad that can rumble, else the device's
// own haptics (on the web the page's vibration).

#include <SDL.h>

#include "platform/ui/device.h"

namespace ct {

class Gamepads;
class Log;
class Window;

class SdlDeviceOutput final : public DeviceOutput {
 public:
  // `window` may be null: no screen to make full.
  SdlDeviceOutput(Window* window, Gamepads& pads, Log* log);
  ~SdlDeviceOutput() override;
  SdlDeviceOutput(const SdlDeviceOutput&) = delete;
  SdlDeviceOutput& operator=(const SdlDeviceOutput&) = delete;

  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  void keepAwake(bool on) override;
  void vibrate(float strength, float seconds) override;

 private:
  void openHaptics();

  Window* window_;
  Gamepads& pads_;
  Log* log_;
  bool hapticsTried_ = false, hapticsStarted_ = false;
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace ct
