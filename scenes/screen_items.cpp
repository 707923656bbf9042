#include "scenes/screen_items.h"

namespace ct::screens {

// Pictures fit a box of 330 x 140 with the proportions of their drawings: the pistols
// stand tall in it, the long guns fill its width.
const ItemLook kStartingGunLook{"guns/p9", {240, 140}, "P9", "PISTOL"};

const std::array<ItemLook, 13> kGunLooks = {{
    {"guns/p9b", {240, 140}, "P9 BLACK", "PISTOL"},
    {"guns/p9g", {240, 140}, "P9 GOLD", "PISTOL"},
    {"guns/mg19", {252, 140}, "MG19", "SMG"},
    {"guns/rev", {271, 140}, "REVOLVER", "REVOLVER"},
    {"guns/mg19b", {252, 140}, "MG19 BLACK", "SMG"},
    {"guns/mg19g", {252, 140}, "MG19 GOLD", "SMG"},
    {"guns/sa", {330, 88}, "SA", "SHOTGUN"},
    {"guns/sb", {330, 90}, "SB", "HEAVY SHOTGUN"},
    {"guns/akm", {330, 103}, "AKM", "RIFLE"},
    {"guns/akmb", {330, 103}, "AKM BLACK", "RIFLE"},
    {"guns/mg416", {330, 100}, "MG416", "RIFLE"},
    {"guns/akmg", {330, 103}, "AKM GOLD", "RIFLE"},
    {"guns/mini", {330, 107}, "MINIGUN", "HEAVY GUN"},
}};

// What each one does in a battle, in a few words.
const std::array<ItemLook, 11> kAddonLooks = {{
    {"ui/heal_pk", {140, 140}, "PAINKILLER", "HOLDS HEALTH 7 S"},
    {"ui/heal_adr", {140, 140}, "ADRENALINE", "+15 HP"},
    {"ui/heal_pk2", {140, 140}, "PAINKILLER X2", "HOLDS HEALTH 15 S"},
    {"ui/heal_adr2", {140, 140}, "ADRENALINE X2", "+30 HP"},
    {"ui/heal_fak", {140, 140}, "FIRST-AID KIT", "+50 HP"},
    {"ui/heal_fakb", {140, 140}, "BIG FIRST-AID KIT", "+100 HP"},
    {"helmets/helmet1", {205, 140}, "HELMET 1", "MAX HP 120"},
    {"helmets/helmet2", {205, 140}, "HELMET 2", "MAX HP 135"},
    {"helmets/helmet3", {205, 140}, "HELMET 3", "MAX HP 150"},
    {"helmets/helmet4", {205, 140}, "HELMET 4", "MAX HP 160"},
    {"helmets/helmet5", {205, 140}, "HELMET 5", "MAX HP 175"},
}};

}  // namespace ct::screens
