#pragma once
// What the shop sells and the inventory switches between: the guns list and the
// add-ons list, each in its fixed order, and the selection keys their items write.
// Both screens are driven from this table: an item's operation name is the same on
// both, the shop buys with it and the inventory selects with it.

#include <array>
#include <cstddef>

#include "flow/saved_keys.h"

namespace ct::catalogue {

enum class Kind { Gun, Healing, Helmet };

// A selection key and the values that select something: `count` of them from `first`,
// each shown by one marker in the inventory. Any other saved value selects nothing.
struct Slot {
  SavedKey key;
  int first;
  int count;
};

enum SlotId : std::size_t { kGunSlot, kPainkillerSlot, kAdrenalineSlot, kFirstAidSlot, kHelmetSlot };

inline constexpr std::array<Slot, 5> kSlots = {{
    {saved::gun, 0, 14},    // the gun in hand, by gun index
    {saved::apk, 1, 2},     // painkiller, double painkiller
    {saved::adn, 1, 2},     // adrenaline, double adrenaline
    {saved::f, 1, 2},       // first-aid kit, big first-aid kit
    {saved::helmet, 1, 5},  // the helmet worn
}};

struct Item {
  SavedKey key;           // ownership key (empty for the starting gun)
  const char* operation;  // buy (shop) and select (inventory)
  int price;              // coins
  Kind kind;
  SlotId slot;            // the selection key written
  int value;              // the gun index, the variant (1 or 2) or the helmet (1 to 5)

  constexpr SavedKey slotKey() const { return kSlots[slot].key; }
  // The item's selection marker among its slot's markers.
  constexpr std::size_t marker() const { return std::size_t(value - kSlots[slot].first); }
};

// By guns-list position: ordered by price, not by gun index.
inline constexpr std::array<Item, 13> kGuns = {{
    {saved::p9b, "gp9b", 3000, Kind::Gun, kGunSlot, 2},
    {saved::p9g, "gp9g", 7000, Kind::Gun, kGunSlot, 1},
    {saved::mg19, "gmg19", 10000, Kind::Gun, kGunSlot, 13},
    {saved::rev, "grev", 12000, Kind::Gun, kGunSlot, 8},
    {saved::mg19b, "gmg19b", 13000, Kind::Gun, kGunSlot, 11},
    {saved::mg19g, "gmg19g", 15000, Kind::Gun, kGunSlot, 12},
    {saved::sa, "gsa", 20000, Kind::Gun, kGunSlot, 9},
    {saved::sb, "gsb", 25000, Kind::Gun, kGunSlot, 10},
    {saved::akm, "gakm", 30000, Kind::Gun, kGunSlot, 5},
    {saved::akmb, "gakmb", 43000, Kind::Gun, kGunSlot, 3},
    {saved::mg416, "gmg416", 57000, Kind::Gun, kGunSlot, 6},
    {saved::akmg, "gakmg", 72000, Kind::Gun, kGunSlot, 4},
    {saved::mini, "gmini", 127000, Kind::Gun, kGunSlot, 7},
}};

// Gun 0: every player has it; it is not sold, only selected in the inventory.
inline constexpr Item kStartingGun = {SavedKey(""), "gp9", 0, Kind::Gun, kGunSlot, 0};

// By add-ons-list position: six healing items, then five helmets.
inline constexpr std::array<Item, 11> kAddons = {{
    {saved::pk, "apk", 400, Kind::Healing, kPainkillerSlot, 1},
    {saved::adr, "aadr", 600, Kind::Healing, kAdrenalineSlot, 1},
    {saved::pk2, "apk2", 700, Kind::Healing, kPainkillerSlot, 2},
    {saved::adr2, "aadr2", 1000, Kind::Healing, kAdrenalineSlot, 2},
    {saved::fak, "afak", 1500, Kind::Healing, kFirstAidSlot, 1},
    {saved::fakb, "afakb", 3000, Kind::Healing, kFirstAidSlot, 2},
    {saved::h0, "ah0", 5000, Kind::Helmet, kHelmetSlot, 1},
    {saved::h1, "ah1", 10000, Kind::Helmet, kHelmetSlot, 2},
    {saved::h2, "ah2", 20000, Kind::Helmet, kHelmetSlot, 3},
    {saved::h3, "ah3", 30000, Kind::Helmet, kHelmetSlot, 4},
    {saved::h4, "ah4", 45000, Kind::Helmet, kHelmetSlot, 5},
}};

// A page of a list holds two rows: four guns or three add-ons a row.
inline constexpr std::size_t kGunsPerPage = 8;
inline constexpr std::size_t kAddonsPerPage = 6;

// The maximum health that each helmet gives (0: none), written with `helmet`.
inline constexpr std::array<int, 6> kHelmetHP = {100, 120, 135, 150, 160, 175};

}  // namespace ct::catalogue
