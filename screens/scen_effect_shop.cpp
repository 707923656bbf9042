/*
 * Loads whatever goscene holds when the event fires: 0, 2 or 3 from ShopManager's exits.
 */
#include "screens/scen_effect_shop.h"

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "screens/shop_manager.h"

namespace ct {

void ScenEffectShop::scenego() { engine().scenes().load(Shopmanager->get<ShopManager>()->goscene); }

}  // namespace ct
