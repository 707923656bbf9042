// A late battle on the real street: band 5, N enemies of all nine kinds in every state
// (waiting, walking, attacking, hit, dying) and 2,000 bullets in flight, headless. Each
// timed iteration is one real engine frame.
//
// Between frames, outside the timing, the battle is kept as it was: the fallen that
// were removed are replaced by fresh copies (which join and start there, as if they had
// come in the frame before), walkers that came close go back, the hit are hit again,
// bullets that left the street are fired anew and the character's health is topped up.
// The spawner is held back, so the crowd stays at N. The load 0 is the street with its
// bullets alone: the cost of an enemy is what N of them add to it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "enemies/enemy.h"
#include "enemies/enemy_maker.h"
#include "flow/menu_manager.h"
#include "flow/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/ui/input.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "player/guns.h"
#include "player/person.h"
#include "player/shot.h"
#include "scenes/scenes.h"
#include "scenes/street_tuning.h"

namespace ct {
namespace {

constexpr float kDt = 1.f / 60;
constexpr int kBullets = 2000;
constexpr int kBandFiveScore = 30000;  // above 25000: the fifth band
constexpr float kFarFromPlayer = 60;   // beyond every enemy's stop distance
constexpr float kWalkedTooFar = 50;    // a walker this close is sent back
constexpr float kRemoveAfter = 3.0f;   // a fallen enemy is removed after this long
constexpr float kStreetLeft = -200, kStreetRight = 560;
// Heights clear of everything a bullet can touch: player bullets touch the enemies and
// the catchers at the street's ends (up to 85), enemy bullets the character's body
// (10 to 24). The street's bounds end at -60 and 140.
constexpr float kSkyTop = 138, kPlayerBulletLow = 90;
constexpr float kEnemyBulletLow = -58, kEnemyBulletBelow = 0, kEnemyBulletAbove = 32;
constexpr int kRifleman = 7;  // the spawner's template with rifle bullets
constexpr int kArrivalFrames = 120;  // longer than the slowest attack

enum class Role { Waiting, Walking, Attacking, Hit, Dying };
constexpr int kRoles = 5;

struct Member {
  Role role;
  int kind;     // the spawner's template index
  float homeX;  // where it stands, or where a walker sets out from
  Ref<Enemy> enemy;
};

// A fixed scatter in [0, 1).
float scatter(int i, float step) { return std::fmod(float(i) * step, 1.f); }

class LateBattle {
 public:
  explicit LateBattle(int enemies) : engine_(store_, 5) {
    engine_.log().setEcho(false);
    engine_.input().setScreenSize({1920, 1080});
    registerScenes(engine_.scenes());
    engine_.scenes().openNow(0);
    engine_.frame(kDt);
    Object& gm = *scene().find("/GameManager");
    gm.get<MenuManager>()->TapToStart();
    person_ = gm.get<Person>();
    maker_ = gm.get<EnemyMaker>();
    engine_.frame(kDt);  // the battle's start steps: the score starts from 0 here
    store_.setInt(saved::score, kBandFiveScore);

    playerBullet_ = gm.get<Guns>()->gunman[0]->get<Shot>()->Bullet;
    Object& rifleman = scene().instantiate(*maker_->enemy[kRifleman], {0, -1000, 0});
    enemyBullet_ = rifleman.get<Enemy>()->Bulletpref;
    scene().destroy(rifleman);

    // The crowd comes in over two seconds, so its attacks do not fall in step.
    bullets_.resize(kBullets);
    for (int f = 0; f < kArrivalFrames; ++f) {
      while (int(members_.size()) < enemies * (f + 1) / kArrivalFrames)
        members_.push_back(recruit(int(members_.size())));
      keep();
      engine_.frame(kDt);
    }
  }

  Scene& scene() { return engine_.scene(); }
  // The timed frame, out of line so that a profiler can count it alone
  // (valgrind --tool=callgrind --toggle-collect='*LateBattle::frame*').
  [[gnu::noinline]] void frame() { engine_.frame(kDt); }
  int liveEnemies() { return scene().countTag("Enemy"); }

