#pragma once
// The bot: plays the game as a player would, through the controls a player touches.
// It looks at the screen (panels, labels, the health bar, where the enemies stand)
// and answers with taps and held fingers: it starts battles, turns to the nearest
// enemy and fires, releases the trigger and reloads when the magazine is empty, walks
// away when enemies crowd it, heals when its health runs low, watches a video for
// free coins now and then, restarts after a game over, and every few battles visits
// the shop to buy what it can afford and the inventory to put it on. Its choices come
// from its own seeded draws, so a seeded run replays exactly.
//
// As a novice it plays the battles as a player new to the game: it sees the street
// 0.4 s late, turns to the nearest enemy in view and fires only while one shows,
// reloads only an empty magazine, and never walks away from a crowd or heals.

#include <cstdint>
#include <deque>
#include <random>
#include <string_view>
#include <vector>

#include "bot/battle_log.h"
#include "platform/harness/fingers.h"

namespace ct {

class Engine;

class Bot {
 public:
  enum class Skill { Expert, Novice };

  Bot(Engine& engine, std::uint64_t seed, Skill skill = Skill::Expert);

  // Looks and acts, at the start of every frame (the engine's before-frame hook).
  void beforeFrame();

  int battles() const { return battles_; }
  int purchases() const { return purchases_; }
  // What its battles were like (it only watches: the bot plays the same without it).
  const BattleLog& battleLog() const { return log_; }

 private:
  // The street: menus, the battle, the game-over menu.
  void street();
  void battle();
  void noviceBattle();
  void gameOver();
  // The shop, the inventory and the coin screen.
  void shop();
  void inventory();
  void coinScreen();
  // Buys or equips the item bound to `operation`, bringing its part of the list onto
  // the screen first; false while that takes more frames.
  bool touchItem(std::string_view operation);
  void swipe(bool towardLeft);
  void leaveScreen(std::string_view operation);

  // Battle helpers.
  void beginBattle(float health);
  void moveTrigger(bool down);
  void letGoOfTrigger();
  void reloadEmpty();
  void fireToward(bool left, bool facingLeft, long long magazine);
  void letGoOfWalking();
  void tapOnce(std::string_view operation);
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(draws_) < p; }

  Engine& engine_;
  Skill skill_;
  Fingers fingers_;
  BattleLog log_;
  std::mt19937_64 draws_;
  long long frame_ = 0;
  long long waitUntil_ = 0;    // no decision before this frame (a player's reaction)
  const void* seenScene_ = nullptr;  // the scene seen last frame
  long long sceneSince_ = 0;   // the frame it was first seen
  long long adSeenAt_ = -1000; // the last frame a video was seen playing
  long long leaving_ = -1;     // the frame a way out was tapped, -1 when none

  // A battle.
  int battles_ = 0;
  bool inBattle_ = false;
  float maxHealth_ = 0;
  long long triggerMoved_ = -1000;  // the frame of the last fire press or release
  const char* tapped_ = nullptr;    // a walk button tapped to turn, released next frame
  const char* walking_ = nullptr;   // the walk button held to get away
  long long walkUntil_ = 0;
  long long healedAt_ = -1000;
  long long gameOverSince_ = -1;
  bool watched_ = false;
  bool shopping_ = false;           // the next way out of the street is the shop
  // The novice's late sight: the side of the nearest enemy in view, frame by frame.
  struct Seen {
    long long frame;
    int side;  // -1 left, 1 right, 0 none in view
  };
  std::deque<Seen> seen_;
  long long emptySince_ = -1;       // the frame the magazine was first seen empty

  // A screen visit: the list being worked through (0 guns, 1 add-ons, 2 done).
  int list_ = 0;
  std::size_t step_ = 0;       // the next pick of that list (the inventory)
  std::vector<std::string_view> picks_;
  int purchases_ = 0;
  long long swipedAt_ = -1000;
};

}  // namespace ct
