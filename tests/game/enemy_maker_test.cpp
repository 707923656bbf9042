// The spawner on the street: the bands' intervals, their strict comparison, which of
// its nine templates come from which spawn point, and which side of the street the
// main spawn point stands on.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "enemies/spawn_side.h"
#include "scenes/street_tuning.h"
#include "street_world.h"

namespace ct::test {
namespace {

// 1/16 s is exact in binary, so the timer reaches an interval exactly.
constexpr float kStep = 1.f / 16;

int spawned(Street& s) { return s.scene().countTag("Enemy"); }

TEST(EnemyMaker, EachBandWaitsItsIntervalStrictly) {
  struct Case {
    int score;
    int frames;  // frames of kStep until the interval is reached exactly; 0: never
  };
  for (const Case& c : {Case{0, 24}, Case{1500, 24}, Case{1501, 32}, Case{3500, 32},
                        Case{3501, 24}, Case{10000, 24}, Case{10001, 24}, Case{25000, 24},
                        Case{25001, 16}, Case{-1, 0}}) {
    Street s;
    s.startBattle();
    s.maker().timer = 0;
    s.setKey("score", c.score);
    if (c.frames == 0) {
      s.frames(200, kStep);
      EXPECT_EQ(spawned(s), 0);
      continue;
    }
    s.frames(c.frames, kStep);
    EXPECT_EQ(spawned(s), 0) << c.score;  // exactly the interval is not more than it
    s.frames(1, kStep);
    EXPECT_EQ(spawned(s), 1) << c.score;
    EXPECT_EQ(s.maker().timer, 0);
    s.menu().GamePause();
    s.frames(200, kStep);
    EXPECT_EQ(spawned(s), 1) << c.score;  // no game time, no enemies
  }
}

// Over many spawns, the share that came in beyond the view's left edge.
double fromTheLeft(Street& s, int score) {
  s.startBattle();
  s.setKey("score", score);
  int total = 0, left = 0;
  while (total < 1000) {
    s.frames(1, 0.1f);
    if (s.maker().timer != 0) continue;  // nothing came this frame
    for (Object* o : s.scene().roots()) {
      if (!o->hasTag("Enemy") || o->markedForDestruction()) continue;
      ++total;
      left += o->worldPosition().x < 0;
      s.scene().destroy(*o);
    }
  }
  return double(left) / total;
}

// Counts over many spawns which template came at which point (by its x), with the main
// point kept on the right.
TEST(EnemyMaker, BandsChooseTemplatesAndSpawnPoints) {
  struct Case {
    int score;
    std::array<bool, 9> mainPoint;  // templates that may come at EnemyPos
    std::array<bool, 9> secondPoint;
    double secondShare;  // of all spawns, at EnemyPos2
  };
  const std::array<bool, 9> none{};
  const Case cases[] = {
      {0, {1, 1, 1, 0, 0, 0, 0, 0, 0}, none, 0},
      {2000, {1, 1, 1, 1, 0, 0, 0, 0, 0}, none, 0},
      {5000, {1, 1, 1, 1, 1, 1, 0, 0, 0}, none, 0},
      {20000, {0, 1, 1, 1, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 0, 0}, 0.2},
      {30000, {0, 0, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 0, 0}, 0.2},
  };
  for (const Case& c : cases) {
    Street s(99);
    s.on<SpawnSide>("/GameManager").leftShare = 0;
    s.startBattle();
    s.setKey("score", c.score);
    std::map<std::pair<std::string, bool>, int> seen;
    int total = 0, atSecond = 0, template2 = 0;
    while (total < 1000) {
      s.frames(1, 0.1f);
      if (s.maker().timer != 0) continue;  // nothing came this frame
      for (Object* o : s.scene().roots()) {
        if (!o->hasTag("Enemy") || o->markedForDestruction()) continue;
        const bool second = o->worldPosition().x < 0;
        ++seen[{o->name(), second}];
        ++total;
        atSecond += second;
        template2 += o->name() == street::kEnemies[2].look;
        s.scene().destroy(*o);
      }
    }
    for (int t = 0; t < 9; ++t) {
      const std::string name(street::kEnemies[std::size_t(t)].look);
      EXPECT_EQ(seen.count({name, false}) == 1, c.mainPoint[std::size_t(t)]) << c.score << " " << name;
      EXPECT_EQ(seen.count({name, true}) == 1, c.secondPoint[std::size_t(t)]) << c.score << " " << name;
    }
    EXPECT_NEAR(double(atSecond) / total, c.secondShare, 0.04) << c.score;
    if (c.score == 0) {
      EXPECT_NEAR(double(template2) / total, 0.2, 0.04);  // k = 1, one in five
    }
  }
}

// Until the second spawn point joins in, the main one sends its share from the left, so
// both ends of the street meet enemies; from then on the second point alone brings them.
TEST(EnemyMaker, EnemiesComeFromBothSidesFromTheStart) {
  struct Case {
    int score;
    double left;
  };
  for (const Case& c : {Case{0, street::kFromLeftShare}, Case{5000, street::kFromLeftShare},
                        Case{10000, street::kFromLeftShare}, Case{10001, 0.2}, Case{30000, 0.2}}) {
    Street s(99);
    EXPECT_NEAR(fromTheLeft(s, c.score), c.left, 0.04) << c.score;
  }
}

}  // namespace
}  // namespace ct::test
