#pragma once
// What a run of `crosstown` was asked to do, from its command line.

#include <cstdint>
#include <optional>
#include <string>

namespace ct::app {

// The local ad network that serves the rewarded videos.
struct AdSettings {
  std::string unit;      // ad unit id (--ad-unit, or CROSSTOWN_AD_UNIT); empty: the game's own
  float latency = 1.0f;  // seconds from a request to a loaded video
  float fill = 1.0f;     // chance that a request is filled, 0 to 1
  float length = 5.0f;   // seconds of the countdown video
};

// Who plays besides the script: nobody, the bot, or the monkey.
enum class Autopilot { None, Bot, Monkey };

struct Settings {
  bool headless = false;             // no window, no sound output
  std::optional<std::int64_t> frames;  // stop after this many frames
  float fixedDt = 0;                 // seconds every frame lasts; 0: real time
  std::uint64_t seed = 0;            // seed of every random draw
  std::string savePath;              // the save store file, ":memory:" for none
  int scene = 0;                     // the scene opened first
  std::string scriptPath;            // a run script to play
  std::string statsPath;             // where to write the JSON report at exit
  std::string screenshotPath;        // where to write a PNG of the last frame at exit
  std::string keysLogPath;           // where to log the saved keys after each frame that wrote some
  std::string recordPath;            // where to write the session down as a run script
  int width = 1280, height = 720;    // the window's size in points; headless, the frame's in pixels
  AdSettings ads;
  Autopilot autopilot = Autopilot::None;  // --bot, --monkey
};

}  // namespace ct::app
