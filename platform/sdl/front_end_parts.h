#pragma once
// What the SDL front end holds while it lives (private to platform/sdl/ and the page
// loop of platform/web/, which runs the same parts in the browser's frames).

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/audio/clip_maker.h"
#include "platform/engine.h"
#include "platform/sdl/events.h"
#include "platform/sdl/mixer_output.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/window.h"

namespace ct {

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

// In the order they start; they stop in reverse.
struct SdlFrontEnd::Parts {
  Parts(Engine& e, const SdlOptions& o, std::unique_ptr<Window> w, std::unique_ptr<SdlRenderer> r)
      : engine(e),
        options(o),
        window(std::move(w)),
        renderer(std::move(r)),
        sound(o.sound ? std::make_optional<MixerOutput>(&e.log()) : std::nullopt),
        pump(e, *renderer, window.get(), &e.log()),
        attached(e, *renderer, sound ? &*sound : nullptr),
        clips(&e.phases()) {}
  Engine& engine;
  SdlOptions options;
  std::unique_ptr<Window> window;
  std::unique_ptr<SdlRenderer> renderer;
  std::optional<MixerOutput> sound;
  EventPump pump;
  Attached attached;
  ClipMaker clips;  // sounds made after each frame shown, none before the first
};

// Opens the front end; null, with the reason in engine.log(), when it could not.
std::unique_ptr<SdlFrontEnd> openFrontEnd(Engine& engine, const SdlOptions& options);

}  // namespace ct
