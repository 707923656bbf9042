#pragma once
// Rewarded videos: the service through which the game asks for a video and hears of
// its reward, and the local ad network that serves it.
//
// The game uses seven operations, in this order of first use: the process-wide
// rewarded-video object (AdService::rewardedVideo), initialisation with a completion
// callback (AdService::initialize), a request with default settings
// (AdService::buildRequest), loading a video under an ad unit id (RewardedVideo::load),
// the subscription to the user-earned-reward notice (RewardedVideo::onUserEarnedReward),
// whether a video is loaded (RewardedVideo::isLoaded) and showing it (RewardedVideo::show).
//
// Whatever thread a network works on, every callback and notice reaches the game on
// the game thread, in the frame's rewarded-video phase (Engine::frame), after input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace ct {

class Log;
class SceneManager;
class Time;

enum class AdInitStatus { Ready };

// A request with default settings: the local network asks nothing more of it.
struct AdRequest {};

struct AdReward {
  std::string type;
  double amount = 0;
};

class RewardedVideo;
using RewardHandler = std::function<void(RewardedVideo& sender, const AdReward& reward)>;

// Keeps a handler subscribed for as long as it lives; a component keeps it beside the
// handler, so no notice ever reaches a component that is gone.
class AdSubscription {
 public:
  AdSubscription() = default;
  explicit AdSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  AdSubscription(AdSubscription&& other) noexcept { cancel_.swap(other.cancel_); }
  AdSubscription& operator=(AdSubscription&& other) noexcept {
    reset();
    cancel_.swap(other.cancel_);
    return *this;
  }
  ~AdSubscription() { reset(); }
  void reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::function<void()> cancel_;
};

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // Starts loading a video; a later load replaces an earlier one, loaded or not.
  virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
  // `handler` hears of every reward earned while the subscription lives.
  [[nodiscard]] virtual AdSubscription onUserEarnedReward(RewardHandler handler) = 0;
  virtual bool isLoaded() const = 0;
  // Shows the loaded video (a video is shown once); does nothing when none is loaded.
  virtual void show() = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // The one rewarded-video object of the process.
  virtual RewardedVideo& rewardedVideo() = 0;
  virtual void initialize(std::function<void(AdInitStatus)> onComplete) = 0;
  AdRequest buildRequest() const { return {}; }
};

// The settings of the local network; the ad unit id is the game's one setting.
struct AdSettings {
  static constexpr const char* kTestUnit = "crosstown-test-rewarded";
  std::string unitId = kTestUnit;  // --ad-unit, or CROSSTOWN_AD_UNIT
  float latency = 1.0f;            // seconds of real time from a request to a loaded video
  float fill = 1.0f;               // chance from 0 to 1 that a request is filled
  float length = 5.0f;             // seconds of real time that a video lasts
};

// The ad network the game runs against. It works on a thread of its own: a request is
// answered there once the latency has passed, filled or not by a draw from the run's
// seed, and a video watched to its end is paid there. It fails a request for an empty
// or unknown ad unit id (known: the test unit and the configured one).
//
// Its clock is the engine's real time, not game time: videos are watched while the
// game-over menu has stopped time. The game thread lets that clock move in drain() and
// waits there for the work that has come due, so a seeded run replays exactly, headless
// at any speed as in a window.
//
// A shown video covers the current scene's canvas: a dark full-screen layer that keeps
// pointers off the game, the countdown ("AD 5"), and a close button bound to "CloseAd".
// Closing early pays nothing; a video watched through pays one reward notice.
class LocalAdNetwork final : public AdService {
 public:
  LocalAdNetwork(SceneManager& scenes, const Time& time, Log& log, std::uint64_t seed);
  ~LocalAdNetwork() override;

  // Before the first request (start-up).
  void configure(const AdSettings& settings);
  const AdSettings& settings() const { return settings_; }

  RewardedVideo& rewardedVideo() override;
  void initialize(std::function<void(AdInitStatus)> onComplete) override;

  // The frame's rewarded-video phase, on the game thread: the shown video's countdown,
  // then the notices of the network's thread, handed to their callbacks and handlers.
  void drain();
  bool showing() const;

 private:
  class Video;
  AdSettings settings_;
  std::unique_ptr<Video> video_;
};

}  // namespace ct
