/*
 * Looks the CoinManager up at the event itself, so goscene is read at its latest value.
 */
#include "screens/scene_effect_coin_plus.h"

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "screens/coin_manager.h"

namespace ct {

void SceneEffectCoinPlus::scenego() { engine().scenes().load(Shopmanager->get<CoinManager>()->goscene); }

}  // namespace ct
