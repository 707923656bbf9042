// Scene 2, the inventory: the owned items packed into the slots of the two lists, the
// markers of what is selected, and the buttons that select.

#include <string>

#include "scenes/build.h"
#include "scenes/screen_items.h"
#include "scenes/screen_parts.h"
#include "scenes/ui_kit.h"
#include "scenes/screens.h"
#include "screens/catalogue.h"
#include "screens/inventory_manager.h"
#include "screens/scene_effect_inventory.h"

namespace ct {

namespace {

using namespace build;
using screens::kAddonColumns;
using screens::kGunColumns;
using screens::place;

// The markers of each selection slot carry the name of the screen's field that holds
// them, and say what the selection does: a bright frame round the item in use.
struct SlotMarker {
  const char* name;
  const char* text;
};
constexpr std::array<SlotMarker, catalogue::kSlots.size()> kSlotMarkers = {{
    {"enableicon", "EQUIPPED"},
    {"plenableicon", "SELECTED"},
    {"adrenableicon", "SELECTED"},
    {"fakenableicon", "SELECTED"},
    {"helmnentenableicon", "WORN"},
}};

screens::MarkerLook selectedLook(const char* caption) {
  return {Color::rgb(0xffd34d, 0.10f), kit::kGold, "ui/selected", kit::kGold, caption, Color::rgb(0x1a1405)};
}

// An owned item's card with its select button and its selection marker.
Object& ownedCard(Scene& s, Object& strip, std::string name, Vec2 at, const screens::ItemLook& look,
                  const catalogue::Item& item, InventoryManager& inv) {
  Object& c = screens::card(s, strip, std::move(name), at, look, nullptr);
  screens::cardButton(s, c, item.operation, "EQUIP", [&inv, &item] { inv.select(item); });
  const SlotMarker& marker = kSlotMarkers[item.slot];
  inv.markers(item.slot)[item.marker()] =
      screens::cardMarker(s, c, marker.name + std::to_string(item.marker()), selectedLook(marker.text));
  return c;
}

// One list: a slot for each item, and the item's card, hidden until the screen packs
// it into a slot.
template <std::size_t N>
void buildList(Scene& s, Object& strip, const std::array<catalogue::Item, N>& items, int firstPlace, int columns,
               const char* slotName, const char* itemName, const std::array<screens::ItemLook, N>& looks,
               std::array<ObjectRef, N>& slots, std::array<ObjectRef, N>& cards, InventoryManager& inv) {
  for (std::size_t i = 0; i < N; ++i) {
    const Vec2 at = place(firstPlace + int(i), columns);
    slots[i] = ui(s, slotName + std::to_string(i), &strip, {0, 0.5f}, at, screens::kCardSize);
    Object& c = ownedCard(s, strip, itemName + std::to_string(i), at, looks[i], items[i], inv);
    c.setActive(false);
    cards[i] = c;
  }
}

}  // namespace

void buildInventoryScene(Scene& s) {
  auto& inv = screens::screenManager<InventoryManager>(s, "InventoryManager");

  Object& canvas = screens::screenCanvas(s, "INVENTORY");
  inv.coin = screens::wallet(s, canvas);
  screens::navButton(s, canvas, "goHome", "ui/icon_home", "HOME", 0, [&inv] { inv.goHome(); });
  screens::navButton(s, canvas, "goShop", "ui/icon_shop", "SHOP", 1, [&inv] { inv.goShop(); });
  screens::navButton(s, canvas, "coinplus", "ui/icon_coinplus", "COINS", -1, [&inv] { inv.coinplus(); });

  inv.back = screens::backButton(s, canvas, [&inv] { inv.gochoose(); });
  inv.choose = screens::categoryPanel(s, canvas, [&inv] { inv.choosegun(); }, [&inv] { inv.chooseadd(); });
  screens::ListPanel guns = screens::listPanel(s, canvas, "guns");
  // The starting gun always takes the first place; the owned guns follow it.
  ownedCard(s, *guns.strip, "item_p9", place(0, kGunColumns), screens::kStartingGunLook, catalogue::kStartingGun, inv);
  buildList(s, *guns.strip, catalogue::kGuns, 1, kGunColumns, "inventorypos", "gunsinventory", screens::kGunLooks,
            inv.inventorypos, inv.gunsinventory, inv);
  inv.gunhint = screens::pageHint(s, *guns.strip, "EQUIPPED GUN ON PAGE 2");
  screens::ListPanel add = screens::listPanel(s, canvas, "add");
  inv.emptyadd = screens::emptyNote(s, *add.panel, "NO ADD-ONS YET", "BUY HEALING AND HELMETS IN THE SHOP");
  buildList(s, *add.strip, catalogue::kAddons, 0, kAddonColumns, "addinventorypos", "addiventory",
            screens::kAddonLooks, inv.addinventorypos, inv.addiventory, inv);
  inv.guns = *guns.panel;
  inv.add = *add.panel;
  for (const screens::ListPanel& list : {guns, add}) screens::pageKeys(s, list, [&inv](bool right) { inv.turnPage(right); });

  inv.scenechange = kit::coverWith(s, canvas, &SceneEffectInventory::Inventorymanager, inv.object());
}

}  // namespace ct
