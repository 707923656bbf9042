// The shop, inventory and coin scenes and the street's free coins, where a script
// cannot look: the swipe's thresholds, the wide-screen scale, the slots the owned items
// are packed into, the switch to the street loaded behind a screen, and the claim.

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "flow/menu_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_manager.h"
#include "screens/catalogue.h"
#include "screens/shop_manager.h"
#include "street_world.h"

namespace ct {
namespace {

using test::Street;

// The street first, as every run starts, then the screen.
void open(Street& s, int scene, IVec2 screen = {1920, 1080}) {
  s.engine.input().setScreenSize(screen);
  s.engine.scenes().openNow(scene);
  s.frames(2);
}

Animator& animatorOf(Street& s, const char* name) { return *s.scene().findAny(name)->get<Animator>(); }

void swipe(Street& s, Vec2 from, Vec2 to) {
  s.engine.input().pointer(Input::kMouse, PointerPhase::Down, from);
  s.frames(1);
  s.engine.input().pointer(Input::kMouse, PointerPhase::Up, to);
  s.frames(1);
}

// The list shown moves; the other list, hidden, keeps its part.
TEST(ShopSwipe, OnlyAMovementWithinThirtyDegreesOfTheHorizontalChangesTheListPart) {
  struct Case {
    Vec2 move;
    bool changes;
    bool rightPart;
  } cases[] = {
      {{-400, 0}, true, true},     // to the left: the second part
      {{400, 0}, true, false},     // to the right: the first part
      {{-400, 200}, true, true},   // 26.6 degrees, down on the screen
      {{400, -200}, true, false},  // 26.6 degrees, up
      {{-400, 231}, false, false}, // 30.01 degrees: |Swipe.y| is 0.5 or more
      {{0, 0}, false, false},      // a tap where it went down
      {{-3, 0}, false, true},      // a tap that drifted: shorter than the slop
      {{0, -400}, false, false},   // straight up
  };
  for (const char* shown : {"guns", "add"})
    for (const Case& c : cases) {
      Street s;
      open(s, 1);
      ASSERT_TRUE(s.click(shown == std::string("guns") ? "choosegun" : "chooseadd"));
      for (const char* list : {"guns", "add"}) {
        // A start from the other part, so that every change shows.
        animatorOf(s, list).setBool("Rightgo", !c.rightPart);
        animatorOf(s, list).setBool("Leftgo", c.rightPart);
      }
      swipe(s, {960, 540}, Vec2{960, 540} + c.move);
      for (const char* list : {"guns", "add"}) {
        const bool right = c.changes && list == std::string(shown) ? c.rightPart : !c.rightPart;
        EXPECT_EQ(animatorOf(s, list).getBool("Rightgo"), right) << list << " after " << c.move.x << "," << c.move.y;
        EXPECT_EQ(animatorOf(s, list).getBool("Leftgo"), !right) << list << " after " << c.move.x << "," << c.move.y;
      }
    }
}

TEST(ShopSwipe, TheGunsListSlidesToItsSecondPartAndBack) {
  Street s;
  open(s, 1);
  ASSERT_TRUE(s.click("choosegun"));
  Object& strip = *s.scene().findAny("guns")->child("strip");
  swipe(s, {1500, 500}, {300, 560});
  s.frames(30);
  EXPECT_FLOAT_EQ(strip.transform.position.x, -1920);
  swipe(s, {300, 500}, {1500, 500});
  s.frames(30);
  EXPECT_FLOAT_EQ(strip.transform.position.x, 0);
}

TEST(ShopScale, AScreenAtLeastTwiceAsWideAsHighShowsTheGunsListSmaller) {
  struct Case {
    IVec2 screen;
    Vec3 scale;
  } cases[] = {
      {{2160, 1080}, {0.89f, 0.89f, 0}},  // exactly 2:1
      {{2520, 1080}, {0.89f, 0.89f, 0}},  // 21:9
      {{2159, 1080}, {1, 1, 1}},          // just under: the quotient is 1
      {{1920, 1080}, {1, 1, 1}},          // 16:9
  };
  for (const Case& c : cases) {
    Street s;
    open(s, 1, c.screen);
    EXPECT_EQ(s.scene().findAny("guns")->transform.scale, c.scale) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(s.scene().findAny("add")->transform.scale, (Vec3{1, 1, 1}));
  }
}

TEST(Screens, EveryAnimationFindsItsPartsAndEveryEventItsOperation) {
  for (int scene : {1, 2, 3}) {
    Street s;
    open(s, scene);
    if (scene != 3) {
      for (const char* list : {"choosegun", "chooseadd"}) {
        ASSERT_TRUE(s.click(list));
        swipe(s, {1500, 500}, {300, 500});
        s.frames(30);
        swipe(s, {300, 500}, {1500, 500});
        s.frames(30);
        ASSERT_TRUE(s.click("gochoose"));
      }
    }
    ASSERT_TRUE(s.click("goHome"));
    s.frames(60);
    EXPECT_EQ(s.engine.scenes().currentNumber(), 0);
    for (const std::string& line : s.engine.log().lines()) ADD_FAILURE() << "scene " << scene << ": " << line;
  }
}

// A tap on an item's button, sliding the list to its other part when the item lies there.
bool clickItem(Street& s, const catalogue::Item& item) {
  if (s.click(item.operation)) return true;
  swipe(s, {1500, 500}, {300, 500});
  s.frames(30);
  if (s.click(item.operation)) return true;
  swipe(s, {300, 500}, {1500, 500});
  s.frames(30);
  return s.click(item.operation);
}

// The inventory's selection markers, by selection slot: the names of its fields.
constexpr const char* kMarkerNames[] = {"enableicon", "plenableicon", "adrenableicon", "fakenableicon",
                                        "helmnentenableicon"};

// Every button of both screens is bound to its own item: the shop's buys that item
// (its marker, its keys, its price) and the inventory's selects it alone in its slot.
TEST(Catalogue, EveryItemsButtonBuysThatItemInTheShopAndSelectsItInTheInventory) {
  Street s;
  s.store.setInt("coinvalue", 1000000);
  open(s, 1);
  int coins = 1000000;
  for (const char* list : {"choosegun", "chooseadd"}) {
    const bool guns = list[6] == 'g';
    ASSERT_TRUE(s.click(list));
    const std::span<const catalogue::Item> items = guns ? std::span<const catalogue::Item>(catalogue::kGuns)
                                                        : std::span<const catalogue::Item>(catalogue::kAddons);
    for (std::size_t k = 0; k < items.size(); ++k) {
      const catalogue::Item& item = items[k];
      ASSERT_TRUE(clickItem(s, item)) << item.operation;
      coins -= item.price;
      EXPECT_EQ(s.key(item.key), 1) << item.operation;
      EXPECT_EQ(s.key(item.slotKey()), item.value) << item.operation;
      EXPECT_EQ(s.key("coinvalue"), coins) << item.operation;
      EXPECT_TRUE(s.shown(((guns ? "buyicon" : "addbuyicon") + std::to_string(k)).c_str())) << item.operation;
      if (item.kind == catalogue::Kind::Helmet) {
        EXPECT_EQ(s.key("PlayerHP"), catalogue::kHelmetHP[std::size_t(item.value)]) << item.operation;
      }
    }
    swipe(s, {300, 500}, {1500, 500});
    s.frames(30);
    ASSERT_TRUE(s.click("gochoose"));
  }

  open(s, 2);
  for (const char* list : {"choosegun", "chooseadd"}) {
    const bool guns = list[6] == 'g';
    ASSERT_TRUE(s.click(list));
    std::vector<catalogue::Item> items(guns ? catalogue::kGuns.begin() : catalogue::kAddons.begin(),
                                       guns ? catalogue::kGuns.end() : catalogue::kAddons.end());
    if (guns) items.push_back(catalogue::kStartingGun);
    for (const catalogue::Item& item : items) {
      ASSERT_TRUE(clickItem(s, item)) << item.operation;
      EXPECT_EQ(s.key(item.slotKey()), item.value) << item.operation;
      const catalogue::Slot& slot = catalogue::kSlots[item.slot];
      for (int v = slot.first; v < slot.first + slot.count; ++v)
        EXPECT_EQ(s.shown((kMarkerNames[item.slot] + std::to_string(v - slot.first)).c_str()), v == item.value)
            << item.operation << " marker " << v;
    }
    swipe(s, {300, 500}, {1500, 500});
    s.frames(30);
    ASSERT_TRUE(s.click("gochoose"));
  }
}

// A saved selection shows its marker; a value out of its slot's range shows none.
TEST(InventorySlots, ASavedSelectionShowsItsMarkerAndAValueOutOfRangeNone) {
  struct Case {
    catalogue::SlotId slot;
    int value;
    int marker;  // -1: none
  } cases[] = {
      {catalogue::kGunSlot, 13, 13},    {catalogue::kGunSlot, 14, -1},    {catalogue::kGunSlot, -1, -1},
      {catalogue::kPainkillerSlot, 2, 1}, {catalogue::kPainkillerSlot, 3, -1}, {catalogue::kAdrenalineSlot, 1, 0},
      {catalogue::kFirstAidSlot, -1, -1}, {catalogue::kHelmetSlot, 5, 4},     {catalogue::kHelmetSlot, 6, -1},
      {catalogue::kHelmetSlot, 0, -1},
  };
  for (const Case& c : cases) {
    Street s;
    const catalogue::Slot& slot = catalogue::kSlots[c.slot];
    s.store.setInt(slot.key, c.value);
    open(s, 2);
    // Every marker of every slot: only this one, and the starting gun's when the gun
    // was left unsaved.
    for (std::size_t other = 0; other < catalogue::kSlots.size(); ++other)
      for (int m = 0; m < catalogue::kSlots[other].count; ++m) {
        const bool expected = other == c.slot ? m == c.marker : other == catalogue::kGunSlot && m == 0;
        EXPECT_EQ(s.scene().findAny(kMarkerNames[other] + std::to_string(m))->activeSelf(), expected)
            << slot.key.name() << " = " << c.value << ", " << kMarkerNames[other] << m;
      }
  }
}

Vec3 at(Street& s, const std::string& name) { return s.scene().findAny(name)->worldPosition(); }

TEST(InventorySlots, OwnedItemsTakeTheSlotsInListOrderWithNoGaps) {
  Street s;
  s.store.setInt("p9g", 1);   // guns-list position 1
  s.store.setInt("mini", 1);  // position 12
  s.store.setInt("h2", 1);    // add-ons position 8
  open(s, 2);
  EXPECT_EQ(at(s, "gunsinventory1"), at(s, "inventorypos0"));
  EXPECT_EQ(at(s, "gunsinventory12"), at(s, "inventorypos1"));
  EXPECT_EQ(at(s, "addiventory8"), at(s, "addinventorypos0"));
  // The starting gun keeps its own place before the slots.
  EXPECT_NE(at(s, "item_p9"), at(s, "inventorypos0"));
  ASSERT_TRUE(s.click("choosegun"));
  for (int i = 0; i < 13; ++i)
    EXPECT_EQ(s.shown(("gunsinventory" + std::to_string(i)).c_str()), i == 1 || i == 12) << i;
}

TEST(InventorySlots, ANewPlayerSeesOnlyTheStartingGunWithItsMarker) {
  Street s;
  open(s, 2);
  ASSERT_TRUE(s.click("choosegun"));
  EXPECT_TRUE(s.shown("item_p9"));
  EXPECT_TRUE(s.shown("enableicon0"));
  ASSERT_TRUE(s.click("gochoose"));
  ASSERT_TRUE(s.click("chooseadd"));
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(s.shown(("addiventory" + std::to_string(i)).c_str())) << i;
}

// Waits, frame by frame, until the street scene behind the screen has been built.
bool streetLoadedBehind(Street& s, ShopManager& shop) {
  for (int i = 0; i < 500 && !shop.homescene->isDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    s.frames(1);
  }
  return shop.homescene->isDone();
}

TEST(ScreenFlow, HomeFromTheShopSwitchesToTheStreetLoadedBehindIt) {
  Street s;
  open(s, 1);
  ShopManager& shop = *s.scene().findAny("ShopManager")->get<ShopManager>();
  ASSERT_TRUE(streetLoadedBehind(s, shop));
  s.frames(60);
  EXPECT_EQ(s.engine.scenes().currentNumber(), 1);  // held until released
  ASSERT_TRUE(s.click("goHome"));
  // Well before the cover has closed (0.4 s).
  EXPECT_EQ(s.engine.scenes().currentNumber(), 0);
  s.frames(2);
  EXPECT_TRUE(s.shown("StartMenu"));
}

TEST(ScreenFlow, AnyOtherDestinationWaitsForTheCoverAndDropsTheStreetLoad) {
  Street s;
  open(s, 1);
  ShopManager& shop = *s.scene().findAny("ShopManager")->get<ShopManager>();
  ASSERT_TRUE(streetLoadedBehind(s, shop));
  ASSERT_TRUE(s.click("Inventary"));
  s.frames(20);
  EXPECT_EQ(s.engine.scenes().currentNumber(), 1);
  s.frames(10);
  EXPECT_EQ(s.engine.scenes().currentNumber(), 2);
  s.frames(120);
  EXPECT_EQ(s.engine.scenes().currentNumber(), 2);
}

// The street at game over, with its video watched through.
void watchedAtGameOver(Street& s) {
  s.store.setInt("helmet", 1);
  s.store.setInt("PlayerHP", 0);
  ASSERT_TRUE(s.click("TapToStart"));
  for (int i = 0; i < 200 && !s.shown("ShowRewardedAd"); ++i) s.frames(1);
  s.frames(30);
  ASSERT_TRUE(s.click("ShowRewardedAd"));
  for (int i = 0; i < 400 && !s.shown("rewardingbutton"); ++i) s.frames(1);
  ASSERT_TRUE(s.shown("rewardingbutton"));
}

TEST(FreeCoins, TheRewardIsLoggedAndASecondClaimInOneBattleAddsNothing) {
  Street s;
  s.frames(1);
  watchedAtGameOver(s);
  // The one line of the game's log; no animation of the game-over menu missed its part.
  EXPECT_EQ(s.engine.log().lines(), std::vector<std::string>{"Rewarded video reward received: 10 coins"});
  ASSERT_TRUE(s.click("rewardingbutton"));
  EXPECT_EQ(s.key("coinvalue"), 300);
  // A second reward notice in the same battle shows the button again; it pays nothing.
  s.scene().findAny("/GameManager")->get<MenuManager>()->Rewarding();
  s.frames(1);
  ASSERT_TRUE(s.click("rewardingbutton"));
  EXPECT_EQ(s.key("coinvalue"), 300);
  EXPECT_EQ(s.key("rew"), 300);
  EXPECT_FALSE(s.shown("rewardingbutton"));
}

}  // namespace
}  // namespace ct
