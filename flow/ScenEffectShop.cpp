/*
 * Loads whatever scene ShopManager's `goscene` holds at the call, so it must be set first.
 */
#include "flow/ScenEffectShop.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene_manager.h"
#include "screens/ShopManager.h"

namespace ct {

void ScenEffectShop::scenego() { engine().scenes().load(Shopmanager->get<ShopManager>()->goscene); }

}  // namespace ct
