/*
 * Begins loading scene 0 early and flips the cover's two flags on leaving.
 */
#include "screens/screen_flow.h"

#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/core/scene_manager.h"

namespace ct {

std::shared_ptr<SceneLoad> holdHomeScene(Engine& engine) {
  std::shared_ptr<SceneLoad> load = engine.scenes().loadInBackground(0);
  // Both goHome methods set this true; until then the loaded scene waits.
  load->allowSceneActivation = false;
  return load;
}

void closeCover(Animator& cover) {
  cover.setBool("scenein", false);
  cover.setBool("sceneout", true);
}

}  // namespace ct
