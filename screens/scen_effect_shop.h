#pragma once
// On the cover of the shop: when the cover has closed, its end event loads the
// scene that the screen's manager chose.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

class ScenEffectShop : public Component {
 public:
  ObjectRef Shopmanager;  // the object with the ShopManager

  void scenego();
};

}  // namespace ct
