// Scene 1, the shop: the guns and the add-ons for sale, with their prices and the
// markers of what is already owned.

#include <string>

#include "scenes/build.h"
#include "scenes/screen_items.h"
#include "scenes/screen_parts.h"
#include "scenes/screens.h"
#include "scenes/sounds.h"
#include "scenes/ui_kit.h"
#include "screens/catalogue.h"
#include "screens/scen_effect_shop.h"
#include "screens/shop_manager.h"

namespace ct {

namespace {

using namespace build;

// An owned item's card: the slot a little darker, a check, and a dim plate over the
// button, whose press does nothing.
const screens::MarkerLook kOwned{
    {0.02f, 0.03f, 0.08f, 0.35f}, Color{0, 0, 0, 0}, "ui/check", Color::rgb(0x2a3148, 0.96f), "OWNED", Color::rgb(0x9aa6c4)};

// A card for sale: its price under the name, the buy button, and the bought marker.
Object& saleCard(Scene& s, Object& strip, const std::string& marker, Vec2 at, const screens::ItemLook& look,
                 const catalogue::Item& item, ShopManager& shop) {
  const std::string price = std::to_string(item.price);
  Object& c = screens::card(s, strip, std::string("item_").append(item.key.name()), at, look, price.c_str());
  screens::cardButton(s, c, item.operation, "BUY", [&shop, &item] { shop.buy(item); });
  return screens::cardMarker(s, c, marker, kOwned);
}

}  // namespace

void buildShopScene(Scene& s) {
  auto& shop = screens::screenManager<ShopManager>(s, "ShopManager");
  shop.buysound = sounds::get("buysound");
  shop.wrongsound = sounds::get("wrongsound");

  Object& canvas = screens::screenCanvas(s, "SHOP");
  shop.coin = screens::wallet(s, canvas);
  screens::navButton(s, canvas, "goHome", "ui/icon_home", "HOME", 0, [&shop] { shop.goHome(); });
  screens::navButton(s, canvas, "Inventary", "ui/icon_inventory", "ITEMS", 1, [&shop] { shop.Inventary(); });
  screens::navButton(s, canvas, "coinplus", "ui/icon_coinplus", "COINS", -1, [&shop] { shop.coinplus(); });

  shop.back = screens::backButton(s, canvas, [&shop] { shop.gochoose(); });
  shop.choose = screens::categoryPanel(s, canvas, [&shop] { shop.choosegun(); }, [&shop] { shop.chooseadd(); });
  screens::ListPanel guns = screens::listPanel(s, canvas, "guns");
  for (std::size_t k = 0; k < catalogue::kGuns.size(); ++k)
    shop.buyicon[k] = saleCard(s, *guns.strip, "buyicon" + std::to_string(k), screens::place(int(k), screens::kGunColumns),
                               screens::kGunLooks[k], catalogue::kGuns[k], shop);
  screens::ListPanel add = screens::listPanel(s, canvas, "add");
  for (std::size_t k = 0; k < catalogue::kAddons.size(); ++k)
    shop.addbuyicon[k] =
        saleCard(s, *add.strip, "addbuyicon" + std::to_string(k), screens::place(int(k), screens::kAddonColumns),
                 screens::kAddonLooks[k], catalogue::kAddons[k], shop);
  shop.guns = *guns.panel;
  shop.add = *add.panel;
  for (const screens::ListPanel& list : {guns, add}) screens::pageKeys(s, list, [&shop](bool right) { shop.turnPage(right); });

  shop.scenechange = kit::coverWith(s, canvas, &ScenEffectShop::Shopmanager, shop.object());
}

}  // namespace ct
