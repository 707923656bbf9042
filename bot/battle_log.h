#pragma once
// What the bot's battles were like, for the balance report: seen from outside as a
// player sees it (the score, the bullets counter, the health bar, the enemies in the
// street and how hurt they are), written down every frame and never acted on, so the
// bot plays the same with it as without it.
//
// For each battle: its length in game seconds, the score, the coins it earned (without
// a video's free coins), bullets fired and hits on enemies, reloads, the seconds spent
// with an empty magazine and those spent waiting for the fire button to come back after
// a reload, the spare bullets every five seconds, and each loss of health
// (as a share of the full bar) with the score at the time and the kind of the nearest
// enemy, which is taken to have dealt it; the kills, and those of an enemy no picture
// of which was on the screen as it fell.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ct {

class Engine;
class Object;

class BattleLog {
 public:
  explicit BattleLog(Engine& engine) : engine_(engine) {}

  // At the start of every frame: what the last frame left on the screen.
  void look();
  // Every battle seen, the last one marked unfinished if the run ended in it.
  nlohmann::json report() const;

 private:
  struct Hit {
    long long score;
    std::string kind;
    float share;  // of the full health bar
  };
  struct Battle {
    double began = 0, seconds = 0;
    bool over = false;     // the game-over menu showed
    bool settled = false;  // the street was left after it: the coins are counted
    long long score = 0;
    long long coinsAtStart = 0, coins = 0;
    long long shots = 0, hits = 0, reloads = 0, kills = 0, killsOutOfView = 0;
    double emptySeconds = 0, reloadSeconds = 0;
    double nextSample = 0;
    std::vector<long long> spare;
    std::vector<Hit> damage;
    float fullBar = 0, health = 0;
    long long magazine = -1, spareNow = -1;
  };
  void inBattle(Battle& b);
  void hurt(Battle& b);

  Engine& engine_;
  std::vector<Battle> battles_;
  std::map<const Object*, float> enemyHealth_;  // the enemies standing last frame
};

}  // namespace ct
