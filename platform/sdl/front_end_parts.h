#pragma once
// What the SDL front end holds while it lives (private to platform/sdl/ and the page
// loop of platform/web/, which runs the same parts in the browser's frames).

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/audio/clip_maker.h"
#include "platform/engine.h"
#include "platform/sdl/device_output.h"
#include "platform/sdl/events.h"
#include "platform/sdl/mixer_output.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/window.h"

namespace ct {

// The engine draws into the renderer and reaches the device while this lives, and sounds
// through the mixer once that is open; all are taken away again when it goes.
struct Attached {
  Attached(Engine& engine, Renderer& renderer, DeviceOutput& device) : engine(engine) {
    engine.setRenderer(&renderer);
    engine.device().setOutput(&device);
  }
  ~Attached() {
    engine.setRenderer(nullptr);
    engine.audio().setOutput(nullptr);
    engine.device().setOutput(nullptr);
  }
  Engine& engine;
};

// In the order they start (the sound after the first frame); they stop in reverse.
struct SdlFrontEnd::Parts {
  Parts(Engine& e, const SdlOptions& o, std::unique_ptr<Window> w, std::unique_ptr<SdlRenderer> r)
      : engine(e),
        options(o),
        window(std::move(w)),
        renderer(std::move(r)),
        pump(e, *renderer, window.get(), &e.log()),
        device(window.get(), pump.gamepads(), &e.log()),
        attached(e, *renderer, device),
        clips(&e.phases()) {}
  // After each frame shown. The sound device opens after the first (asking the system
  // for it takes a while, and a first frame has nothing to say); then the sounds are
  // made, a few at a time.
  void afterFrame() {
    if (options.sound && !sound) {
      sound.emplace(&engine.log());
      engine.audio().setOutput(&*sound);
    }
    clips.afterFrame();
  }
  Engine& engine;
  SdlOptions options;
  std::unique_ptr<Window> window;
  std::unique_ptr<SdlRenderer> renderer;
  std::optional<MixerOutput> sound;
  EventPump pump;
  SdlDeviceOutput device;
  Attached attached;
  ClipMaker clips;  // sounds made after each frame shown, none before the first
};

// Opens the front end; null, with the reason in engine.log(), when it could not.
std::unique_ptr<SdlFrontEnd> openFrontEnd(Engine& engine, const SdlOptions& options);

}  // namespace ct
