#pragma once
// The signs every scene shows over all else while they hold: a muted speaker in the top
// right while the window's M key has muted the sound, and along the foot of the screen
// the banner of a copy of the game that saves nothing because another copy plays on its
// save (for the whole run, beside the window title's note).

#include "platform/core/scene.h"

namespace ct {

// Adds the signs to the scene's "Canvas", last, so they draw over its panels and its cover.
void addStatusSigns(Scene& s);

}  // namespace ct
