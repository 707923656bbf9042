#include "scenes/scenes.h"

#include "platform/scene_manager.h"
#include "scenes/street_scene.h"

namespace ct {

void registerScenes(SceneManager& scenes) { scenes.add(0, "street", street::buildStreetScene); }

}  // namespace ct
