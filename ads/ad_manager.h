#pragma once
// The street scene's rewarded video: one video requested when the scene starts, shown
// by the watch-video button, and its reward handed to the driver on "/GameManager",
// which then offers the claim of free coins.

#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace ct {

class AdManager : public Component {
 public:
  void RequestRewardedAd();
  void ShowRewardedAd();
  void HandleVideoRewarded(RewardedVideo& sender, const AdReward& reward);

 protected:
  void start() override;

 private:
  RewardedVideo* rewardedAd = nullptr;
  std::string rewardedAdID;  // the configured ad unit id
  AdSubscription rewarded_;  // HandleVideoRewarded stays subscribed while this lives
};

}  // namespace ct
