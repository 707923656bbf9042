// The sounds of hits in the street, played into a recording output: a hit given and a
// kill heard from the enemy's side of the screen, a hit taken and a blow landing, each
// once for its hit, beside the rules' own sounds; the enemies' own sounds placed too.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/shot.h"
#include "street_world.h"

namespace ct::test {
namespace {

constexpr int kWeakShooter = 2;  // hooligan_pistol: 20 health, two pistol hits
constexpr int kBatter = 0;       // hooligan_bat: strikes

struct Heard {
  int count = 0;
  float pan = 0;  // of the last
};

// The plays of `clip` from the `from`th play of the output on.
Heard heard(const NullAudioOutput& out, std::string_view clip, std::size_t from = 0) {
  Heard h;
  for (std::size_t i = from; i < out.plays().size(); ++i)
    if (out.plays()[i].clip == clip) ++h.count, h.pan = out.plays()[i].pan;
  return h;
}

class Impacts : public ::testing::Test {
 protected:
  void SetUp() override {
    s.engine.audio().setOutput(&out);
    s.startBattle();
    s.quietSpawner();
  }
  void TearDown() override { s.engine.audio().setOutput(nullptr); }
  float manX() { return s.find("/Men/Menanim").worldPosition().x; }
  // A copy of `t` that stands where it is put and attacks from there.
  Enemy& standing(int t, float x) {
    Enemy& e = s.enemy(t, x);
    e.speed = 0;
    e.distance0 = e.distance1 = 200;
    s.frames(2);
    return e;
  }
  // One of the player's real bullets, on the enemy.
  void bulletOn(const Enemy& e) {
    s.scene().instantiate(*s.guns().gunman[0]->get<Shot>()->Bullet, e.enemy->worldPosition() + Vec3{0, 6, 0});
  }
  Street s;
  NullAudioOutput out;
};

// Two pistol hits fell the weak shooter: a hit each and a tick with the second, from
// its side of the screen, on either side; its cry from there too.
TEST_F(Impacts, AHitGivenAndAKillAreHeardFromTheEnemysSide) {
  for (float side : {1.f, -1.f}) {
    Enemy& e = standing(kWeakShooter, manX() + side * 30);
    for (int i = 0; i < 2; ++i) {
      const std::size_t from = out.plays().size();
      e.damage = false;
      bulletOn(e);
      s.frames(3);
      const Heard hit = heard(out, "impact.hit", from);
      EXPECT_EQ(hit.count, 1) << side << " " << i;
      EXPECT_GT(hit.pan * side, 0.1f) << side;
      EXPECT_EQ(heard(out, "impact.kill", from).count, i == 1 ? 1 : 0) << side;
      s.frames(30);
    }
    EXPECT_TRUE(e.dead);
    int cries = 0;
    for (const NullAudioOutput::Play& p : out.plays())
      if (p.clip.rfind("deadsound.", 0) == 0) {
        ++cries;
        EXPECT_GT(p.pan * side, 0.1f) << p.clip;
      }
    EXPECT_EQ(cries, 1);
    s.frames(200);  // the body is gone
    out = NullAudioOutput();
  }
}

// A blow: a swoosh and a thud from between the striker's place on the screen and the
// middle, no grunt of a bullet. An enemy's bullet on the man: the grunt of his voice, in the middle. Once each.
TEST_F(Impacts, ABlowAndAHitTakenAreHeardOnceEach) {
  Enemy& striker = standing(kBatter, manX() + 3);
  s.frames(60);  // one blow
  EXPECT_LT(s.person().PlayerHP, 100);
  const Heard blow = heard(out, "impact.blow");
  EXPECT_EQ(blow.count, 1);
  const bool leftOfMiddle = striker.enemy->worldPosition().x < s.find("Main Camera").worldPosition().x;
  EXPECT_EQ(blow.pan < 0, leftOfMiddle);
  EXPECT_LT(std::fabs(blow.pan), 0.5f);
  EXPECT_EQ(heard(out, "impact.taken.man").count, 0);
  striker.enemyHP = 0;

  Enemy& shooter = standing(kWeakShooter, manX() + 60);
  const float hp = s.person().PlayerHP;
  const std::size_t from = out.plays().size();
  s.scene().instantiate(*shooter.Bulletpref, s.find("/Men/Menanim").worldPosition() + Vec3{0, 6, 0});
  s.frames(3);
  EXPECT_LT(s.person().PlayerHP, hp);
  const Heard taken = heard(out, "impact.taken.man", from);
  EXPECT_EQ(taken.count, 1);
  EXPECT_EQ(taken.pan, 0.f);
  EXPECT_EQ(heard(out, "impact.taken.woman").count, 0);
}

}  // namespace
}  // namespace ct::test
