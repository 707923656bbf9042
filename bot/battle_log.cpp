#include "bot/battle_log.h"

#include <cmath>
#include <limits>

#include "bot/eyes.h"
#include "enemies/enemy.h"
#include "flow/saved_keys.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"

namespace ct {
namespace {

constexpr double kSampleSeconds = 5;

// The character's health as its bar shows it, 0 when there is no bar.
float healthBar(Engine& engine) {
  const Object* fill = engine.scene().findAny("/Canvas/ControlButton/Hp/HPline");
  return fill ? fill->transform.scale.x : 0;
}

const Object* character(Engine& engine) {
  const Object* root = engine.scene().find("/Men");
  return root ? root : engine.scene().find("/Women");
}

}  // namespace

void BattleLog::look() {
  if (engine_.scenes().currentNumber() != 0) {
    if (!battles_.empty() && battles_.back().over) battles_.back().settled = true;
    return;
  }
  const SaveStore& store = engine_.store();
  const bool fighting = eyes::shown(engine_, "ControlButton");
  Battle* last = battles_.empty() ? nullptr : &battles_.back();
  if (fighting && (!last || last->over)) {
    if (last) last->settled = true;
    // Growing the vector may move its records, so the old pointer is finished with before this and
    // last is set again below.
    Battle& b = battles_.emplace_back();
    b.began = b.nextSample = engine_.time().gameTime();
    b.coinsAtStart = store.getInt(saved::coinvalue);
    b.fullBar = b.health = healthBar(engine_);
    // The map is keyed by address, so an entry left from an earlier battle could be matched with a
    // new enemy at the same address.
    enemyHealth_.clear();
    last = &b;
  }
  if (!last || last->settled) return;
  if (last->over) {  // the death pays the battle's coins a moment after the menu shows
    // Recomputed on each such frame: 100 coins at the start, 180 now and 30 in rew give 50.
    last->coins = store.getInt(saved::coinvalue) - last->coinsAtStart - store.getInt(saved::rew);
    return;
  }
  if (eyes::shown(engine_, "GameOvermenu")) {
    hurt(*last);  // the blow that felled the character
    last->over = true;
    last->seconds = engine_.time().gameTime() - last->began;
    last->score = store.getInt(saved::score);
    last->coins = store.getInt(saved::coinvalue) - last->coinsAtStart - store.getInt(saved::rew);
    return;
  }
  if (fighting) inBattle(*last);
}

void BattleLog::inBattle(Battle& b) {
  const double now = engine_.time().gameTime();
  b.seconds = now - b.began;
  b.score = engine_.store().getInt(saved::score);

  const long long magazine = eyes::number(engine_, "Bullets", -1);
  const long long spare = eyes::secondNumber(engine_, "Bullets", 0);
  if (b.magazine >= 0 && magazine >= 0) {
    // A falling magazine counts as shots only while the spare count stands still: 30 to 27 adds
    // three. Going from 0 with 90 spare to 30 with 60 adds one reload and no shots.
    if (magazine < b.magazine && spare == b.spareNow) b.shots += b.magazine - magazine;
    if (magazine > b.magazine && spare < b.spareNow) ++b.reloads;
  }
  if (magazine == 0) b.emptySeconds += engine_.time().deltaTime();
  if (!eyes::shown(engine_, "ShotButton")) b.reloadSeconds += engine_.time().deltaTime();
  b.magazine = magazine;
  b.spareNow = spare;
  // The first sample is due as the battle begins. Stepping from the due time, not from now, keeps
  // late frames from adding up: a battle begun at 12 samples at 12, 17 and 22.
  if (now >= b.nextSample) {
    b.spare.push_back(spare);
    b.nextSample += kSampleSeconds;
  }

  hurt(b);
}

// Health lost since last frame, laid at the door of the nearest enemy standing; the
// hits the enemies took, and the kills.
void BattleLog::hurt(Battle& b) {
  const Object* me = character(engine_);
  const float health = healthBar(engine_);
  std::string nearestKind = "unseen";
  float nearest = std::numeric_limits<float>::max();
  std::map<const Object*, float> standing;
  for (const Object* o : engine_.scene().roots()) {
    if (!o->hasTag("Enemy") || !o->activeInHierarchy() || o->markedForDestruction()) continue;
    const Enemy* e = o->get<Enemy>();
    if (!e) continue;
    const auto was = enemyHealth_.find(o);
    if (was != enemyHealth_.end() && e->enemyHP < was->second) ++b.hits;
    if (e->dead) {
      if (was != enemyHealth_.end()) {
        ++b.kills;
        if (!eyes::inView(engine_, *o)) ++b.killsOutOfView;
      }
      continue;
    }
    standing[o] = e->enemyHP;
    const float dx = me ? std::abs(o->worldPosition().x - me->worldPosition().x) : 0;
    if (dx < nearest) {
      nearest = dx;
      nearestKind = o->name();
    }
  }
  enemyHealth_ = std::move(standing);
  if (b.fullBar > 0 && health < b.health - 1e-6f)
    b.damage.push_back({b.score, nearestKind, (b.health - health) / b.fullBar});
  b.health = health;
}

nlohmann::json BattleLog::report() const {
  nlohmann::json all = nlohmann::json::array();
  for (const Battle& b : battles_) {
    nlohmann::json damage = nlohmann::json::array();
    for (const Hit& h : b.damage) damage.push_back({h.score, h.kind, std::round(h.share * 1e4) / 1e4});
    all.push_back({{"seconds", std::round(b.seconds * 100) / 100},
                   {"finished", b.over},
                   {"score", b.score},
                   {"coins", b.coins},
                   {"shots", b.shots},
                   {"hits", b.hits},
                   {"reloads", b.reloads},
                   {"kills", b.kills},
                   {"kills_out_of_view", b.killsOutOfView},
                   {"empty_seconds", std::round(b.emptySeconds * 100) / 100},
                   {"reload_seconds", std::round(b.reloadSeconds * 100) / 100},
                   {"spare", b.spare},
                   {"damage", damage}});
  }
  return all;
}

}  // namespace ct
