// Scene 3, the coin screen: the wallet, and the ways home, to the inventory and to the shop.

#include "scenes/build.h"
#include "scenes/screen_parts.h"
#include "scenes/screens.h"
#include "scenes/ui_kit.h"
#include "screens/coin_manager.h"
#include "screens/scene_effect_coin_plus.h"

namespace ct {

void buildCoinScene(Scene& s) {
  using namespace build;
  // Made before the rest, because the buttons' calls refer to it and its `coin` and `scenechange`
  // are filled in as the parts are built.
  auto& coins = screens::screenManager<CoinManager>(s, "CoinManager");

  Object& canvas = screens::screenCanvas(s, "COINS");
  Object& p = kit::panel(s, canvas, "panel", {0, -100}, {1200, 720});
  Object& purse = ui(s, "purse", &p, {0.5f, 1}, {0, -170}, {1000, 200});
  // Wide enough for the most a wallet can hold (2147483647).
  image(ui(s, "icon", &purse, {0.5f, 0.5f}, {-360, 0}, {170, 170}), "ui/icon_coinplus");
  coins.coin = kit::text(s, purse, "coin", "0", {0.5f, 0.5f}, {-250, 0}, {720, 180}, 96, Align::Left, kit::kGold);
  kit::text(s, p, "hint", "WATCH A VIDEO AFTER A BATTLE FOR FREE COINS", {0.5f, 0.5f}, {0, 10}, {1100, 60}, 36);

  // The table is local, but `coins` is itself a reference, so the calls capture the manager in the
  // scene and stay usable after this function returns.
  const struct {
    const char* op;
    const char* icon;
    const char* caption;
    std::function<void()> call;
  } buttons[3] = {{"goHome", "ui/icon_home", "HOME", [&coins] { coins.goHome(); }},
                  {"Inventary", "ui/icon_inventory", "ITEMS", [&coins] { coins.Inventary(); }},
                  {"Shop", "ui/icon_shop", "SHOP", [&coins] { coins.Shop(); }}};
  // Three buttons 300 apart, centred on the panel's bottom middle: x is -300, 0 and 300. The count
  // here and in the table's type must change together.
  for (int i = 0; i < 3; ++i)
    kit::iconButton(s, p, buttons[i].op, buttons[i].icon, buttons[i].caption, {0.5f, 0},
                    {-300.f + 300.f * float(i), 190}, buttons[i].call, 180);

  // The cover needs the manager's object, and the manager keeps the result.
  coins.scenechange = kit::coverWith(s, canvas, &SceneEffectCoinPlus::Shopmanager, coins.object());
}

}  // namespace ct
