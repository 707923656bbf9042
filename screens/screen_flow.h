#pragma once
// What the shop, inventory and coin screens share on the way out: the held background
// load of the street scene, begun when a screen opens, and the cover that closes over
// the screen before the destination is loaded.

#include <memory>

namespace ct {

class Animator;
class Engine;
class SceneLoad;

// Starts loading the street scene in the background, its switch held until released.
std::shared_ptr<SceneLoad> holdHomeScene(Engine& engine);
// "scenein" false, then "sceneout" true: the cover closes, and its end event loads the
// screen's `goscene`.
void closeCover(Animator& cover);

}  // namespace ct
