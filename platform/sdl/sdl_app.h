#pragma once
// The SDL2 front end as the app sees it: the game in a window (drawing, sound, mouse,
// touch, keyboard and gamepad), and an offscreen renderer for headless screenshots.
// Nothing else outside platform/sdl/ needs to know SDL is there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

namespace ct {

class Engine;
class Log;
class Renderer;

struct SdlOptions {
  std::string title = "Crosstown";
  IVec2 windowSize{1280, 720};  // in window points; pixels on a high-DPI screen are more
  std::string assetDir = "assets";  // holds "<image>.svg" for every sprite and image name
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";    // bold labels
  std::string regularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // others
  bool sound = true;            // false: the engine's null output
  float fixedDt = 0;            // > 0: every frame lasts this long; else its real time
  std::uint64_t maxFrames = 0;  // > 0: stop after this many frames
  std::string screenshotAtExit;  // non-empty: a PNG of the last frame, written at exit
  // Called when the window loses focus or the game goes to the background, after the
  // store was flushed. When empty, a visible "GamePause" button is clicked.
  std::function<void()> onFocusLost;
  // Runs one frame that lasted the given seconds; false ends the run. When empty, the
  // engine's own frame runs.
  std::function<bool(float)> frame;
  // Called once the loop has ended, while the last frame can still be captured.
  std::function<void()> onExit;
};

// Runs the game in a window until it quits (the window closed, engine.requestQuit(),
// or maxFrames). Sets the engine's renderer and sound output for the run and takes
// them away after; flushes the store at focus loss and at the end.
// Returns 0, or 1 when the window could not be opened (no display: the message suggests
// --headless) or the screenshot could not be written; the reason is in engine.log().
int runWindowed(Engine& engine, const SdlOptions& options);

// A software renderer drawing into memory, `size` pixels: no window, no display needed.
// Null, with the reason in `error`, if it could not be made. Labels and pictures as in
// the window; screenshot() writes the last frame drawn.
std::unique_ptr<Renderer> makeOffscreenRenderer(IVec2 size, const SdlOptions& options, Log* log,
                                                std::string& error);

}  // namespace ct
