#include "scenes/scenes.h"

#include "platform/core/component.h"
#include "platform/core/scene_manager.h"
#include "scenes/keys_panel.h"
#include "scenes/music.h"
#include "scenes/screens.h"
#include "scenes/status_signs.h"
#include "scenes/street_scene.h"
#include "scenes/ui_kit.h"

namespace ct {

namespace {

// A screen with the menus' music, the signs every scene shows, and over them all the
// request to be turned when held upright.
template <void (*build)(Scene&)>
void menuScreen(Scene& s) {
  build(s);
  music::cue(s);
  addStatusSigns(s);
  kit::turnScreen(s);
}

}  // namespace

void registerScenes(SceneManager& scenes) {
  scenes.add(0, "street", street::buildStreetScene);
  scenes.add(1, "shop", menuScreen<buildShopScene>);
  scenes.add(2, "inventory", menuScreen<buildInventoryScene>);
  scenes.add(3, "coins", menuScreen<buildCoinScene>);
  // The keys list alone, to try it and take its pictures (the settings' KEYS row opens
  // it in the street scene).
  scenes.add(4, "keys", menuScreen<keys::buildKeysScene>);
}

}  // namespace ct
