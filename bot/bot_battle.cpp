// The bot in a battle: what it sees of the street and how it answers.

#include "bot/bot.h"
#include "bot/eyes.h"
#include "bot/street_sight.h"
#include "platform/engine.h"

namespace ct {

namespace {

constexpr const char* kFire = "OnPointerDownShot";
constexpr const char* kReload = "OnPointerDownReload";
constexpr const char* kLeft = "OnPointerDownLeft";
constexpr const char* kRight = "OnPointerDownRight";
// Three enemies close enough to strike are a crowd.
constexpr int kCrowd = 3;
constexpr long long kFightFrames = 150;
// The street's walking range, with a step to spare.
constexpr float kLeftEnd = -40, kRightEnd = 564;
// A reload needs more than 0.2 s of game time since the trigger last moved.
constexpr double kTriggerRest = 0.3;
// Heals come when health falls to this share of the full bar seen at the start.
constexpr float kLowHealth = 0.4f;
// The healing buttons, the strongest first.
constexpr const char* kHeals[] = {"fakbig", "fak", "adrx2", "adr", "pkx2", "pk"};

}  // namespace

void Bot::letGoOfWalking() {
  if (walking_) fingers_.release(std::exchange(walking_, nullptr));
}

void Bot::beginBattle(float health) {
  inBattle_ = true;
  maxHealth_ = health;
  triggerMoved_ = -1000;
}

void Bot::moveTrigger(bool down) {
  const double now = engine_.time().gameTime();
  if (down ? fingers_.press(kFire) == Fingers::Result::Done : fingers_.release(kFire)) triggerMoved_ = now;
}

void Bot::letGoOfTrigger() {
  if (fingers_.holding(kFire)) moveTrigger(false);
}

// An empty magazine: the trigger goes first, then the reload after a breath.
void Bot::reloadEmpty() {
  if (fingers_.holding(kFire)) return moveTrigger(false);
  if (engine_.time().gameTime() - triggerMoved_ > kTriggerRest && fingers_.press(kReload) == Fingers::Result::Done)
    waitUntil_ = frame_ + 4;  // lifted next frame; the counter shows the result after
}

// Turn with a touch of the walk button toward the enemy, then hold the trigger.
void Bot::fireToward(bool left, bool facingLeft, long long magazine) {
  if (left != facingLeft) {
    const char* turn = left ? kLeft : kRight;
    if (fingers_.press(turn) == Fingers::Result::Done) tapped_ = turn;
    return;
  }
  if (magazine > 0 && !fingers_.holding(kFire)) moveTrigger(true);
}

void Bot::battle() {
  eyes::Battle s;
  if (!eyes::look(engine_, s)) return;
  if (!inBattle_) beginBattle(s.health);
  const long long magazine = eyes::number(engine_, "Bullets", -1);
  const long long spare = eyes::secondNumber(engine_, "Bullets", 0);

  if (s.health <= maxHealth_ * kLowHealth && frame_ - healedAt_ > 30)
    for (const char* heal : kHeals)
      if (eyes::reachable(fingers_, heal)) {
        healedAt_ = frame_;
        return tapOnce(heal);
      }

  if (walking_) {
    const bool atEnd = walking_ == kLeft ? s.x <= kLeftEnd : s.x >= kRightEnd;
    if (frame_ < walkUntil_ && !atEnd) return;
    letGoOfWalking();
  }
  // A crowd is left behind for a moment; strikers walk faster than the character, so
  // it turns to fight again before it would get away again.
  if (s.crowdLeft + s.crowdRight >= kCrowd && frame_ > walkUntil_ + kFightFrames) {
    const bool goRight = s.crowdLeft >= s.crowdRight ? s.x < kRightEnd : s.x <= kLeftEnd;
    letGoOfTrigger();
    if (fingers_.press(goRight ? kRight : kLeft) == Fingers::Result::Done) {
      walking_ = goRight ? kRight : kLeft;
      walkUntil_ = frame_ + 40 + std::uniform_int_distribution<int>(0, 60)(draws_);
    }
    return;
  }

  if (magazine == 0 && spare > 0) return reloadEmpty();
  if (!s.foe) return letGoOfTrigger();
  fireToward(s.foeX < s.x, s.facingLeft, magazine);
}

}  // namespace ct
