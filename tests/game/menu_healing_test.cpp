// The healing items of a battle: the panel, the heals and the painkiller's hold.

#include <gtest/gtest.h>

#include <string>

#include "street_world.h"

namespace ct::test {
namespace {

TEST(Healing, PanelShowsTheEquippedVariantsOnly) {
  struct Case {
    int apk, adn, f;
    bool panel;
    std::string shown;  // the buttons shown, by name
  };
  for (const Case& c : {Case{2, 0, 0, true, "mpk2"}, Case{0, 0, 0, false, ""},
                        Case{1, 2, 1, true, "mpk1 madr2 mfak1"},
                        Case{7, -1, 0, false, ""}}) {  // out of range reads as none
    Street s;
    s.setKey("apk", c.apk);
    s.setKey("adn", c.adn);
    s.setKey("f", c.f);
    s.frames(1);
    EXPECT_EQ(s.find("/Canvas/ControlButton/add").activeSelf(), c.panel) << c.apk << c.adn << c.f;
    std::string shown;
    for (const char* kind : {"mpk", "madr", "mfak"})
      for (int i = 0; i < 3; ++i) {
        const std::string name = kind + std::to_string(i);
        if (s.find("/Canvas/ControlButton/add/" + name).activeSelf()) shown += (shown.empty() ? "" : " ") + name;
      }
    EXPECT_EQ(shown, c.shown);
  }
}

// Health rises by the amount, never above the maximum; the item is spent at once.
TEST(Healing, HealsAddTheirAmountUpToTheMaximum) {
  using Op = void (MenuManager::*)();
  struct Case {
    Op use;
    const char* slot;
    int variant;
    const char* owned;
    int helmet, maxHP;
    float before, after;
  };
  const Case cases[] = {
      {&MenuManager::adr, "adn", 1, "adr", 0, 100, 50, 65},
      {&MenuManager::adr, "adn", 1, "adr", 0, 100, 90, 100},
      {&MenuManager::adr, "adn", 1, "adr", 0, 100, 100, 100},
      {&MenuManager::adrx2, "adn", 2, "adr2", 0, 100, 70, 100},
      {&MenuManager::adrx2, "adn", 2, "adr2", 0, 100, 40, 70},
      {&MenuManager::fak, "f", 1, "fak", 0, 100, 50, 100},
      {&MenuManager::fak, "f", 1, "fak", 0, 100, 20, 70},
      {&MenuManager::fak, "f", 1, "fak", 0, 100, 60, 100},
      {&MenuManager::fakbig, "f", 2, "fakb", 5, 175, 10, 110},
      {&MenuManager::fakbig, "f", 2, "fakb", 5, 175, 80, 175},
  };
  for (const Case& c : cases) {
    Street s;
    s.setKey(c.slot, c.variant);
    s.setKey(c.owned, 1);
    s.setKey("helmet", c.helmet);
    s.setKey("PlayerHP", c.maxHP);
    s.startBattle();
    const std::string button = std::string(c.slot[0] == 'a' ? "madr" : "mfak") + std::to_string(c.variant);
    ASSERT_TRUE(s.shown("/Canvas/ControlButton/add/" + button));
    s.person().PlayerHP = c.before;
    (s.menu().*c.use)();
    EXPECT_FLOAT_EQ(s.person().PlayerHP, c.after) << c.owned << " at " << c.before;
    EXPECT_EQ(s.key(c.slot), 0);
    EXPECT_EQ(s.key(c.owned), 0);
    EXPECT_FALSE(s.shown("/Canvas/ControlButton/add/" + button));
  }
}

// A painkiller of 15 holds health for (15 - 0.1) / 2 = 7.45 s of game time: its
// countdown falls twice per frame. The countdown runs before the death check, so a
// blow that takes health below zero during it never starts the death.
TEST(Healing, PainkillerHoldsHealthFor745Seconds) {
  Street s;
  s.setKey("apk", 1);
  s.setKey("pk", 1);
  s.startBattle();
  s.quietSpawner();  // no enemy ends the battle before the test does
  s.person().PlayerHP = 30;
  s.menu().pk();
  EXPECT_EQ(s.key("apk"), 0);
  EXPECT_EQ(s.key("pk"), 0);
  EXPECT_FALSE(s.shown("/Canvas/ControlButton/add/mpk1"));
  s.frames(1);
  EXPECT_TRUE(s.shown("/Canvas/ControlButton/Painkill"));
  EXPECT_NEAR(s.find("/Canvas/ControlButton/Painkill/Pkline").transform.scale.x, 0.5f, 0.002f);

  const float dt = 1.f / 64;  // exact in binary: 7.45 s is 476.8 frames
  for (int frame = 0; frame < 470; ++frame) {
    s.manDamage().hulig();  // 40 a frame: far below zero each time
    s.frames(1, dt);
    ASSERT_EQ(s.person().PlayerHP, 30) << frame;
  }
  EXPECT_FALSE(s.shown("/Canvas/GameOvermenu"));
  s.frames(10, dt);
  EXPECT_FALSE(s.menu().painkiller);
  EXPECT_FALSE(s.shown("/Canvas/ControlButton/Painkill"));
  s.manDamage().polic();
  s.frames(1, dt);
  EXPECT_EQ(s.person().PlayerHP, 0);  // hits count again; at 0 the death begins
  EXPECT_TRUE(s.shown("/Canvas/GameOvermenu"));
}

TEST(Healing, PausingFreezesThePainkiller) {
  Street s;
  s.setKey("apk", 2);
  s.setKey("pk2", 1);
  s.startBattle();
  s.menu().pkx2();
  s.frames(10);
  const float left = s.menu().timer;
  s.menu().GamePause();
  s.person().PlayerHP = 1;
  s.frames(600);
  EXPECT_EQ(s.menu().timer, left);
  EXPECT_TRUE(s.menu().painkiller);
  EXPECT_EQ(s.person().PlayerHP, 100);  // still put back while paused
}

}  // namespace
}  // namespace ct::test
