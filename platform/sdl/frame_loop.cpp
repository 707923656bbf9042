// The windowed game: start-up, the frame loop, and shutdown in reverse order.

#include <SDL.h>

#include <cmath>
#include <optional>

#include "platform/engine.h"
#include "platform/sdl/events.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/mixer_output.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_report.h"
#include "platform/sdl/window.h"

namespace ct {

namespace {

// Vsync paces the game only on a display that beats at 60 Hz; on any other the frame
// clock does, so the game never runs faster than 60 frames a second.
void settleVsync(SdlRenderer& renderer, Window& window, Log* log) {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window.sdl());
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
    report(log, sdlError("cannot tell the display's rate, pacing by the clock"));
    renderer.stopVsync();
  } else if (std::abs(mode.refresh_rate - 60) > 1) {
    renderer.stopVsync();
  }
}

// The engine draws into the renderer and sounds through the mixer while this lives.
struct Attached {
  Attached(Engine& engine, Renderer& renderer, AudioOutput* sound) : engine(engine) {
    engine.setRenderer(&renderer);
    engine.audio().setOutput(sound);
  }
  ~Attached() {
    engine.setRenderer(nullptr);
    engine.audio().setOutput(nullptr);
  }
  Engine& engine;
};

void awayFromTheGame(Engine& engine, const SdlOptions& options, Controls& controls) {
  engine.flushStore();
  if (options.onFocusLost) {
    options.onFocusLost();
  } else {
    controls.down(Action::Away);
  }
}

}  // namespace

int runWindowed(Engine& engine, const SdlOptions& options) {
  Log* log = &engine.log();
  std::string error;
  std::unique_ptr<Window> window = Window::open(options.title, options.windowSize, log, error);
  if (!window) {
    report(log, error);
    return 1;
  }
  std::unique_ptr<SdlRenderer> renderer = SdlRenderer::forWindow(window->sdl(), rendererSettings(options), log, error);
  if (!renderer) {
    report(log, error);
    return 1;
  }
  settleVsync(*renderer, *window, log);
  std::optional<MixerOutput> sound;
  if (options.sound) sound.emplace(log);
  EventPump pump(engine, *renderer, window.get(), log);
  Attached attached(engine, *renderer, sound ? &*sound : nullptr);

  FrameClock clock(renderer->vsync());
  for (std::uint64_t frames = 0; options.maxFrames == 0 || frames < options.maxFrames; ++frames) {
    pump.poll();
    while (pump.minimised() && !pump.quit()) {  // nothing to show: sleep, do not spin
      pump.waitAndPoll(100);
      clock.restart();
    }
    if (pump.takeFocusLost()) awayFromTheGame(engine, options, pump.controls());
    if (pump.quit() || engine.quitRequested()) break;
    float seconds = clock.beginFrame();
    if (options.fixedDt > 0) seconds = options.fixedDt;
    if (options.frame) {
      if (!options.frame(seconds)) break;
    } else {
      engine.frame(seconds);
    }
    if (engine.quitRequested()) break;
    clock.endFrame();
  }
  if (options.onExit) options.onExit();
  engine.flushStore();
  if (!options.screenshotAtExit.empty() && !renderer->screenshot(options.screenshotAtExit, error)) {
    report(log, "cannot write the screenshot: " + error);
    return 1;
  }
  return 0;
}

}  // namespace ct
