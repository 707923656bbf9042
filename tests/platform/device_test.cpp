// The device as the engine keeps it: a front end attached late (the window opens after
// the settings are in force) is told the full screen and the screen kept awake at once;
// a screen kept awake is said to the output once, not in every frame that asks.

#include "platform/ui/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ct {
namespace {

struct Said : DeviceOutput {
  std::vector<std::string> lines;
  bool full = false;
  void setFullscreen(bool on) override {
    full = on;
    lines.push_back(on ? "full" : "window");
  }
  bool fullscreen() const override { return full; }
  void keepAwake(bool on) override { lines.push_back(on ? "awake" : "sleep"); }
  void vibrate(float, float) override { lines.push_back("vibrate"); }
};

TEST(Device, ALateOutputIsToldTheStateAndRepeatsAreNotPassedOn) {
  Device device;
  device.setFullscreen(true);
  device.keepAwake(true);
  device.vibrate(1, 0.1f);
  EXPECT_EQ(device.vibrations(), 1);
  Said out;
  device.setOutput(&out);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"full", "awake"}));
  device.keepAwake(true);
  device.keepAwake(false);
  device.vibrate(0.5f, 0.1f);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"full", "awake", "sleep", "vibrate"}));
  out.full = false;  // the player left full screen from outside the game
  EXPECT_FALSE(device.fullscreen());
  device.setOutput(nullptr);
  EXPECT_TRUE(device.fullscreen()) << "as last asked";
}

}  // namespace
}  // namespace ct
