#include "scenes/scenes.h"

#include "platform/core/component.h"
#include "platform/core/scene_manager.h"
#include "scenes/keys_panel.h"
#include "scenes/screens.h"
#include "scenes/street_scene.h"

namespace ct {

void registerScenes(SceneManager& scenes) {
  scenes.add(0, "street", street::buildStreetScene);
  scenes.add(1, "shop", buildShopScene);
  scenes.add(2, "inventory", buildInventoryScene);
  scenes.add(3, "coins", buildCoinScene);
  // The keys list alone, to try it and take its pictures; no button of the game opens it.
  scenes.add(4, "keys", keys::buildKeysScene);
}

}  // namespace ct
