// The bot in a battle: what it sees of the street and how it answers.

#include <cmath>
#include <cstdlib>

#include "bot/bot.h"
#include "bot/eyes.h"
#include "enemies/enemy.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

namespace {

constexpr const char* kFire = "OnPointerDownShot";
constexpr const char* kReload = "OnPointerDownReload";
constexpr const char* kLeft = "OnPointerDownLeft";
constexpr const char* kRight = "OnPointerDownRight";
// Strikers stop four to six units off: three enemies that near are a crowd.
constexpr float kCrowdReach = 9;
constexpr int kCrowd = 3;
constexpr long long kFightFrames = 150;
// Enemies beyond this are off the screen (the view is some 90 units wide).
constexpr float kSight = 50;
// The street's walking range, with a step to spare.
constexpr float kLeftEnd = -40, kRightEnd = 564;
// A reload needs more than 0.2 s of game time since the trigger last moved.
constexpr double kTriggerRest = 0.3;
// Heals come when health falls to this share of the full bar seen at the start.
constexpr float kLowHealth = 0.4f;
// The healing buttons, the strongest first.
constexpr const char* kHeals[] = {"fakbig", "fak", "adrx2", "adr", "pkx2", "pk"};

struct Sight {
  float x = 0;             // where the character stands
  bool facingLeft = false;
  float health = 0;        // as the bar shows it
  bool foe = false;        // an enemy standing in sight
  float foeX = 0;          // the nearest one
  int crowdLeft = 0, crowdRight = 0;
};

// Looks at the street: the character, its bar, and every enemy still standing.
bool look(Engine& engine, Sight& s) {
  Scene& scene = engine.scene();
  const Object* root = scene.find("/Men");
  const Object* body = scene.find("/Men/Menanim");
  if (!root) {
    root = scene.find("/Women");
    body = scene.find("/Women/Womenanim");
  }
  const Object* fill = scene.findAny("/Canvas/ControlButton/Hp/HPline");
  if (!root || !body || !fill) return false;
  s.x = root->worldPosition().x;
  s.facingLeft = std::abs(body->transform.euler.y) > 90;
  s.health = fill->transform.scale.x * 200;
  float nearest = kSight;
  for (const Object* o : scene.roots()) {
    if (!o->hasTag("Enemy") || !o->activeInHierarchy() || o->markedForDestruction()) continue;
    const Enemy* e = o->get<Enemy>();
    if (!e || e->dead) continue;  // fallen: nothing to fear from it
    const float dx = o->worldPosition().x - s.x;
    if (std::abs(dx) < kCrowdReach) ++(dx < 0 ? s.crowdLeft : s.crowdRight);
    if (std::abs(dx) < nearest) {
      nearest = std::abs(dx);
      s.foe = true;
      s.foeX = o->worldPosition().x;
    }
  }
  return true;
}

}  // namespace

void Bot::letGoOfWalking() {
  if (walking_) fingers_.release(std::exchange(walking_, nullptr));
}

void Bot::battle() {
  Sight s;
  if (!look(engine_, s)) return;
  if (!inBattle_) {
    inBattle_ = true;
    maxHealth_ = s.health;
    triggerMoved_ = -1000;
  }
  const double now = engine_.time().gameTime();
  auto moveTrigger = [&](bool down) {
    if (down ? fingers_.press(kFire) == Fingers::Result::Done : fingers_.release(kFire)) triggerMoved_ = now;
  };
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
    if (fingers_.holding(kFire)) moveTrigger(false);
    if (fingers_.press(goRight ? kRight : kLeft) == Fingers::Result::Done) {
      walking_ = goRight ? kRight : kLeft;
      walkUntil_ = frame_ + 40 + std::uniform_int_distribution<int>(0, 60)(draws_);
    }
    return;
  }

  // An empty magazine: the trigger goes first, then the reload after a breath.
  if (magazine == 0 && spare > 0) {
    if (fingers_.holding(kFire)) return moveTrigger(false);
    if (now - triggerMoved_ > kTriggerRest && fingers_.press(kReload) == Fingers::Result::Done)
      waitUntil_ = frame_ + 4;  // lifted next frame; the counter shows the result after
    return;
  }
  if (!s.foe) {
    if (fingers_.holding(kFire)) moveTrigger(false);
    return;
  }
  // Turn with a touch of the walk button toward the enemy, then hold the trigger.
  const bool wantLeft = s.foeX < s.x;
  if (wantLeft != s.facingLeft) {
    const char* turn = wantLeft ? kLeft : kRight;
    if (fingers_.press(turn) == Fingers::Result::Done) tapped_ = turn;
    return;
  }
  if (magazine > 0 && !fingers_.holding(kFire)) moveTrigger(true);
}

}  // namespace ct
