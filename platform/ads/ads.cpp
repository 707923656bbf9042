/*
 * Runs the rewarded video on the game thread and leaves the answers to a worker. Requests become
 * jobs with a due time; drain() moves a playing video on, takes the worker's notices and delivers
 * them. A load notice decides whether show() may open the overlay, and a video that reaches its
 * end posts a reward job whose notice calls the handlers. Init callbacks and reward handlers
 * therefore run inside drain(), not inside the call that asked for them.
 */
#include "platform/ads/ads.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_worker.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace ct {

namespace {

// The network's draws come from a stream of their own, so asking for a video never
// shifts the battle's random numbers.
constexpr std::uint64_t kAdStream = 0x5eed'ad5'0001ull;

}  // namespace

// The process-wide rewarded video and the game-thread side of the network.
class LocalAdNetwork::Video final : public RewardedVideo {
 public:
  Video(const AdSettings& settings, SceneManager& scenes, const Time& time, Log& log, std::uint64_t seed)
      : settings_(settings), scenes_(scenes), time_(time), log_(log), worker_(seed ^ kAdStream) {}

  void load(const AdRequest&, const std::string& adUnitId) override {
    loaded_ = false;
    // The id marks the newest request: if a second load makes it 2, the notice with id 1 no longer
    // counts in deliver().
    worker_.post({AdWorker::Kind::Load, ++loadId_, time_.realTime() + settings_.latency, adUnitId});
  }

  AdSubscription onUserEarnedReward(RewardHandler handler) override {
    const int id = nextHandler_++;
    handlers_->push_back({id, std::move(handler)});
    // The weak pointer lets a subscription outlive the network: once the list has gone, removing
    // does nothing.
    return AdSubscription([list = std::weak_ptr<Handlers>(handlers_), id] {
      if (auto l = list.lock())
        l->erase(std::remove_if(l->begin(), l->end(), [id](const Entry& e) { return e.id == id; }), l->end());
    });
  }

  bool isLoaded() const override { return loaded_; }

  void show() override {
    if (!loaded_ || overlay_.isOpen()) return;
    Scene* scene = scenes_.current();
    assert(scene && "a video is shown over a scene");
    if (!scene) return;
    // One load is good for one showing, even if the player closes it early.
    loaded_ = false;
    startedAt_ = time_.realTime();
    // Closing from the button posts no reward, and playOn() no longer runs once the overlay is
    // closed.
    overlay_.open(*scene, [this] { overlay_.close(); });
  }

  void initialize(std::function<void(AdInitStatus)> onComplete) {
    initCallbacks_.push_back(std::move(onComplete));
    // Notices carry no callback, so deliver() pairs each Init notice with the oldest one waiting.
    worker_.post({AdWorker::Kind::Init, 0, time_.realTime(), {}});
  }

  void configure() {
    worker_.configure({AdSettings::kTestUnit, settings_.unitId}, settings_.fill);
  }

  void drain() {
    const double now = time_.realTime();
    // Done before hasWork(), so a reward posted at the video's end is already due and is paid in
    // this same call.
    if (overlay_.isOpen()) playOn(now);
    // Without work the worker is neither woken nor waited for.
    if (!worker_.hasWork(now)) return;
    notices_.clear();
    worker_.settle(now, notices_);
    for (const AdWorker::Notice& n : notices_) deliver(n);
  }

  bool showing() const { return overlay_.isOpen(); }

 private:
  struct Entry {
    int id;
    RewardHandler handler;
  };
  using Handlers = std::vector<Entry>;

  // The countdown of the shown video, in real time: at its end the video goes and the
  // network's thread pays the reward.
  void playOn(double now) {
    // A 30 second video started at 100 has 18 left at 112.
    const double left = double(settings_.length) - (now - startedAt_);
    if (!overlay_.update(left, settings_.length)) return;  // gone with its scene: nothing paid
    if (left > 0) return;
    // Closed before the reward is posted, so the next drain() cannot pay it again.
    overlay_.close();
    worker_.post({AdWorker::Kind::Reward, 0, now, {}});
  }

  void deliver(const AdWorker::Notice& n) {
    switch (n.kind) {
      case AdWorker::Kind::Init:
        if (!initCallbacks_.empty()) {
          auto call = std::move(initCallbacks_.front());
          // Taken off the list before the call, because the callback may call initialize(), which
          // adds to this list.
          initCallbacks_.erase(initCallbacks_.begin());
          if (call) call(AdInitStatus::Ready);
        }
        break;
      case AdWorker::Kind::Load:
        if (n.unknownUnit && !unknownReported_) {
          log_.line("ad network: no ad unit \"" + settings_.unitId + "\" here; rewarded videos do not load");
          unknownReported_ = true;
        }
        if (n.id == loadId_) loaded_ = n.ok;  // an answer to a replaced request is dropped
        break;
      case AdWorker::Kind::Reward: {
        const Handlers handlers = *handlers_;  // a handler may drop its own subscription
        // Since the copy is walked, a handler unsubscribed by an earlier one in this round is
        // still called.
        for (const Entry& e : handlers) e.handler(*this, n.reward);
        break;
      }
    }
  }

  // Refers to the network's own settings, so a new latency or length applies from the next read.
  const AdSettings& settings_;
  SceneManager& scenes_;
  const Time& time_;
  Log& log_;
  AdWorker worker_;
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
  std::vector<std::function<void(AdInitStatus)>> initCallbacks_;
  std::vector<AdWorker::Notice> notices_;
  AdOverlay overlay_;
  std::uint64_t loadId_ = 0;
  double startedAt_ = 0;
  int nextHandler_ = 1;
  bool loaded_ = false;
  bool unknownReported_ = false;
};

LocalAdNetwork::LocalAdNetwork(SceneManager& scenes, const Time& time, Log& log, std::uint64_t seed)
    : video_(std::make_unique<Video>(settings_, scenes, time, log, seed)) {
  video_->configure();
}

// Defined here, where Video is a complete type, as its unique_ptr needs to delete it.
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::configure(const AdSettings& settings) {
  // Stored first, because the video's configure() reads the unit and fill rate through its
  // reference.
  settings_ = settings;
  video_->configure();
}

RewardedVideo& LocalAdNetwork::rewardedVideo() { return *video_; }

void LocalAdNetwork::initialize(std::function<void(AdInitStatus)> onComplete) {
  video_->initialize(std::move(onComplete));
}

void LocalAdNetwork::drain() { video_->drain(); }

bool LocalAdNetwork::showing() const { return video_->showing(); }

}  // namespace ct