  // Puts the battle back in shape before the next frame.
  void keep() {
    person_->PlayerHP = 1e9f;
    maker_->timer = 0;
    bool joined = false;
    for (std::size_t i = 0; i < members_.size(); ++i) joined |= tend(members_[i]);
    for (std::size_t i = 0; i < bullets_.size(); ++i) {
      if (bullets_[i]) continue;
      bullets_[i] = fire(int(i));
      joined = true;
    }
    if (!joined) return;
    // The newcomers join and start now, as if they had come in the frame before.
    scene().flush();
    scene().runStarts();
  }

 private:
  Member recruit(int i) {
    Member m{Role(i % kRoles), i % EnemyMaker::kTemplateCount, 0, {}};
    float x = kStreetLeft + scatter(i, 0.618034f) * (kStreetRight - kStreetLeft);
    if (std::fabs(x) < kFarFromPlayer) x += x < 0 ? -kFarFromPlayer : kFarFromPlayer;
    m.homeX = x;
    spawn(m);
    Enemy& e = *m.enemy;
    // Attackers stand where they stopped: within the shortest stop distance of their
    // kind, on either side of the character.
    if (m.role == Role::Attacking) {
      m.homeX = (i % 2 ? 1.f : -1.f) * e.distance0 * (0.2f + 0.8f * scatter(i, 0.37f));
      e.object().transform.position.x = m.homeX;
    }
    if (m.role == Role::Dying) e.deadtimer = kRemoveAfter * scatter(i, 0.1f);  // not all at once
    return m;
  }

  void spawn(Member& m) {
    Object& root = scene().instantiate(*maker_->enemy[std::size_t(m.kind)], {m.homeX, street::kGroundY, 0});
    Enemy& e = *root.get<Enemy>();
    m.enemy = e;
    if (m.role == Role::Waiting) e.speed = 0;
    if (m.role == Role::Walking) e.timetogo = e.deltatime + 1;
    if (m.role == Role::Dying) e.enemyHP = 0;
  }

  // True when a fresh copy replaced a removed one.
  bool tend(Member& m) {
    Enemy* e = m.enemy.get();
    if (!e) {
      spawn(m);
      return true;
    }
    if (!e->started()) return false;
    Object& root = e->object();
    if (m.role == Role::Waiting) e->timetogo = 0;
    if (m.role == Role::Walking && std::fabs(root.transform.position.x) < kWalkedTooFar)
      root.transform.position.x = m.homeX;
    if (m.role == Role::Hit && !e->damage) hit(*e);
    return false;
  }

  // What a player bullet does to an enemy, but for the health it costs.
  static void hit(Enemy& e) {
    e.damage = true;
    e.shootout();
    e.walkout();
    Animator& body = *e.enemy->get<Animator>();
    body.setBool("isDamage", true);
    body.setBool("isDamageStending", false);
  }

  // Player bullets fly above the enemies and the catchers, the way the character faces;
  // enemy bullets above or below the character, both ways. All are scattered over the
  // street's whole sky.
  ObjectRef fire(int i) {
    const bool player = i % 2 == 0;
    const float x = kStreetLeft + scatter(i, 0.618034f) * (kStreetRight - kStreetLeft);
    const float f = scatter(i, 0.414214f);
    float y = kPlayerBulletLow + f * (kSkyTop - kPlayerBulletLow);
    if (!player)
      y = i % 4 == 1 ? kEnemyBulletLow + f * (kEnemyBulletBelow - kEnemyBulletLow)
                     : kEnemyBulletAbove + f * (kSkyTop - kEnemyBulletAbove);
    if (player) return scene().instantiate(*playerBullet_, {x, y, 0});
    Object& b = scene().instantiate(*enemyBullet_, {x, y, 0});
    b.get<Rigidbody2D>()->setVelocity({(i / 4) % 2 ? 100.f : -100.f, 0});
    return b;
  }

  SaveStore store_{":memory:"};
  Engine engine_;
  Person* person_ = nullptr;
  EnemyMaker* maker_ = nullptr;
  const Template* enemyBullet_ = nullptr;
  const Template* playerBullet_ = nullptr;
  std::vector<Member> members_;
  std::vector<ObjectRef> bullets_;
};

void BM_LateBattle(benchmark::State& state) {
  const int n = int(state.range(0));
  LateBattle battle(n);
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    battle.keep();
    const std::uint64_t before = ct_bench_allocations();
    state.ResumeTiming();
    battle.frame();
    allocs += ct_bench_allocations() - before;
  }
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
  state.counters["enemies"] = double(battle.liveEnemies());
}
BENCHMARK(BM_LateBattle)->Arg(0)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ct
