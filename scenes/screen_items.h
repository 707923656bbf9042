#pragma once
// How the items of the two lists look on the shop's and the inventory's cards.

#include <array>

#include "scenes/screen_parts.h"

namespace ct::screens {

// The starting gun, a fixed card of the inventory's guns list.
extern const ItemLook kStartingGunLook;
// By guns-list and add-ons-list position.
extern const std::array<ItemLook, 13> kGunLooks;
extern const std::array<ItemLook, 11> kAddonLooks;

}  // namespace ct::screens
