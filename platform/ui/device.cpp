#include "platform/ui/device.h"

namespace ct {

void Device::setOutput(DeviceOutput* output) {
  output_ = output;
  if (!output_) return;
  if (fullscreen_) output_->setFullscreen(true);
  output_->keepAwake(awake_);
}

// Told on every request: the window may have left full screen without being asked.
void Device::setFullscreen(bool on) {
  fullscreen_ = on;
  if (output_) output_->setFullscreen(on);
}

void Device::followOutput() {
  if (output_ && output_->fullscreen() != fullscreen_) {
    fullscreen_ = !fullscreen_;
    if (watcher_) watcher_(fullscreen_);
  }
}

void Device::fullscreenChanged(bool on) {
  setFullscreen(on);
  if (watcher_) watcher_(on);
}

void Device::keepAwake(bool on) {
  if (on == awake_) return;
  awake_ = on;
  if (output_) output_->keepAwake(on);
}

void Device::vibrate(float strength, float seconds) {
  ++vibrations_;
  if (output_) output_->vibrate(strength, seconds);
}

}  // namespace ct
