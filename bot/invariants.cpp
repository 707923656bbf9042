/*
 * Compares the state after each frame with what the frame before left behind, and words the first
 * broken rule it meets. The check tests the time scale, then the wallet, the battle and the
 * videos, each of which stores its own values for the next comparison. Reward notices arrive
 * separately through a callback that only raises a counter, which the video check reads later. The
 * first check that gets past the time scale sets the wallet's baseline.
 */
#include "bot/invariants.h"

#include "flow/menu_manager.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "player/guns.h"
#include "screens/catalogue.h"

namespace ct {

namespace {

const catalogue::Item& item(std::size_t i) {
  // One index runs over both lists: the guns come first, and the add-ons follow from kGuns.size()
  // on.
  return i < catalogue::kGuns.size() ? catalogue::kGuns[i] : catalogue::kAddons[i - catalogue::kGuns.size()];
}

std::string number(double v) { return std::to_string(static_cast<long long>(v)); }

}  // namespace

Invariants::Invariants(Engine& engine) : engine_(engine) {
  // The callback holds `this`, so the object must stay at its address while the subscription can
  // call it.
  rewards_ = engine.ads().rewardedVideo().onUserEarnedReward([this](RewardedVideo&, const AdReward&) { ++rewarded_; });
}

bool Invariants::check(std::string& why) {
  const float scale = engine_.time().timeScale();
  if (scale != 0 && scale != 1) {
    why = "the time scale is " + std::to_string(scale) + ", neither 0 nor 1";
    return false;
  }
  // The && stops at the first failure, so `why` names one rule, and the later checks keep their
  // older values for that frame.
  const bool ok = wallet(why) && battle(why) && videos(why);
  seen_ = true;
  return ok;
}

// An item counts as owned when its key is exactly 1, as the shop reads it. Healing
// items are owned again after a use only by a new purchase, which pays again.
bool Invariants::wallet(std::string& why) {
  const SaveStore& store = engine_.store();
  const std::int32_t coins = store.getInt(saved::coinvalue);
  std::int64_t paid = 0;
  std::string bought;
  for (std::size_t i = 0; i < kItems; ++i) {
    const bool owned = store.getInt(item(i).key) == 1;
    // Before the first pass is over, everything owned looks new; `seen_` keeps items from an old
    // save from counting as purchases.
    if (seen_ && owned && !owned_[i]) {
      paid += item(i).price;
      bought += std::string(bought.empty() ? "" : ", ").append(item(i).key.name());
    }
    owned_[i] = owned;
  }
  if (!seen_) walletBeganNegative_ = coins < 0;
  // Widened to 64 bits first, since the difference of two 32-bit values may not fit in 32.
  const std::int64_t change = std::int64_t(coins) - coins_;
  const std::int32_t before = coins_;
  coins_ = coins;
  if (!seen_) return true;
  if (coins < 0 && !walletBeganNegative_) {
    why = "the wallet holds " + number(coins) + " coins, below zero (it held " + number(before) + ")";
    return false;
  }
  // The match is exact: with 500 coins and a new item priced 120, the wallet must read 380. Coins
  // earned in the same frame would break it too.
  if (paid > 0 && change != -paid) {
    why = "bought " + bought + " for " + number(double(paid)) + " coins but the wallet went from " +
          number(before) + " to " + number(coins);
    return false;
  }
  if (paid == 0 && change < 0) {
    why = "the wallet fell from " + number(before) + " to " + number(coins) + " with nothing bought";
    return false;
  }
  return true;
}

bool Invariants::battle(std::string& why) {
  Object* gm = engine_.scene().find("/GameManager");
  const Guns* guns = gm ? gm->get<Guns>() : nullptr;
  const MenuManager* menu = gm ? gm->get<MenuManager>() : nullptr;
  if (guns && guns->enabled()) {
    const bool armed = guns->g >= 0 && guns->g < Guns::kGunCount;
    // With no valid gun index the capacity is 0, so only an empty magazine passes.
    const int capacity = armed ? guns->BulletM[std::size_t(guns->g)] : 0;
    if (guns->b < 0 || guns->b > capacity) {
      why = "the magazine holds " + number(guns->b) + " bullets, outside 0 to " + number(capacity);
      return false;
    }
  }
  const bool running = menu && menu->painkiller;
  // With no menu the countdown counts as not running, so the next one to start is not compared
  // with an old timer.
  const float timer = menu ? menu->timer : 0;
  // A running countdown only falls; one that rises means a second painkiller began.
  if (running && painkillerRunning_ && timer > painkillerTimer_) {
    why = "a second painkiller started while one ran (its countdown rose from " + std::to_string(painkillerTimer_) +
          " to " + std::to_string(timer) + ")";
    return false;
  }
  painkillerRunning_ = running;
  painkillerTimer_ = timer;
  return true;
}

// Each video shown pays once at most; each street scene (one battle) pays its free
// coins once at most: the `rew` key leaves 0 once, and only the claim writes it.
bool Invariants::videos(std::string& why) {
  Scene& scene = engine_.scene();
  const Object* picture = scene.findAny("AdOverlay");
  const bool playing = picture && picture->activeInHierarchy();
  // Counts only the frame in which the picture appears, so a video that stays up for many frames
  // adds one.
  if (playing && !playing_) ++shown_;
  playing_ = playing;
  if (rewarded_ > shown_) {
    why = std::to_string(rewarded_) + " rewards were paid for " + std::to_string(shown_) + " videos shown";
    return false;
  }
  const std::int32_t claimed = engine_.store().getInt(saved::rew);
  // Another scene object starts the count again, and the key's present value becomes the baseline,
  // not a claim.
  if (&scene != street_) {
    street_ = &scene;
    claims_ = 0;
  } else if (claimed != claimed_ && claimed != 0 && ++claims_ > 1) {
    why = "the free coins were claimed twice in one battle (" + std::to_string(claimed_) + ", then " +
          std::to_string(claimed) + ")";
    return false;
  }
  claimed_ = claimed;
  return true;
}

}  // namespace ct
