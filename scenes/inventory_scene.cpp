// Scene 2, the inventory: the owned items packed into the slots of the two lists, the
// markers of what is selected, and the buttons that select.

#include <cassert>
#include <string>
#include <string_view>

#include "flow/scene_effect_inventory.h"
#include "platform/audio/audio.h"
#include "scenes/build.h"
#include "scenes/screen_items.h"
#include "scenes/screen_parts.h"
#include "scenes/ui_kit.h"
#include "scenes/screens.h"
#include "scenes/sounds.h"
#include "screens/catalogue.h"
#include "screens/inventory_manager.h"

namespace ct {

namespace {

using namespace build;
using screens::kAddonColumns;
using screens::kGunColumns;
using screens::place;

const Color kSelectedTint = Color::rgb(0xffd34d, 0.16f);

using Select = void (InventoryManager::*)();
// By guns-list and add-ons-list position.
constexpr Select kSelectGun[13] = {
    &InventoryManager::gp9b,  &InventoryManager::gp9g,  &InventoryManager::gmg19,  &InventoryManager::grev,
    &InventoryManager::gmg19b, &InventoryManager::gmg19g, &InventoryManager::gsa,   &InventoryManager::gsb,
    &InventoryManager::gakm,  &InventoryManager::gakmb, &InventoryManager::gmg416, &InventoryManager::gakmg,
    &InventoryManager::gmini};
constexpr Select kSelectAddon[11] = {
    &InventoryManager::apk,  &InventoryManager::aadr, &InventoryManager::apk2, &InventoryManager::aadr2,
    &InventoryManager::afak, &InventoryManager::afakb, &InventoryManager::ah0, &InventoryManager::ah1,
    &InventoryManager::ah2,  &InventoryManager::ah3,  &InventoryManager::ah4};

// The selection markers of the three healing kinds, by their selection key.
struct HealingGroup {
  std::string_view slotKey;
  const char* markerName;
  std::array<ObjectRef, 2> InventoryManager::*markers;
};
constexpr HealingGroup kHealing[3] = {{"apk", "plenableicon", &InventoryManager::plenableicon},
                                      {"adn", "adrenableicon", &InventoryManager::adrenableicon},
                                      {"f", "fakenableicon", &InventoryManager::fakenableicon}};

const HealingGroup& healingGroup(const catalogue::Item& item) {
  for (const HealingGroup& g : kHealing)
    if (g.slotKey == item.slotKey) return g;
  assert(false && "a healing item has a healing slot");
  return kHealing[0];
}

// An owned item's card, hidden until the screen packs it into a slot.
Object& ownedCard(Scene& s, Object& strip, std::string name, Vec2 at, const screens::ItemLook& look,
                  const char* operation, std::function<void()> onSelect) {
  Object& c = screens::card(s, strip, std::move(name), at, look, nullptr);
  screens::cardButton(s, c, operation, "EQUIP", std::move(onSelect));
  return c;
}

void buildGuns(Scene& s, Object& strip, InventoryManager& inv) {
  // The starting gun always takes the first place; the owned guns follow it.
  Object& p9 = ownedCard(s, strip, "item_p9", place(0, kGunColumns), screens::kStartingGunLook, "gp9",
                         [&inv] { inv.gp9(); });
  inv.enableicon[0] = screens::cardMarker(s, p9, "enableicon0", kSelectedTint, "ui/selected", "EQUIPPED");
  for (std::size_t i = 0; i < catalogue::kGuns.size(); ++i) {
    const Vec2 at = place(int(i) + 1, kGunColumns);
    inv.inventorypos[i] = ui(s, "inventorypos" + std::to_string(i), &strip, {0, 0.5f}, at, screens::kCardSize);
    const catalogue::Item& item = catalogue::kGuns[i];
    Select select = kSelectGun[i];
    Object& c = ownedCard(s, strip, "gunsinventory" + std::to_string(i), at, screens::kGunLooks[i], item.operation,
                          [&inv, select] { (inv.*select)(); });
    inv.enableicon[std::size_t(item.value)] =
        screens::cardMarker(s, c, "enableicon" + std::to_string(item.value), kSelectedTint, "ui/selected", "EQUIPPED");
    c.setActive(false);
    inv.gunsinventory[i] = c;
  }
}

void buildAddons(Scene& s, Object& strip, InventoryManager& inv) {
  for (std::size_t i = 0; i < catalogue::kAddons.size(); ++i) {
    const Vec2 at = place(int(i), kAddonColumns);
    inv.addinventorypos[i] = ui(s, "addinventorypos" + std::to_string(i), &strip, {0, 0.5f}, at, screens::kCardSize);
    const catalogue::Item& item = catalogue::kAddons[i];
    Select select = kSelectAddon[i];
    Object& c = ownedCard(s, strip, "addiventory" + std::to_string(i), at, screens::kAddonLooks[i], item.operation,
                          [&inv, select] { (inv.*select)(); });
    if (item.kind == catalogue::Kind::Helmet) {
      const int k = item.value - 1;
      inv.helmnentenableicon[std::size_t(k)] =
          screens::cardMarker(s, c, "helmnentenableicon" + std::to_string(k), kSelectedTint, "ui/selected", "WORN");
    } else {
      const HealingGroup& g = healingGroup(item);
      (inv.*g.markers)[std::size_t(item.value - 1)] = screens::cardMarker(
          s, c, g.markerName + std::to_string(item.value - 1), kSelectedTint, "ui/selected", "SELECTED");
    }
    c.setActive(false);
    inv.addiventory[i] = c;
  }
}

}  // namespace

void buildInventoryScene(Scene& s) {
  Object& manager = s.create("InventoryManager");
  auto& source = manager.add<AudioSource>();
  auto& inv = manager.add<InventoryManager>();
  inv.buttonsound = sounds::get("buttonsound");
  inv.buttonsource = source;

  Object& canvas = screens::screenCanvas(s, "INVENTORY");
  inv.coin = screens::wallet(s, canvas);
  screens::navButton(s, canvas, "goHome", "ui/icon_home", "HOME", 0, [&inv] { inv.goHome(); });
  screens::navButton(s, canvas, "goShop", "ui/icon_shop", "SHOP", -2, [&inv] { inv.goShop(); });
  screens::navButton(s, canvas, "coinplus", "ui/icon_coinplus", "COINS", -1, [&inv] { inv.coinplus(); });

  inv.choose = screens::categoryPanel(s, canvas, [&inv] { inv.choosegun(); }, [&inv] { inv.chooseadd(); });
  screens::ListPanel guns = screens::listPanel(s, canvas, "guns", [&inv] { inv.gochoose(); });
  buildGuns(s, *guns.strip, inv);
  screens::ListPanel add = screens::listPanel(s, canvas, "add", [&inv] { inv.gochoose(); });
  buildAddons(s, *add.strip, inv);
  inv.guns = *guns.panel;
  inv.add = *add.panel;

  inv.scenechange = kit::coverWith(s, canvas, &SceneEffectInventory::Inventorymanager, manager);
}

}  // namespace ct
