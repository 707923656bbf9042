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

const Color kSelectedTint = Color::rgb(0xffd34d, 0.16f);

// The markers of each selection slot carry the name of the screen's field that holds
// them, and say what the selection does.
struct MarkerLook {
  const char* name;
  const char* text;
};
constexpr std::array<MarkerLook, catalogue::kSlots.size()> kMarkerLooks = {{
    {"enableicon", "EQUIPPED"},
    {"plenableicon", "SELECTED"},
    {"adrenableicon", "SELECTED"},
    {"fakenableicon", "SELECTED"},
    {"helmnentenableicon", "WORN"},
}};

// An owned item's card with its select button and its selection marker.
Object& ownedCard(Scene& s, Object& strip, std::string name, Vec2 at, const screens::ItemLook& look,
                  const catalogue::Item& item, InventoryManager& inv) {
  Object& c = screens::card(s, strip, std::move(name), at, look, nullptr);
  screens::cardButton(s, c, item.operation, "EQUIP", [&inv, &item] { inv.select(item); });
  const MarkerLook& marker = kMarkerLooks[item.slot];
  inv.markers(item.slot)[item.marker()] = screens::cardMarker(
      s, c, marker.name + std::to_string(item.marker()), kSelectedTint, "ui/selected", marker.text);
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
  screens::navButton(s, canvas, "goShop", "ui/icon_shop", "SHOP", -2, [&inv] { inv.goShop(); });
  screens::navButton(s, canvas, "coinplus", "ui/icon_coinplus", "COINS", -1, [&inv] { inv.coinplus(); });

  inv.choose = screens::categoryPanel(s, canvas, [&inv] { inv.choosegun(); }, [&inv] { inv.chooseadd(); });
  screens::ListPanel guns = screens::listPanel(s, canvas, "guns", [&inv] { inv.gochoose(); });
  // The starting gun always takes the first place; the owned guns follow it.
  ownedCard(s, *guns.strip, "item_p9", place(0, kGunColumns), screens::kStartingGunLook, catalogue::kStartingGun, inv);
  buildList(s, *guns.strip, catalogue::kGuns, 1, kGunColumns, "inventorypos", "gunsinventory", screens::kGunLooks,
            inv.inventorypos, inv.gunsinventory, inv);
  screens::ListPanel add = screens::listPanel(s, canvas, "add", [&inv] { inv.gochoose(); });
  buildList(s, *add.strip, catalogue::kAddons, 0, kAddonColumns, "addinventorypos", "addiventory",
            screens::kAddonLooks, inv.addinventorypos, inv.addiventory, inv);
  inv.guns = *guns.panel;
  inv.add = *add.panel;

  inv.scenechange = kit::coverWith(s, canvas, &SceneEffectInventory::Inventorymanager, inv.object());
}

}  // namespace ct
