#pragma once
// What the shop sells and the inventory switches between: the guns list and the
// add-ons list, each in its fixed order. An item's operation name is the same on both
// screens: the shop buys with it, the inventory selects with it.

#include <array>

namespace ct::catalogue {

enum class Kind { Gun, Healing, Helmet };

struct Item {
  const char* key;        // ownership key
  const char* operation;  // buy (shop) and select (inventory)
  int price;              // coins
  Kind kind;
  const char* slotKey;    // the selection key written: "gun", "apk", "adn", "f" or "helmet"
  int value;              // the gun index, the variant (1 or 2) or the helmet (1 to 5)
};

// By guns-list position: ordered by price, not by gun index.
inline constexpr std::array<Item, 13> kGuns = {{
    {"p9b", "gp9b", 3000, Kind::Gun, "gun", 2},
    {"p9g", "gp9g", 7000, Kind::Gun, "gun", 1},
    {"mg19", "gmg19", 10000, Kind::Gun, "gun", 13},
    {"rev", "grev", 12000, Kind::Gun, "gun", 8},
    {"mg19b", "gmg19b", 13000, Kind::Gun, "gun", 11},
    {"mg19g", "gmg19g", 15000, Kind::Gun, "gun", 12},
    {"sa", "gsa", 20000, Kind::Gun, "gun", 9},
    {"sb", "gsb", 25000, Kind::Gun, "gun", 10},
    {"akm", "gakm", 30000, Kind::Gun, "gun", 5},
    {"akmb", "gakmb", 43000, Kind::Gun, "gun", 3},
    {"mg416", "gmg416", 57000, Kind::Gun, "gun", 6},
    {"akmg", "gakmg", 72000, Kind::Gun, "gun", 4},
    {"mini", "gmini", 127000, Kind::Gun, "gun", 7},
}};

// By add-ons-list position: six healing items, then five helmets.
inline constexpr std::array<Item, 11> kAddons = {{
    {"pk", "apk", 400, Kind::Healing, "apk", 1},
    {"adr", "aadr", 600, Kind::Healing, "adn", 1},
    {"pk2", "apk2", 700, Kind::Healing, "apk", 2},
    {"adr2", "aadr2", 1000, Kind::Healing, "adn", 2},
    {"fak", "afak", 1500, Kind::Healing, "f", 1},
    {"fakb", "afakb", 3000, Kind::Healing, "f", 2},
    {"h0", "ah0", 5000, Kind::Helmet, "helmet", 1},
    {"h1", "ah1", 10000, Kind::Helmet, "helmet", 2},
    {"h2", "ah2", 20000, Kind::Helmet, "helmet", 3},
    {"h3", "ah3", 30000, Kind::Helmet, "helmet", 4},
    {"h4", "ah4", 45000, Kind::Helmet, "helmet", 5},
}};

// The maximum health that each helmet gives (0: none), written with `helmet`.
inline constexpr std::array<int, 6> kHelmetHP = {100, 120, 135, 150, 160, 175};

}  // namespace ct::catalogue
