/*
 * Reads `goscene` from the CoinManager on the `Shopmanager` object and loads that scene.
 */
#include "flow/SceneEffectCoinPlus.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene_manager.h"
#include "screens/CoinManager.h"

namespace ct {

void SceneEffectCoinPlus::scenego() { engine().scenes().load(Shopmanager->get<CoinManager>()->goscene); }

}  // namespace ct
