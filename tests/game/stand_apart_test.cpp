// Attackers stand apart: a new enemy keeps the stop distance it drew unless one on its
// side stops within a body's width; then it takes the nearest clear distance its kind
// allows, and without one the clearest.

#include "enemies/stand_apart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "street_world.h"

namespace ct::test {
namespace {

constexpr int kWeakShooter = 2;  // hooligan_pistol: stops 16 to 22 units off

TEST(StandApart, ANewEnemyTakesTheNearestClearDistanceItsKindAllows) {
  const struct {
    const char* what;
    float drawn, least, most;
    std::set<float> others;
    float want;
  } cases[] = {
      {"alone", 18, 16, 22, {}, 18},
      {"clear of the others", 18, 16, 22, {12, 22}, 18},
      {"on another, no room nearer: farther", 18, 16, 22, {18}, 21.75f},
      {"crowded: outwards past them all", 17, 16, 22, {17, 16}, 20.75f},
      {"no room in view: the clearest", 21, 16, 22, {21, 18}, 16},
      {"a striker a little beyond its most, no nearer than its least", 4.5f, 4, 6, {4.5f, 8}, 6.25f},
      {"nothing clear: the clearest nearest", 5, 4, 6, {4, 5, 6, 7, 8}, 4.5f},
  };
  for (const auto& c : cases) {
    Street s;
    Enemy& e = s.enemy(kWeakShooter, 100);
    e.distance = c.drawn;
    e.distance0 = c.least;
    e.distance1 = c.most;
    const float got = StandApart::spaced(e, c.others);
    EXPECT_GE(got, c.least) << c.what;
    EXPECT_LE(got, std::min(StandApart::kFarthest, c.most + (c.most - c.least))) << c.what;
    EXPECT_NEAR(got, c.want, 0.01f) << c.what;
  }
}

// Two shooters of one kind sent in from the same spot stand apart once they attack: in
// a range six units deep one other leaves at least three clear.
TEST(StandApart, TwoShootersFromOneSpotStopApart) {
  for (int seed : {1, 2, 3, 4, 5, 6}) {
    Street s(seed);
    s.startBattle();
    s.quietSpawner();
    Enemy& a = s.enemy(kWeakShooter, 60);
    s.frames(1);
    Enemy& b = s.enemy(kWeakShooter, 60);
    s.frames(60 * 6);
    EXPECT_GE(std::fabs(a.distance - b.distance), 3.f) << seed;
    EXPECT_GE(std::fabs(a.object().worldPosition().x - b.object().worldPosition().x), 2.5f) << seed;
  }
}

}  // namespace
}  // namespace ct::test
