#pragma once
// The player's settings: their names in the save, their ranges and defaults, and how
// each takes effect. They live beside the saved keys, never among them
// (platform/store/setting.h), so no setting changes what the game's rules read.

#include "platform/store/setting.h"

namespace ct {

class Engine;

namespace settings {

inline constexpr Setting effectsVolume{"settings.effectsVolume", 0, 100, 100};  // percent of every effect's own volume
inline constexpr Setting musicVolume{"settings.musicVolume", 0, 100, 70};  // percent of the music's own volume

// Puts every setting in force from the store: at start, and after the player changes one.
void apply(Engine& engine);

}  // namespace settings
}  // namespace ct
