/*
 * Turns the number left by InventoryManager's exits, 0, 1 or 3, into the scene load.
 */
#include "screens/scene_effect_inventory.h"

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "screens/inventory_manager.h"

namespace ct {

void SceneEffectInventory::scenego() { engine().scenes().load(Inventorymanager->get<InventoryManager>()->goscene); }

}  // namespace ct
