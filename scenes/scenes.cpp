#include "scenes/scenes.h"

#include "platform/scene_manager.h"
#include "scenes/demo_scene.h"

namespace ct {

void registerScenes(SceneManager& scenes) { scenes.add(0, "demo", buildDemoScene); }

}  // namespace ct
