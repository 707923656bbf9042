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
  device.setOutput(nullptr);
  EXPECT_TRUE(device.fullscreen()) << "as last asked";
}

// What the window does of itself reaches the game at the start of a frame, and only
// that is told to the watcher (a recording): the game's own asking it plays again itself.
TEST(Device, TheWindowsOwnChangesReachTheGameAtAFramesStartAndAreTold) {
  Device device;
  Said out;
  device.setOutput(&out);
  std::vector<bool> told;
  device.watchFullscreen([&](bool on) { told.push_back(on); });
  device.setFullscreen(true);
  device.followOutput();
  out.full = false;  // the window's own key, or the system, left full screen
  EXPECT_TRUE(device.fullscreen()) << "the game hears of it at the next frame";
  device.followOutput();
  EXPECT_FALSE(device.fullscreen());
  device.followOutput();
  EXPECT_EQ(told, std::vector<bool>{false});
  device.fullscreenChanged(true);  // a replay plays what the window did
  EXPECT_TRUE(out.full);
  EXPECT_TRUE(device.fullscreen());
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  device.watchFullscreen(nullptr);
}

}  // namespace
}  // namespace ct
