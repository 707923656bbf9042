#pragma once
// A screen for tests that goes full or back as it is told, as the window does at F11 or
// Alt+Enter and the page at its first tap or the browser's own way out; nothing else.

#include "platform/ui/device.h"

namespace ct::test {

struct Screen : DeviceOutput {
  bool full = false;
  void setFullscreen(bool on) override { full = on; }
  bool fullscreen() const override { return full; }
  void keepAwake(bool) override {}
  void vibrate(float, float) override {}
};

}  // namespace ct::test
