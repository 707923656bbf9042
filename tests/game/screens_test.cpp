// The shop, inventory and coin scenes and the street's free coins, where a script
// cannot look: the swipe's thresholds, the wide-screen scale, the slots the owned items
// are packed into, the switch to the street loaded behind a screen, and the claim.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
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

// The list's back button keeps its place and size in the top bar's row beside HOME on
// the screens that show the guns list smaller.
TEST(ShopScale, TheBackButtonStaysInLineWithHomeOnEveryShape) {
  for (IVec2 screen : {IVec2{1920, 1080}, IVec2{2160, 1080}, IVec2{2520, 1080}}) {
    Street s;
    open(s, 1, screen);
    ASSERT_TRUE(s.click("choosegun"));
    Canvas& c = s.scene().canvas();
    const ScreenRect home = c.rectOf(*s.scene().findAny("goHome"));
    const ScreenRect back = c.rectOf(*s.scene().findAny("gochoose"));
    EXPECT_FLOAT_EQ(back.y, home.y) << screen.x;
    EXPECT_FLOAT_EQ(back.h, home.h) << screen.x;
    EXPECT_FLOAT_EQ(back.w, home.w) << screen.x;
  }
}

Object& stripOf(Street& s, const char* list) { return *s.scene().findAny(list)->child("strip"); }

// A finger on a card's button: a tap that drifts a little buys and leaves the page; a
// movement farther than the slop, even one that ends on the button, is a swipe and buys
// nothing.
TEST(ShopTouch, ADriftingTapBuysAndASwipeFromTheButtonOnlyTurnsThePage) {
  struct Case {
    float drift;  // screen pixels to the left
    bool buys;
    bool turns;
  } cases[] = {{0, true, false}, {3, true, false}, {100, false, true}, {600, false, true}};
  for (const Case& c : cases) {
    Street s;
    s.setKey("coinvalue", 5000);
    open(s, 1);
    ASSERT_TRUE(s.click("choosegun"));
    s.frames(30);
    Canvas& canvas = s.scene().canvas();
    const ScreenRect r = canvas.rectOf(*s.scene().findAny("gp9b"));
    const Vec2 at{r.x + r.w * 0.8f, r.y + r.h / 2};
    swipe(s, at, at - Vec2{c.drift, 0});
    s.frames(30);
    EXPECT_EQ(s.key("p9b"), c.buys ? 1 : 0) << c.drift;
    EXPECT_EQ(animatorOf(s, "guns").getBool("Rightgo"), c.turns) << c.drift;
  }
}

// A list left on its second page opens there again, still: its cards do not slide.
TEST(ShopTouch, AListShownAgainOpensStillWhereItWasLeft) {
  Street s;
  open(s, 1);
  ASSERT_TRUE(s.click("choosegun"));
  swipe(s, {1500, 500}, {300, 500});
  s.frames(30);
  ASSERT_TRUE(s.click("gochoose"));
  ASSERT_TRUE(s.click("chooseadd"));
  EXPECT_FLOAT_EQ(stripOf(s, "add").transform.position.x, 0);  // the other list kept its page
  ASSERT_TRUE(s.click("gochoose"));
  ASSERT_TRUE(s.click("choosegun"));
  for (int frame = 0; frame < 12; ++frame) {
    EXPECT_FLOAT_EQ(stripOf(s, "guns").transform.position.x, -1920) << frame;
    s.frames(1);
  }
}

// The texts the shop shows, in the order of its tree.
std::vector<std::string> shownTexts(Object& o) {
  std::vector<std::string> out;
  if (!o.activeInHierarchy()) return out;
  if (const Label* l = o.get<Label>()) out.push_back(l->text());
  for (Object* c : o.children())
    for (std::string& t : shownTexts(*c)) out.push_back(std::move(t));
  return out;
}

