// The local ad network in the real frame loop: loads that complete on its thread after
// their latency, fills drawn from the run's seed, and the video with its countdown in
// real time, its close button and its one reward, handed out on the game thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/ui/ui.h"
#include "test_world.h"

namespace ct {
namespace {

struct AdWorld : test::World {
  std::vector<AdReward> rewards;
  std::vector<std::thread::id> rewardThreads;
  AdSubscription subscription;

  explicit AdWorld(AdSettings settings = {}) : World([](Scene&) {}, 0, settings) {
    subscription = video().onUserEarnedReward([this](RewardedVideo&, const AdReward& r) {
      rewards.push_back(r);
      rewardThreads.push_back(std::this_thread::get_id());
    });
  }
  RewardedVideo& video() { return engine.ads().rewardedVideo(); }
  void request(const std::string& unit = AdSettings::kTestUnit) {
    video().load(engine.ads().buildRequest(), unit);
  }
  bool overlayShown() {
    Object* o = scene().findAny("AdOverlay");
    return o && o->activeInHierarchy();
  }
};

AdSettings quick(float latency = 0.5f, float fill = 1.f, float length = 2.f) {
  AdSettings s;
  s.latency = latency;
  s.fill = fill;
  s.length = length;
  return s;
}

TEST(LocalAdNetwork, ALoadCompletesAfterItsLatencyInRealTimeAlsoWhileTimeStandsStill) {
  AdWorld w(quick(0.5f));
  bool initialised = false;
  w.engine.ads().initialize([&](AdInitStatus s) { initialised = s == AdInitStatus::Ready; });
  w.engine.time().setTimeScale(0);
  w.request();
  w.frames(29);  // 29/60 s: not yet
  EXPECT_TRUE(initialised);
  EXPECT_FALSE(w.video().isLoaded());
  w.frames(2);
  EXPECT_TRUE(w.video().isLoaded());
}

TEST(LocalAdNetwork, RequestsForAnEmptyOrUnknownUnitNeverLoadAndSayWhyOnce) {
  AdSettings s = quick(0.1f);
  s.unitId = "crosstown-live-rewarded";
  AdWorld w(s);
  for (const char* unit : {"", "someone-elses-unit", "", "crosstown-live-rewarded", AdSettings::kTestUnit}) {
    w.request(unit);
    w.frames(10);
    const bool known = std::string(unit) == s.unitId || std::string(unit) == AdSettings::kTestUnit;
    EXPECT_EQ(w.video().isLoaded(), known) << "unit '" << unit << "'";
  }
  EXPECT_EQ(w.engine.log().lines().size(), 1u);
}

// Which of twenty requests were filled, at a fill rate of one half.
std::vector<bool> fills(std::uint64_t seed) {
  SaveStore store(":memory:");
  Engine engine(store, seed, quick(0.f, 0.5f));
  engine.log().setEcho(false);
  engine.scenes().add(0, "test", [](Scene&) {});
  engine.scenes().openNow(0);
  std::vector<bool> filled;
  for (int i = 0; i < 20; ++i) {
    engine.ads().rewardedVideo().load({}, AdSettings::kTestUnit);
    engine.frame(1.f / 60);
    filled.push_back(engine.ads().rewardedVideo().isLoaded());
  }
  return filled;
}

TEST(LocalAdNetwork, FillsFollowTheRunSeedSoARunReplays) {
  const std::vector<bool> a = fills(11);
  EXPECT_EQ(fills(11), a);
  EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
  EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
  EXPECT_EQ(fills(0), fills(0));
}

TEST(LocalAdNetwork, AVideoWatchedThroughPaysOneRewardOnTheGameThread) {
  AdWorld w(quick(0.f, 1.f, 2.f));
  w.request();
  w.frames(1);
  ASSERT_TRUE(w.video().isLoaded());
  w.engine.time().setTimeScale(0);  // watched behind the stopped game-over menu
  w.video().show();
  w.frames(1);
  EXPECT_TRUE(w.overlayShown());
  EXPECT_EQ(w.scene().findAny("AdCountdown")->get<Label>()->text(), "AD 2");
  // Pointers reach the video, not the game under it.
  Component* top = w.scene().canvas().controlAt({640, 360});
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->object().name(), "AdOverlay");
  EXPECT_FALSE(w.video().isLoaded());

  w.frames(60);
  EXPECT_EQ(w.scene().findAny("AdCountdown")->get<Label>()->text(), "AD 1");
  EXPECT_TRUE(w.rewards.empty());
  w.frames(60);
  EXPECT_FALSE(w.overlayShown());
  ASSERT_EQ(w.rewards.size(), 1u);
  EXPECT_EQ(w.rewards[0].type, "coins");
  EXPECT_EQ(w.rewards[0].amount, 10);
  EXPECT_EQ(w.rewardThreads[0], std::this_thread::get_id());

  // Shown once: a second show without a new load does nothing.
  w.video().show();
  w.frames(200);
  EXPECT_FALSE(w.overlayShown());
  EXPECT_EQ(w.rewards.size(), 1u);
}

TEST(LocalAdNetwork, AVideoClosedEarlyPaysNothing) {
  AdWorld w(quick(0.f, 1.f, 2.f));
  w.request();
  w.frames(1);
  w.video().show();
  w.frames(30);
  ASSERT_TRUE(w.scene().canvas().clickByOperation("CloseAd"));
  w.frames(1);
  EXPECT_FALSE(w.overlayShown());
  w.frames(300);
  EXPECT_TRUE(w.rewards.empty());
  EXPECT_FALSE(w.video().isLoaded());
}

TEST(LocalAdNetwork, ADroppedSubscriptionHearsNothingAndANewLoadReplacesTheOld) {
  AdWorld w(quick(0.5f, 1.f, 0.5f));
  w.request();
  w.frames(10);
  w.request();  // the first answer, due earlier, is dropped with it
  w.frames(25);
  EXPECT_FALSE(w.video().isLoaded());
  w.frames(10);
  ASSERT_TRUE(w.video().isLoaded());
  w.subscription.reset();
  w.video().show();
  w.frames(60);
  EXPECT_FALSE(w.overlayShown());
  EXPECT_TRUE(w.rewards.empty());
}

// The overlay's handles outlive its scene: the next video, in the next scenes (one of
// them likely where the first stood), builds a fresh overlay there and pays.
TEST(LocalAdNetwork, AVideoWhoseSceneIsReplacedEndsUnpaidAndTheNextOnePlaysInTheNewScene) {
  AdWorld w(quick(0.f, 1.f, 1.f));
  w.request();
  w.frames(1);
  w.video().show();
  w.frames(5);
  w.engine.scenes().load(0);
  w.frames(120);
  EXPECT_EQ(w.scene().findAny("AdOverlay"), nullptr);
  EXPECT_TRUE(w.rewards.empty());
  for (std::size_t paid = 1; paid <= 2; ++paid) {
    w.engine.scenes().load(0);
    w.frames(1);
    w.request();
    w.frames(1);
    w.video().show();
    w.frames(2);
    EXPECT_TRUE(w.overlayShown());
    w.frames(120);
    EXPECT_FALSE(w.overlayShown());
    EXPECT_EQ(w.rewards.size(), paid);
  }
}

}  // namespace
}  // namespace ct
