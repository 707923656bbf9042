// The enemies of the spawner's own templates, with the man at x = 0: the approach, the
// attack, hits by the player's real bullets, the death and its reward, and the
// full-volume slots. The spawner is kept quiet; where a test needs an enemy to stand or
// stop at one distance, it says so on the copy before its first frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "player/shot.h"
#include "street_world.h"

namespace ct::test {
namespace {

using street::kEnemies;

constexpr int kShooter = 3;  // police_pistol: 50 health, BulletP3
constexpr int kWeakShooter = 2;  // hooligan_pistol: 20 health, two pistol hits

Animator& body(Enemy& e) { return *e.enemy->get<Animator>(); }
bool param(Enemy& e, const char* p) { return body(e).getBool(p); }

// A copy that stands still until its wait is over and attacks from exactly `distance`.
Enemy& standing(Street& s, int t, float x, float distance) {
  Enemy& e = s.enemy(t, x);
  e.speed = 0;
  e.distance0 = e.distance1 = distance;
  return e;
}

// One of the player's real bullets, flying the way the man faces.
void bulletAt(Street& s, float x) {
  s.scene().instantiate(*s.guns().gunman[0]->get<Shot>()->Bullet, {x, 20, 0});
}

TEST(Enemy, WaitsWalksInAndAttacksFromItsDistance) {
  Street s;
  s.startBattle();
  s.quietSpawner();
  Enemy& e = standing(s, kShooter, 80, 30);
  Object& root = e.object();
  s.frames(60);  // 1 s of its 1.2 s wait: still waiting, turned toward the man
  EXPECT_EQ(root.transform.position.x, 80);
  EXPECT_EQ(root.transform.euler.y, 0);
  EXPECT_EQ(e.speedbullet, -100);
  EXPECT_FALSE(param(e, "isWalking"));
  s.frames(16);
  EXPECT_TRUE(param(e, "isWalking"));
  EXPECT_LT(root.transform.position.x, 80);
  const float x = root.transform.position.x;
  s.menu().GamePause();
  s.frames(10);
  EXPECT_EQ(root.transform.position.x, x);
  s.menu().Continue();
  s.frames(150);  // 50 units at 24 a second
  EXPECT_NEAR(root.transform.position.x, 30, 0.5f);
  EXPECT_TRUE(param(e, "isShooting"));
  EXPECT_FALSE(param(e, "isWalking"));
  EXPECT_EQ(e.speed, 0);
  s.frames(180);  // its bullets cross to the man and vanish on him
  EXPECT_GT(s.plays("audioshot.enemy"), 0);
  EXPECT_LT(s.person().PlayerHP, 100);
  EXPECT_EQ(s.scene().countTag("BulletP3"), 0);

  // The man walks out of its distance: the attack stops at once, the walk waits.
  s.find("/Men").transform.position.x = -40;
  s.frames(2);
  EXPECT_FALSE(param(e, "isShooting"));
  EXPECT_EQ(e.speed, 0);
  s.frames(75);
  EXPECT_TRUE(param(e, "isWalking"));
}

TEST(Enemy, TurnsTowardTheCharacter) {
  struct Case {
    float x, turn, bullet;
  };
  for (const Case& c : {Case{30, 0, -100}, Case{0, 180, 100}, Case{-30, 180, 100}}) {
    Street s;
    s.startBattle();
    s.quietSpawner();
    Enemy& e = standing(s, kShooter, c.x, 30);
    s.frames(3);
    EXPECT_EQ(e.object().transform.euler.y, c.turn) << c.x;
    EXPECT_EQ(e.speedbullet, c.bullet) << c.x;
  }
}

// The stop distance includes both ends of the band.
TEST(Enemy, AttacksWithinItsDistanceBothEndsIncluded) {
  struct Case {
    float x;
    bool attacks;
  };
  for (const Case& c : {Case{10, true}, Case{-10, true}, Case{10.5f, false}, Case{-10.5f, false}}) {
    Street s;
    s.startBattle();
    s.quietSpawner();
    Enemy& e = standing(s, kShooter, c.x, 10);
    s.frames(2);
    EXPECT_EQ(param(e, "isShooting"), c.attacks) << c.x;
  }
}

// Two pistol bullets (10 each) kill an enemy of 20: score and spare bullets are paid
// once, the slot goes back, and the enemy is gone three seconds later. Between the
// hits it flinches and goes back to its attack.
TEST(Enemy, BulletsFreezeAndKillAndTheRewardIsPaidOnce) {
  const street::EnemyTuning& t = kEnemies[kWeakShooter];
  Street s;
  s.startBattle();
  s.quietSpawner();
  const int spare = s.key("Bullets");
  Enemy& e = standing(s, kWeakShooter, 30, 30);
  Shot& gun = *s.guns().gunman[0]->get<Shot>();
  s.frames(2);
  EXPECT_EQ(s.maker().enemycounterscene, 1);
  gun.shot();
  s.frames(20);
  EXPECT_EQ(e.enemyHP, t.health - 10);
  EXPECT_TRUE(e.damage);
  EXPECT_EQ(body(e).stateName(), "hit");
  s.frames(30);  // the flinch ends in damageout, and the attack comes back
  EXPECT_FALSE(e.damage);
  EXPECT_EQ(body(e).stateName(), "attack");
  gun.shot();
  s.frames(30);
  EXPECT_TRUE(e.dead);
  EXPECT_EQ(s.key("score"), t.score);
  EXPECT_EQ(s.key("Bullets"), spare + t.bulletReward);
  EXPECT_EQ(s.maker().enemycounterscene, 0);
  int cries = 0;
  for (int d = 0; d < 3; ++d)
    cries += s.plays("deadsound." + std::string(t.look) + "." + std::to_string(d));
  EXPECT_EQ(cries, 1);
  s.frames(150);
  EXPECT_EQ(s.scene().countTag("Enemy"), 1);
  s.frames(30);
  EXPECT_EQ(s.scene().countTag("Enemy"), 0);
  EXPECT_EQ(s.key("score"), t.score);
  EXPECT_EQ(s.key("Bullets"), spare + t.bulletReward);
}

// Outside the fourteen guns a hit freezes the enemy but costs nothing.
TEST(Enemy, HitDamageFollowsTheGun) {
  struct Case {
    int gun;
    float hpAfter;
  };
  for (const Case& c : {Case{0, 40}, Case{8, -20}, Case{10, -45}, Case{14, 50}, Case{-1, 50}}) {
    Street s;
    s.setKey("gun", c.gun);
    s.startBattle();
    s.quietSpawner();
    Enemy& e = standing(s, kShooter, 30, 30);
    s.frames(2);
    bulletAt(s, 15);
    s.frames(20);
    EXPECT_EQ(e.enemyHP, c.hpAfter) << c.gun;
    EXPECT_TRUE(e.damage || e.dead) << c.gun;
    EXPECT_EQ(e.dead, c.hpAfter <= 0) << c.gun;
  }
}

// The shotgun's heavy blows against the gold SMG's spray: one slug fells every enemy of
// the first three bands, the toughest of them too, which five gold SMG bullets do not.
TEST(Enemy, OneSlugFellsEveryEnemyOfTheFirstThreeBands) {
  constexpr int kShotgun = 9, kGoldSmg = 12, kToughest = 5;  // police_shotgun
  struct Case {
    int gun, enemy, bullets;
    bool falls;
  };
  std::vector<Case> cases;
  for (int t = 0; t <= kToughest; ++t) cases.push_back({kShotgun, t, 1, true});
  cases.push_back({kGoldSmg, kToughest, 5, false});
  for (const Case& c : cases) {
    Street s;
    s.setKey("gun", c.gun);
    s.startBattle();
    s.quietSpawner();
    Enemy& e = standing(s, c.enemy, 30, 30);
    s.frames(2);
    for (int i = 0; i < c.bullets; ++i) {
      bulletAt(s, 15);
      s.frames(20);
    }
    EXPECT_EQ(e.dead, c.falls) << kEnemies[std::size_t(c.enemy)].look << " by gun " << c.gun;
  }
}

// Kills in one frame all count: the rewards add to the key as it stands.
TEST(Enemy, TwoDeathsInOneFrameBothPay) {
  const street::EnemyTuning& t = kEnemies[kShooter];
  Street s;
  s.startBattle();
  s.quietSpawner();
  const int spare = s.key("Bullets");
  Enemy& a = s.enemy(kShooter, 200);
  Enemy& b = s.enemy(kShooter, 220);
  s.frames(2);
  a.enemyHP = 0;
  b.enemyHP = 0;
  s.frames(1);
  EXPECT_EQ(s.key("score"), 2 * t.score);
  EXPECT_EQ(s.key("Bullets"), spare + 2 * t.bulletReward);
}

// Six enemies play at full volume; a seventh whispers until one of the six dies.
TEST(Enemy, SixFullVolumeSlots) {
  Street s;
  s.startBattle();
  s.quietSpawner();
  std::vector<Enemy*> enemies;
  for (int i = 0; i < 7; ++i) enemies.push_back(&s.enemy(kShooter, 200 + 10.f * float(i)));
  s.frames(3);
  EXPECT_EQ(s.maker().enemycounterscene, 6);
  Enemy& last = *enemies.back();
  EXPECT_FALSE(last.svolume);
  EXPECT_FLOAT_EQ(last.object().get<AudioSource>()->volume, 0.1f);
  enemies[2]->enemyHP = 0;
  s.frames(1);
  EXPECT_TRUE(last.svolume);
  EXPECT_TRUE(last.test);
  EXPECT_FLOAT_EQ(last.object().get<AudioSource>()->volume, 1.0f);
  EXPECT_EQ(s.maker().enemycounterscene, 6);
}

// The strikers walk up to the man and land their blows on the body they target.
TEST(Enemy, AStrikerHitsTheBodyItTargets) {
  struct Case {
    int enemy;
    float hp;
    int splash;
  };
  for (const Case& c : {Case{0, 60, 2}, Case{1, 70, 1}}) {
    Street s;
    s.startBattle();
    s.quietSpawner();
    s.enemy(c.enemy, 3);
    s.frames(60);  // one blow a little after half of its attack
    EXPECT_EQ(s.person().PlayerHP, c.hp) << c.enemy;
    EXPECT_TRUE(s.manDamage().blood[std::size_t(c.splash)]->activeSelf()) << c.enemy;
  }
}

// An enemy that changes place moves its legs: in every frame of a band-5 battle,
// with the character walking away and back so the crowd stops and walks again, an
// enemy whose root moved was walking as the frame began or walks as it ends (the
// step that brings it within its distance ends in its attack).
TEST(Enemy, NoEnemyChangesPlaceInAStandingPose) {
  Street s;
  s.startBattle();
  s.setKey("score", 30000);
  struct Seen {
    float x;
    std::string pose;
  };
  std::map<std::uint64_t, Seen> last;
  int moves = 0;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      s.person().PlayerHP = 1e6f;  // the crowd may attack for as long as the test needs
      s.frames(1);
      for (const Object* root : s.scene().roots()) {
        if (!root->hasTag("Enemy")) continue;
        const Seen now{root->transform.position.x, root->get<Enemy>()->enemy->get<Animator>()->stateName()};
        auto [at, fresh] = last.try_emplace(root->creationIndex(), now);
        if (!fresh && at->second.x != now.x) {
          ++moves;
          EXPECT_TRUE(at->second.pose == "walk" || now.pose == "walk")
              << root->name() << " moved from " << at->second.x << " to " << now.x << " as it went from "
              << at->second.pose << " to " << now.pose;
        }
        at->second = now;
      }
    }
  };
  s.person().OnPointerDownRight();
  run(600);
  s.person().OnPointerUpRight();
  run(300);
  s.person().OnPointerDownLeft();
  run(600);
  s.person().OnPointerUpLeft();
  run(300);
  EXPECT_GT(moves, 1000);
}

}  // namespace
}  // namespace ct::test
