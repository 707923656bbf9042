#pragma once
// On the cover of the coin screen: when the cover has closed, its end event loads the
// scene that the screen's manager chose.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

class SceneEffectCoinPlus : public Component {
 public:
  ObjectRef Shopmanager;  // the object with the CoinManager (the name is the shop's)

  void scenego();
};

}  // namespace ct
