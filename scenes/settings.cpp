/*
 * Puts the stored settings in force: two volumes, kept as percents and divided by 100, and
 * fullscreen, on at 1.
 */
#include "scenes/settings.h"

#include "platform/engine.h"

namespace ct::settings {

void apply(Engine& engine) {
  engine.audio().setEffectsVolume(float(effectsVolume.read(engine.store(), &engine.log())) / 100.f);
  engine.device().setFullscreen(fullscreen.read(engine.store(), &engine.log()) == 1);
  engine.audio().setMusicVolume(float(musicVolume.read(engine.store(), &engine.log())) / 100.f);
}

}  // namespace ct::settings
