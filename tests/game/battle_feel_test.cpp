// What a battle's blows look like: the street shakes at a kill and at a heavy blow when
// the player wants it, a hit figure flashes, a kill's score rises from the enemy, the
// guns throw their cases, and the weapons' buttons tell an empty magazine and a
// reload's progress. Drawn street: the bare one has no pictures to flash.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/render/render.h"
#include "player/guns.h"
#include "player/reload_gauge.h"
#include "player/screen_shake.h"
#include "player/shot.h"
#include "player/spent_cases.h"
#include "scenes/settings.h"
#include "street_world.h"

namespace ct::test {
namespace {

constexpr int kWeakShooter = 2;  // hooligan_pistol, 80 score

struct Drawn : Street {
  Drawn() : Street(7, ":memory:", street::Art::Drawn) {}
  float shake() { return camera().shake.length(); }
  Camera& camera() { return *find("/Main Camera").get<Camera>(); }
  // Shoots the starting pistol once, as its animation would.
  void fire() { guns().gunman[0]->get<Shot>()->shot(); }
  // An enemy in front of the character, one shot from falling.
  Enemy& target() {
    Enemy& e = enemy(kWeakShooter, 20);
    e.speed = 0;
    e.enemyHP = 1;
    frames(2);
    return e;
  }
};

void tints(const Object& o, std::function<void(const Color&)> each) {
  if (const SpriteRenderer* s = o.get<SpriteRenderer>()) each(s->tint);
  for (const Object* c : o.children()) tints(*c, each);
}
bool tinted(const Object& o) {
  bool any = false;
  tints(o, [&](const Color& c) { any = any || !(c == Color{}); });
  return any;
}

TEST(BattleFeel, TheStreetShakesAtAKillAndAHeavyBlowWhenThePlayerWantsIt) {
  const struct {
    const char* what;
    int setting;
    std::function<void(Drawn&)> blow;
    float share;  // of the view's height at the most; 0: no shake
  } cases[] = {
      {"a kill", 1, [](Drawn& s) { s.target(); s.fire(); }, ScreenShake::kKillShare},
      {"a kill, shaking off", 0, [](Drawn& s) { s.target(); s.fire(); }, 0},
      {"a striker's blow", 1, [](Drawn& s) { s.manDamage().polic(); }, ScreenShake::kBlowShare},
      {"a striker's blow, shaking off", 0, [](Drawn& s) { s.manDamage().polic(); }, 0},
      {"a light bullet", 1, [](Drawn& s) { s.person().PlayerHP -= 5; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Drawn s;
    s.setKey(settings::screenShake.name(), c.setting);
    s.startBattle();
    s.quietSpawner();
    s.frames(2);
    c.blow(s);
    float most = 0;
    for (int i = 0; i < 40; ++i) {
      s.frames(1);
      most = std::max(most, s.shake());
    }
    const float reach = c.share * s.camera().height;
    EXPECT_LE(most, reach * 1.42f + 1e-4f);  // each axis at most `reach`
    if (c.share > 0) EXPECT_GT(most, reach * 0.3f);
    EXPECT_EQ(s.shake(), 0) << "the shake dies away";
  }
}

TEST(BattleFeel, AHitFigureFlashesAndAKillShowsItsScoreRising) {
  Drawn s;
  s.startBattle();
  s.quietSpawner();
  s.frames(2);
  Object& man = s.find("/Men/Menanim");
  Object& head = *man.child("rig/hips/torso/head");
  s.manDamage().polic();
  s.frames(1);
  EXPECT_TRUE(tinted(man));
  EXPECT_GT(head.transform.euler.z, 0) << "the head snaps back";
  s.frames(30);
  EXPECT_FALSE(tinted(man));
  EXPECT_EQ(head.transform.euler.z, 0);

  Enemy& e = s.target();
  s.fire();
  bool flashed = false, rising = false;
  float firstY = 0, lastY = 0;
  for (int i = 0; i < 30; ++i) {
    s.frames(1);
    flashed = flashed || tinted(e.object());
    for (int k = 0; k < 6; ++k) {
      Object& label = s.find("/Canvas/ControlButton/KillScores/kill" + std::to_string(k));
      if (!label.activeInHierarchy()) continue;
      EXPECT_EQ(label.get<Label>()->text(), "+80");
      if (!rising) firstY = label.transform.position.y;
      lastY = label.transform.position.y;
      rising = true;
    }
  }
  ASSERT_TRUE(e.dead);
  EXPECT_TRUE(flashed);
  EXPECT_TRUE(rising);
  EXPECT_GT(lastY, firstY);
}

TEST(BattleFeel, EveryShotThrowsACaseToThePavementButTheRevolversKeepTheirs) {
  for (const auto& [gun, cases] : {std::pair{0, 3}, std::pair{8, 0}}) {
    SCOPED_TRACE(gun);
    Drawn s;
    s.setKey("gun", gun);
    s.startBattle();
    s.quietSpawner();
    s.frames(2);
    for (int i = 0; i < 3; ++i) {
      s.guns().gunman[std::size_t(gun)]->get<Shot>()->shot();
      s.frames(1);
    }
    auto shells = [&] {
      std::vector<Object*> out;
      for (Object* o : s.scene().roots())
        if (o->name() == "Shell" && !o->markedForDestruction()) out.push_back(o);
      return out;
    };
    EXPECT_EQ(int(shells().size()), cases);
    s.frames(90);
    for (Object* o : shells()) EXPECT_FLOAT_EQ(o->transform.position.y, street::kGroundY) << "on the pavement";
    s.frames(int(SpentCases::kLieSeconds * 60) + 10);
    EXPECT_TRUE(shells().empty()) << "gone after a while";
  }
}

TEST(BattleFeel, TheButtonsTellAnEmptyMagazineAndHowFarAReloadHasCome) {
  Drawn s;
  s.startBattle();
  s.quietSpawner();
  s.frames(2);
  Guns& guns = s.guns();
  const Color normal = s.find("/Canvas/ControlButton/Bullets").get<Label>()->color;
  guns.b = 0;
  ASSERT_TRUE(s.press("OnPointerDownShot", 2));
  s.frames(2);
  EXPECT_EQ(s.find("/Canvas/ControlButton/Bullets").get<Label>()->color, ReloadGauge::kEmpty);
  const Object& glow = s.find("/Canvas/ControlButton/ReloadGlow/ring");
  EXPECT_TRUE(s.shown("ReloadAsk"));
  EXPECT_TRUE(glow.activeInHierarchy());
  s.release(2);
  s.frames(int(ReloadGauge::kAskSeconds * 60) + 2);
  EXPECT_FALSE(s.shown("ReloadAsk")) << "once fire is let go";
  ASSERT_TRUE(s.click("OnPointerDownReload"));
  EXPECT_TRUE(s.shown("ReloadGauge"));
  EXPECT_FALSE(glow.activeInHierarchy());
  EXPECT_EQ(s.find("/Canvas/ControlButton/Bullets").get<Label>()->color, normal);
  const Object& fill = s.find("/Canvas/ControlButton/ReloadGauge/track/fill");
  float was = fill.transform.scale.x;
  EXPECT_LT(was, 0.1f);
  for (s.frames(10); !s.shown("ShotButton"); s.frames(10)) {
    EXPECT_GE(fill.transform.scale.x, was);
    EXPECT_LE(fill.transform.scale.x, 1.f);
    was = fill.transform.scale.x;
  }
  EXPECT_GT(was, 0.8f);
  EXPECT_FALSE(s.shown("ReloadGauge"));
}

}  // namespace
}  // namespace ct::test
