#pragma once
// The shop, inventory and coin scenes (1, 2 and 3).

#include "platform/core/scene.h"

namespace ct {

void buildShopScene(Scene& s);
void buildInventoryScene(Scene& s);
void buildCoinScene(Scene& s);

}  // namespace ct
