#include "scenes/screen_items.h"

namespace ct::screens {

// Pictures fit a box of 250 x 130 with the proportions of their drawings: the pistols
// stand tall in it, the long guns fill its width.
const ItemLook kStartingGunLook{"guns/p9", {223, 130}, "P9", "PISTOL"};

const std::array<ItemLook, 13> kGunLooks = {{
    {"guns/p9b", {223, 130}, "P9 BLACK", "PISTOL"},
    {"guns/p9g", {223, 130}, "P9 GOLD", "PISTOL"},
    {"guns/mg19", {234, 130}, "MG19", "SMG"},
    {"guns/rev", {250, 129}, "REVOLVER", "REVOLVER"},
    {"guns/mg19b", {234, 130}, "MG19 BLACK", "SMG"},
    {"guns/mg19g", {234, 130}, "MG19 GOLD", "SMG"},
    {"guns/sa", {250, 67}, "SA", "SHOTGUN"},
    {"guns/sb", {250, 69}, "SB", "HEAVY SHOTGUN"},
    {"guns/akm", {250, 78}, "AKM", "RIFLE"},
    {"guns/akmb", {250, 78}, "AKM BLACK", "RIFLE"},
    {"guns/mg416", {250, 76}, "MG416", "RIFLE"},
    {"guns/akmg", {250, 78}, "AKM GOLD", "RIFLE"},
    {"guns/mini", {250, 81}, "MINIGUN", "HEAVY GUN"},
}};

// What each one does in a battle, in a few words.
const std::array<ItemLook, 11> kAddonLooks = {{
    {"ui/heal_pk", {120, 120}, "PAINKILLER", "HOLDS HEALTH 7 S"},
    {"ui/heal_adr", {120, 120}, "ADRENALINE", "+15 HP"},
    {"ui/heal_pk2", {120, 120}, "PAINKILLER X2", "HOLDS HEALTH 15 S"},
    {"ui/heal_adr2", {120, 120}, "ADRENALINE X2", "+30 HP"},
    {"ui/heal_fak", {120, 120}, "FIRST-AID KIT", "+50 HP"},
    {"ui/heal_fakb", {120, 120}, "BIG FIRST AID", "+100 HP"},
    {"helmets/helmet1", {190, 130}, "HELMET 1", "MAX HP 120"},
    {"helmets/helmet2", {190, 130}, "HELMET 2", "MAX HP 135"},
    {"helmets/helmet3", {190, 130}, "HELMET 3", "MAX HP 150"},
    {"helmets/helmet4", {190, 130}, "HELMET 4", "MAX HP 160"},
    {"helmets/helmet5", {190, 130}, "HELMET 5", "MAX HP 175"},
}};

}  // namespace ct::screens
