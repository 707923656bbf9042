// The novice in a battle: a player new to the game, with a new player's slow hands.

#include "bot/bot.h"
#include "bot/eyes.h"
#include "bot/street_sight.h"

namespace ct {

namespace {

// A new player's reaction time: 0.4 s at 60 frames a second.
constexpr long long kLateFrames = 24;

}  // namespace

// It answers what it saw 0.4 s ago: it turns to the enemy that was nearest in view then
// and holds the trigger while it faces it, lets go once none was in view, and reloads
// only after it has seen the magazine empty for as long. It never walks away and never
// heals.
void Bot::noviceBattle() {
  eyes::Battle s;
  if (!eyes::look(engine_, s)) return;
  if (!inBattle_) {
    beginBattle(s.health);
    seen_.clear();
    emptySince_ = -1;
  }
  seen_.push_back({frame_, eyes::nearestInView(engine_, s.x)});
  while (seen_.size() > 1 && seen_[1].frame <= frame_ - kLateFrames) seen_.pop_front();
  const int side = seen_.front().frame <= frame_ - kLateFrames ? seen_.front().side : 0;

  const long long magazine = eyes::number(engine_, "Bullets", -1);
  const long long spare = eyes::secondNumber(engine_, "Bullets", 0);
  if (magazine != 0) emptySince_ = -1;
  else if (emptySince_ < 0) emptySince_ = frame_;
  if (magazine == 0 && spare > 0 && frame_ - emptySince_ >= kLateFrames) return reloadEmpty();
  if (side == 0) return letGoOfTrigger();
  fireToward(side < 0, s.facingLeft, magazine);
}

}  // namespace ct
