#pragma once
// The device during a battle: the screen stays awake while a battle runs (its controls
// or its pause panel show) and may sleep again once it ends or the street is left; the
// device vibrates when the character is hit (longer) and when an enemy falls (a tap),
// if the player wants it. The full screen is told whenever the device's changes, however
// it changed (the window's F11 or Alt+Enter, the page's first tap, the browser's own way
// out). On "/GameManager", after Person.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

class Device;
class Person;

class DeviceWatch : public Component {
 public:
  ObjectRef ControlButton;
  ObjectRef Pause;
  // Whether the player wants vibration, asked when something would vibrate.
  std::function<bool()> vibrationWanted;
  std::function<void(bool on)> fullscreenSeen;

  ~DeviceWatch() override;

 protected:
  void start() override;
  void update() override;

 private:
  Device* device_ = nullptr;
  Person* person_ = nullptr;
  float health_ = 0;
  int score_ = 0;
  bool fullscreen_ = false;
};

}  // namespace ct
