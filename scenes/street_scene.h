#pragma once

#include "platform/core/scene.h"

namespace ct::street {

// Whether the street's art goes on while its wiring is built (scenes/street_art.h).
enum class Art { Drawn, Bare };

// Builds scene 0: the street with its start menu, its battle and its menus.
void buildStreetScene(Scene& s);
// The same street bare: every object, component, collision layer, controller and
// template the logic touches, without the pictures or the scenery that is only seen.
// The tests play on it.
void buildBareStreet(Scene& s);

}  // namespace ct::street
