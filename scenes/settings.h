#pragma once
// The player's settings: their names in the save, their ranges and defaults, and how
// each takes effect. They live beside the saved keys, never among them
// (platform/store/setting.h), so no setting changes what the game's rules read. A
// setting of two values is off (0) or on (1).

#include "platform/store/setting.h"

namespace ct {

class Engine;

namespace settings {

// Phones and tablets play in the browser: they vibrate unless the player says not to.
// A desktop vibrates only a gamepad, and only when asked.
#ifdef __EMSCRIPTEN__
inline constexpr int kVibrationByDefault = 1;
#else
inline constexpr int kVibrationByDefault = 0;
#endif

inline constexpr Setting effectsVolume{"settings.effectsVolume", 0, 100, 100};  // percent of every effect's own volume
inline constexpr Setting musicVolume{"settings.musicVolume", 0, 100, 70};  // percent of the music's own volume
// The touch controls of a battle: walking on the right and firing on the left; their
// size in percent of the usual (big enough for a thumb at the smallest, clear of each
// other at the largest); how much of the street they hide, in percent.
inline constexpr Setting leftHanded{"settings.leftHanded", 0, 1, 0};
inline constexpr Setting buttonSize{"settings.buttonSize", 60, 140, 100};
inline constexpr Setting buttonOpacity{"settings.buttonOpacity", 20, 100, 80};
inline constexpr Setting fullscreen{"settings.fullscreen", 0, 1, 0};
inline constexpr Setting vibration{"settings.vibration", 0, 1, kVibrationByDefault};
// The street shakes a little at a kill and at a heavy blow to the character.
inline constexpr Setting screenShake{"settings.screenShake", 0, 1, 1};
// The last few sessions kept as replays beside the save; read as a session begins.
inline constexpr Setting recordReplays{"settings.recordReplays", 0, 1, 1};

// Puts every setting in force from the store: at start, and after the player changes one.
void apply(Engine& engine);

}  // namespace settings
}  // namespace ct
