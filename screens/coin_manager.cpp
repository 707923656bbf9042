/*
 * Refreshes the coin label from the save store each frame and turns button presses into
 * departures: a click sound, the cover closing, and the target scene's number left in goscene.
 */
#include "screens/coin_manager.h"

#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "screens/screen_flow.h"

namespace ct {

// The label is first set by the first frame step.
void CoinManager::start() {
  homescene = holdHomeScene(engine());
  cover_ = scenechange->get<Animator>();
}

void CoinManager::update() {
  coinvalue = engine().store().getInt(saved::coinvalue);
  coin->setInt(coinvalue);
}

void CoinManager::leaveFor(int scene) {
  closeCover(*cover_);
  goscene = scene;
}

void CoinManager::goHome() {
  buttonsource->playOneShot(buttonsound);
  // Only this way out touches the scene load taken in start(); the other two leave it as it is.
  homescene->allowSceneActivation = true;
  leaveFor(0);
}

void CoinManager::Inventary() {
  buttonsource->playOneShot(buttonsound);
  leaveFor(2);
}

void CoinManager::Shop() {
  buttonsource->playOneShot(buttonsound);
  leaveFor(1);
}

}  // namespace ct
