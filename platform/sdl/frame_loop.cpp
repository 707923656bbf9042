// The windowed game: start-up, the frame loop, and shutdown in reverse order.

#include <SDL.h>

#include <cmath>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/engine.h"
#include "platform/sdl/events.h"
#include "platform/sdl/front_end_parts.h"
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

// A window's pictures come and go in pieces of megabytes (rasters, the atlas's pages
// where a driver keeps them in memory, the frame at each size the window takes). The C
// library maps a piece apart only while it is larger than the largest one freed so far,
// and carves the rest from a heap that keeps what is freed: a window resized again and
// again held hundreds of megabytes that way. A fixed threshold gives every such piece
// back to the system when it is freed.
void mapLargePiecesApart() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::open(Engine& engine, const SdlOptions& options, std::string& error) {
  Log* log = &engine.log();
  mapLargePiecesApart();
  PhaseTimer opening(&engine.phases(), Phase::Window);
  std::unique_ptr<Window> window = Window::open(options.title, options.windowSize, log, error);
  if (!window) return nullptr;
  RendererSettings settings = rendererSettings(options);
  settings.phases = &engine.phases();
  std::unique_ptr<SdlRenderer> renderer = SdlRenderer::forWindow(window->sdl(), settings, log, error);
  if (!renderer) return nullptr;
  settleVsync(*renderer, *window, log);
  return std::unique_ptr<SdlFrontEnd>(
      new SdlFrontEnd(std::make_unique<Parts>(engine, options, std::move(window), std::move(renderer))));
}

std::unique_ptr<SdlFrontEnd> openFrontEnd(Engine& engine, const SdlOptions& options) {
  std::string error;
  std::unique_ptr<SdlFrontEnd> frontEnd = SdlFrontEnd::open(engine, options, error);
  if (!frontEnd) report(&engine.log(), error);
  return frontEnd;
}

SdlFrontEnd::SdlFrontEnd(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

SdlFrontEnd::~SdlFrontEnd() = default;

Renderer& SdlFrontEnd::renderer() { return *parts_->renderer; }

#ifndef __EMSCRIPTEN__
// On a page the browser runs the frames instead (platform/web/page_loop.cpp).
void SdlFrontEnd::run(const Step& step) {
  Engine& engine = parts_->engine;
  EventPump& pump = parts_->pump;
  FrameClock clock(parts_->renderer->vsync());
  while (true) {
    pump.poll();
    while (pump.minimised() && !pump.quit()) {  // nothing to show: sleep, do not spin
      pump.waitAndPoll(100);
      clock.restart();
    }
    if (pump.quit() || engine.quitRequested()) break;
    if (!step(clock.beginFrame()) || engine.quitRequested()) break;
    parts_->afterFrame();
    clock.endFrame();
  }
  engine.flushStore();
}

int runWindowed(Engine& engine, const SdlOptions& options) {
  std::unique_ptr<SdlFrontEnd> frontEnd = openFrontEnd(engine, options);
  if (!frontEnd) return 1;
  frontEnd->run([&](float seconds) {
    if (options.fixedDt > 0) seconds = options.fixedDt;
    if (options.frame) return options.frame(seconds);
    engine.frame(seconds);
    return true;
  });
  if (options.onExit) options.onExit();
  return 0;
}

#endif  // __EMSCRIPTEN__

}  // namespace ct
