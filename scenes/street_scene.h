#pragma once

#include "platform/core/scene.h"

namespace ct::street {

// Builds scene 0: the street with its start menu, its battle and its menus.
void buildStreetScene(Scene& s);

}  // namespace ct::street