// An owned card says so over its button, whose press still does nothing; a purchase
// refused for too few coins is answered on the screen for a while, not by a sound only:
// the wallet turns red, and no words are shown.
TEST(ShopLabels, OwnedItemsReadOwnedAndARefusalShowsOnTheScreen) {
  Street s;
  s.setKey("coinvalue", 3500);
  open(s, 1);
  ASSERT_TRUE(s.click("choosegun"));
  ASSERT_TRUE(s.click("gp9b"));
  Canvas& canvas = s.scene().canvas();
  Object& plate = *s.scene().findAny("buyicon0")->child("plate");
  EXPECT_TRUE(plate.activeInHierarchy());
  EXPECT_EQ(plate.child("caption")->get<Label>()->text(), "OWNED");
  const ScreenRect over = canvas.rectOf(plate), button = canvas.rectOf(*s.scene().findAny("gp9b"));
  EXPECT_TRUE(button.within(over));
  ASSERT_TRUE(s.click("gp9b"));
  EXPECT_EQ(s.key("coinvalue"), 500);

  const Color gold = s.scene().findAny("coin")->get<Label>()->color;
  const std::vector<std::string> before = shownTexts(s.find("/Canvas"));
  ASSERT_TRUE(s.click("gp9g"));
  EXPECT_EQ(s.key("p9g"), 0);
  EXPECT_EQ(shownTexts(s.find("/Canvas")), before) << "no words for a refusal";
  EXPECT_NE(s.scene().findAny("coin")->get<Label>()->color, gold);
  s.frames(120);
  EXPECT_EQ(s.scene().findAny("coin")->get<Label>()->color, gold);
}

// The inventory's lists: page dots only for a list of two pages, an empty add-ons list
// says where to get some, and the first page of the guns points to the gun in hand
// when it is on the second.
TEST(InventoryPages, DotsForTwoPagesAWordForNoneAndAHintForTheGunOnPageTwo) {
  struct Case {
    int guns;    // the first guns of the list owned
    int addons;  // the first add-ons owned
    int inHand;  // guns-list position of the gun in hand, -1 the starting gun
    bool gunDots, addDots, empty, hint;
  } cases[] = {
      {0, 0, -1, false, false, true, false},  // a new player
      {7, 6, 6, false, false, false, false},  // one page each, full
      {8, 7, 6, true, true, false, false},    // a card on each second page, the gun on the first
      {13, 11, 7, true, true, false, true},   // the eighth gun owned: the ninth card
      {13, 11, 12, true, true, false, true},
  };
  for (const Case& c : cases) {
    Street s;
    for (int i = 0; i < c.guns; ++i) s.setKey(catalogue::kGuns[std::size_t(i)].key, 1);
    for (int i = 0; i < c.addons; ++i) s.setKey(catalogue::kAddons[std::size_t(i)].key, 1);
    s.setKey("gun", c.inHand < 0 ? 0 : catalogue::kGuns[std::size_t(c.inHand)].value);
    open(s, 2);
    ASSERT_TRUE(s.click("choosegun"));
    EXPECT_EQ(s.shown("/Canvas/guns/dot0") && s.shown("/Canvas/guns/dot1"), c.gunDots) << c.guns;
    EXPECT_EQ(s.shown("/Canvas/guns/dot0") || s.shown("/Canvas/guns/dot1"), c.gunDots) << c.guns;
    EXPECT_EQ(s.shown("pagehint"), c.hint) << c.guns << " " << c.inHand;
    ASSERT_TRUE(s.click("gochoose"));
    ASSERT_TRUE(s.click("chooseadd"));
    EXPECT_EQ(s.shown("/Canvas/add/dot0") || s.shown("/Canvas/add/dot1"), c.addDots) << c.addons;
    EXPECT_EQ(s.shown("empty"), c.empty) << c.addons;
  }
}

TEST(InventoryPages, SelectingAGunMovesTheHint) {
  Street s;
  for (const auto& gun : catalogue::kGuns) s.setKey(gun.key, 1);
  open(s, 2);
  ASSERT_TRUE(s.click("choosegun"));
  EXPECT_FALSE(s.shown("pagehint"));
  swipe(s, {1500, 500}, {300, 500});
  s.frames(30);
  ASSERT_TRUE(s.click("gmini"));
  EXPECT_TRUE(s.shown("pagehint"));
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
      {catalogue::kHelmetSlot, 0, -1},    {catalogue::kFirstAidSlot, INT_MIN, -1}, {catalogue::kAdrenalineSlot, INT_MAX, -1},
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
  for (int i = 0; i < 400 && !s.shown("RewardButton"); ++i) s.frames(1);
  ASSERT_TRUE(s.shown("RewardButton"));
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
  EXPECT_FALSE(s.shown("RewardButton"));
}

}  // namespace
}  // namespace ct
