#pragma once
// On the cover of the inventory: when the cover has closed, its end event loads the
// scene that the screen's manager chose.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

class SceneEffectInventory : public Component {
 public:
  ObjectRef Inventorymanager;  // the object with the InventoryManager

  void scenego();
};

}  // namespace ct
