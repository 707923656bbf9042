#pragma once
// What the game asks of the device it plays on besides pictures and sound: the screen
// full or in a window, the screen kept awake while a battle runs, and a short
// vibration. The engine keeps what was asked (a headless run does nothing more, and a
// test reads it there); a front end attaches the output that does it (SDL's window and
// gamepads, the browser's page), which is told the state at once. What the output does
// of itself (the window's full-screen key, the system leaving full screen) reaches the
// game at the start of the next frame, and is told to a watcher (a recording), so that
// a replay sees the screen change in the same frame.

#include <functional>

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

  // At the start of a frame: the output's full screen as it is now, where it changed of
  // itself since (a request it could not meet included).
  void followOutput();
  // The screen went full or back to a window other than by the game's asking (a replay
  // plays what the window did): the output is told, and the watcher.
  void fullscreenChanged(bool on);
  // Told of each change of the full screen the game did not ask for; null for none.
  void watchFullscreen(std::function<void(bool on)> watcher) { watcher_ = std::move(watcher); }

  // As the game asked, or as the output turned out at the start of the frame.
  bool fullscreen() const { return fullscreen_; }
  bool awake() const { return awake_; }
  int vibrations() const { return vibrations_; }  // since the engine began

 private:
  DeviceOutput* output_ = nullptr;
  std::function<void(bool)> watcher_;
  bool fullscreen_ = false;
  bool awake_ = false;
  int vibrations_ = 0;
};

}  // namespace ct
