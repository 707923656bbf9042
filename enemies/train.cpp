/*
 * Starts the sound once, then takes `speed` off x each frame, unscaled by deltaTime.
 */
#include "enemies/train.h"

#include "platform/core/object.h"

namespace ct {

void Train::start() {
  audioData = object().get<AudioSource>();
  audioData->play();
}

void Train::update() { object().transform.position.x -= speed; }

}  // namespace ct
