#include "bot/bot.h"

#include "bot/eyes.h"
#include "platform/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"

namespace ct {

namespace {

// The bot's draws come from a stream of their own: they never shift the game's.
constexpr std::uint64_t kBotStream = 0xb07'5eed'0001ull;
// A scene's cover takes 0.4 s to slide away; nothing is tapped before it has gone.
constexpr int kCoverFrames = 30;
// A way out that has not led anywhere after this long is tried again.
constexpr int kLeavingFrames = 300;
// After a video, its reward notice and the claim button come a moment later.
constexpr int kAfterVideoFrames = 30;

}  // namespace

Bot::Bot(Engine& engine, std::uint64_t seed, Skill skill)
    : engine_(engine), skill_(skill), fingers_(engine), log_(engine), draws_(seed ^ kBotStream) {}

void Bot::beforeFrame() {
  ++frame_;
  log_.look();
  fingers_.beforeFrame();
  if (tapped_) fingers_.release(std::exchange(tapped_, nullptr));
  if (fingers_.holding("OnPointerDownReload")) fingers_.release("OnPointerDownReload");

  const Scene* scene = engine_.scenes().current();
  if (scene != seenScene_) {  // a new scene, or the street loaded again
    seenScene_ = scene;
    fingers_.releaseAll();
    walking_ = nullptr;
    inBattle_ = false;
    leaving_ = -1;
    list_ = 0;
    step_ = 0;
    sceneSince_ = frame_;
    waitUntil_ = frame_ + kCoverFrames;
  }
  if (eyes::shown(engine_, "AdOverlay")) adSeenAt_ = frame_;  // a video plays: watch it
  if (fingers_.tapping() || frame_ < waitUntil_ || frame_ - adSeenAt_ < kAfterVideoFrames) return;
  if (leaving_ >= 0 && frame_ - leaving_ < kLeavingFrames) return;  // the cover closes
  leaving_ = -1;

  switch (engine_.scenes().currentNumber()) {
    case 0: street(); break;
    case 1: shop(); break;
    case 2: inventory(); break;
    case 3: coinScreen(); break;
    default: break;
  }
}

// A tap, then a moment's pause before the next decision, as a player's hand takes.
void Bot::tapOnce(std::string_view operation) {
  if (fingers_.tap(operation) == Fingers::Result::Done)
    waitUntil_ = frame_ + 8 + std::uniform_int_distribution<int>(0, 16)(draws_);
}

void Bot::leaveScreen(std::string_view operation) {
  fingers_.releaseAll();
  walking_ = nullptr;
  tapOnce(operation);
  leaving_ = frame_;
}

void Bot::street() {
  if (eyes::shown(engine_, "ControlButton")) return skill_ == Skill::Novice ? noviceBattle() : battle();
  if (eyes::shown(engine_, "GameOvermenu")) return gameOver();
  if (inBattle_) {  // paused, or the controls went some other way
    fingers_.releaseAll();
    walking_ = nullptr;
    inBattle_ = false;
  }
  if (eyes::shown(engine_, "Pause")) return tapOnce("Continue");
  if (eyes::shown(engine_, "ChooseGender")) return tapOnce(chance(0.5) ? "Choosegendermen" : "Choosegenderwomen");
  if (!eyes::shown(engine_, "StartMenu")) return;
  if (shopping_ && engine_.scenes().has(1)) {
    shopping_ = false;
    return leaveScreen("PausegoShop");
  }
  if (chance(0.15)) return tapOnce("Choosegender");
  tapOnce("TapToStart");
}

// After a fall: claim the free coins when offered, watch a video now and then once the
// menu has settled, then fight again or, every third battle, go shopping.
void Bot::gameOver() {
  if (inBattle_) {
    inBattle_ = false;
    ++battles_;
    fingers_.releaseAll();
    walking_ = nullptr;
    gameOverSince_ = frame_;
    watched_ = false;
  }
  if (eyes::reachable(fingers_, "rewardingbutton")) return tapOnce("rewardingbutton");
  const bool offered = eyes::reachable(fingers_, "ShowRewardedAd");
  if (!offered && frame_ - gameOverSince_ < 150) return;  // the menu still drops in
  if (offered && !watched_) {
    watched_ = true;
    if (chance(0.5)) return tapOnce("ShowRewardedAd");
  }
  if (battles_ % 3 == 0 && engine_.scenes().has(1)) return leaveScreen("PausegoShop");
  if (chance(0.1)) {
    shopping_ = battles_ % 2 == 0;
    return leaveScreen("PauseGoHome");
  }
  tapOnce("restart");
}

}  // namespace ct
