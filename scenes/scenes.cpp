#include "scenes/scenes.h"

#include "platform/core/component.h"
#include "platform/core/scene_manager.h"
#include "scenes/keys_panel.h"
#include "scenes/music.h"
#include "scenes/screens.h"
#include "scenes/street_scene.h"
#include "scenes/ui_kit.h"

namespace ct {

namespace {

// A screen with the menus' music, which asks to be turned when held upright.
template <void (*build)(Scene&)>
void screen(Scene& s) {
  build(s);
  music::cue(s);
  kit::turnScreen(s);
}

}  // namespace

void registerScenes(SceneManager& scenes) {
  scenes.add(0, "street", street::buildStreetScene);
  scenes.add(1, "shop", screen<buildShopScene>);
  scenes.add(2, "inventory", screen<buildInventoryScene>);
  scenes.add(3, "coins", screen<buildCoinScene>);
  // The keys list alone, to try it and take its pictures (the settings' KEYS row opens
  // it in the street scene).
  scenes.add(4, "keys", screen<keys::buildKeysScene>);
}

}  // namespace ct
