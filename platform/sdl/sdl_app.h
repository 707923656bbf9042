#pragma once
// The SDL2 front end as the app sees it: the game in a window (drawing, sound, mouse,
// touch, keyboard and gamepad), and an offscreen renderer for headless screenshots.
// Nothing else outside platform/sdl/ needs to know SDL is there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/phase_times.h"

namespace ct {

class Engine;
class Log;
class Renderer;

// Where rasters of the art are kept between runs: $XDG_CACHE_HOME/crosstown/pictures
// (else ~/.cache/crosstown/pictures).
std::string defaultPictureStore();

struct SdlOptions {
  std::string title = "Crosstown";
  IVec2 windowSize{1280, 720};  // in window points; pixels on a high-DPI screen are more
  std::string assetDir = "assets";  // holds "<image>.svg" for every sprite and image name
  std::string pictureStore = defaultPictureStore();  // empty: rasterise afresh in every run
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";    // bold labels
  std::string regularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // others
  bool sound = true;            // false: the engine's null output
  // A window keeps each frame it shows, so that it can be read back for a screenshot;
  // without screenshots it draws straight to the window.
  bool keepFrames = true;
  // Offscreen only: what rasterising, the picture store, the atlas and labels cost goes
  // here (a window times them into its engine's phases).
  PhaseTimes* phases = nullptr;

  // Only for runWindowed():
  // Runs one frame that lasted the given seconds; false ends the run. When empty, the
  // engine's own frame runs.
  std::function<bool(float)> frame;
  // Called once the loop has ended, while the last frame can still be captured; returns
  // the run's exit code (a page, whose loop never returns, hands it to its script).
  std::function<int()> onExit;
  float fixedDt = 0;            // > 0: every frame lasts this long; else its real time
  // On a page only: saved keys whose change (a purchase, a payment, a death) is copied
  // to the browser's storage at once; other writes are copied at most once a second.
  std::vector<std::string> urgentSaveKeys;
};

// The game's window with everything that lives as long as it does: its renderer, the
// sound output, the event pump (mouse, touch, keyboard, gamepad). While it lives the
// engine draws into its renderer and, from the second frame on (the sound device takes
// a while to open, and a first frame has nothing to say), sounds through SDL_mixer
// (unless options.sound is off); it takes both away again when it goes, and closes in
// reverse order.
class SdlFrontEnd {
 public:
  // Null, with the reason in `error`, when the window could not be opened (no display:
  // the message suggests --headless).
  static std::unique_ptr<SdlFrontEnd> open(Engine& engine, const SdlOptions& options, std::string& error);
  ~SdlFrontEnd();
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // One frame: runs the engine for `seconds` (engine.frame), false when the run is over.
  using Step = std::function<bool(float seconds)>;
  // Runs frames, 60 a second at most, until `step` returns false, the window is closed
  // (by the player, the system or from outside) or the engine asks to quit. Events are
  // handled before each frame. A minimised window sleeps. Focus loss goes to
  // Engine::loseFocus. The store is flushed at the end.
  void run(const Step& step);

  // The window's renderer, for screenshots of the last frame shown.
  Renderer& renderer();

 private:
  struct Parts;
  explicit SdlFrontEnd(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

// The whole windowed game in one call: opens the front end, runs options.frame (else
// engine.frame) with the real frame time (or options.fixedDt) until it returns false or
// the game quits; then options.onExit, while the window still shows the last frame.
// Returns 0, or 1 when the window could not be opened; the reason is in engine.log().
// On a page the browser runs the frames: once they run this never returns (what the
// caller holds stays alive), and the page learns the run's end and exit code through
// platform/web/page.h.
int runWindowed(Engine& engine, const SdlOptions& options);

// A software renderer drawing into memory, `size` pixels: no window, no display needed.
// Null, with the reason in `error`, if it could not be made. Labels and pictures as in
// the window; screenshot() writes the last frame drawn.
std::unique_ptr<Renderer> makeOffscreenRenderer(IVec2 size, const SdlOptions& options, Log* log,
                                                std::string& error);

}  // namespace ct
