#pragma once
// What the game asks of the device it plays on besides pictures and sound: the screen
// full or in a window, the screen kept awake while a battle runs, and a short
// vibration. The engine keeps what was asked (a headless run does nothing more, and a
// test reads it there); a front end attaches the output that does it (SDL's window and
// gamepads, the browser's page), which is told the state at once.

namespace ct {

class DeviceOutput {
 public:
  virtual ~DeviceOutput() = default;
  virtual void setFullscreen(bool on) = 0;
  // Whether the screen is full now (the player may have left it from outside the game).
  virtual bool fullscreen() const = 0;
  virtual void keepAwake(bool on) = 0;
  // strength 0..1, for `seconds`; a device that cannot vibrate does nothing.
  virtual void vibrate(float strength, float seconds) = 0;
};

class Device {
 public:
  // Null detaches. An attached output is told the full screen (when asked for) and
  // whether the screen is kept awake.
  void setOutput(DeviceOutput* output);

  void setFullscreen(bool on);
  void keepAwake(bool on);
  void vibrate(float strength, float seconds);

  // As the output has it, else as last asked.
  bool fullscreen() const { return output_ ? output_->fullscreen() : fullscreen_; }
  bool awake() const { return awake_; }
  int vibrations() const { return vibrations_; }  // since the engine began

 private:
  DeviceOutput* output_ = nullptr;
  bool fullscreen_ = false;
  bool awake_ = false;
  int vibrations_ = 0;
};

}  // namespace ct
