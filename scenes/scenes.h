#pragma once
// The game's scenes by number, as the scene manager opens them.

namespace ct {

class SceneManager;

void registerScenes(SceneManager& scenes);

}  // namespace ct
