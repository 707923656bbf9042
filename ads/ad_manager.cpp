/*
 * Requests a video from the engine's ad service at scene start and passes an earned reward on to
 * MenuManager. start() sets the ad unit id and the video pointer that the other methods use, so it
 * has to run before them.
 */
#include "ads/ad_manager.h"

#include <cassert>

#include "flow/menu_manager.h"
#include "platform/core/decimal.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

void AdManager::start() {
  AdService& ads = engine().ads();
  rewardedAdID = engine().adUnitId();
  rewardedAd = &ads.rewardedVideo();
  ads.initialize([](AdInitStatus) {});
  RequestRewardedAd();
  rewarded_ = rewardedAd->onUserEarnedReward(
      [this](RewardedVideo& sender, const AdReward& reward) { HandleVideoRewarded(sender, reward); });
}

void AdManager::RequestRewardedAd() {
  AdRequest request = engine().ads().buildRequest();
  rewardedAd->load(request, rewardedAdID);
}

void AdManager::ShowRewardedAd() {
  if (rewardedAd->isLoaded()) rewardedAd->show();
}

// The amount in its shortest exact decimal form ("10", "2.5"), then the type.
void AdManager::HandleVideoRewarded(RewardedVideo&, const AdReward& reward) {
  engine().log().line("Rewarded video reward received: " + shortestDecimal(reward.amount) + " " + reward.type);

  Object* gameManager = scene().find("/GameManager");
  assert(gameManager && "the street's driver is on /GameManager");
  // With NDEBUG defined the assert above compiles away; the null tests then skip the call when the
  // object or its MenuManager is absent.
  if (MenuManager* menu = gameManager ? gameManager->get<MenuManager>() : nullptr) menu->Rewarding();
}

}  // namespace ct
