/*
 * Adds up game time and swaps the old train for a new one.
 */
#include "enemies/train_move.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

void TrainMove::update() {
  timer += engine().time().deltaTime();
  if (!(timer > kInterval)) return;
  // Null until a first train is made, so the first round destroys nothing.
  if (Object* last = train.get()) scene().destroy(*last);
  assert(TrainPref && "the street has its train template");
  Object& at = *TrainPos;
  train = scene().instantiate(*TrainPref, at.worldPosition(), &at);
  timer = 0;
}

}  // namespace ct
