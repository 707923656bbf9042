// Scene objects that a field holds carry the field's name, array entries with their
// index added, so tests and scripts find them by the names the code uses. Checked over
// every such field of the four scenes; the characters' bodies and roots are named by
// their paths ("/Men/Menanim"), and the guns and head wear by their items, instead.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/score_manager.h"
#include "platform/core/scene_manager.h"
#include "screens/coin_manager.h"
#include "screens/inventory_manager.h"
#include "screens/shop_manager.h"
#include "player/shot.h"
#include "street_world.h"

namespace ct::test {
namespace {

// The names that differ from what the fields expect, "field: name".
struct Names {
  // Mismatches are gathered rather than asserted one by one, so a single run reports them all. The
  // entries are built as new strings, so they stay valid after the scene they came from is
  // replaced.
  std::vector<std::string> wrong;
  void check(const Object* o, const std::string& field) {
    // A field that holds nothing is recorded as "empty", so the name is read only from an object
    // that exists.
    if (!o) {
      wrong.push_back(field + ": empty");
    } else if (o->name() != field) {
      wrong.push_back(field + ": " + o->name());
    }
  }
  void check(const ObjectRef& r, const std::string& field) { check(r.get(), field); }
  // A component reference is judged by the name of the object that carries the component; an unset
  // one is passed on as null, since object() needs a component.
  template <class T>
  void check(const Ref<T>& r, const std::string& field) { check(r ? &r->object() : nullptr, field); }
  // The array's length comes from its type, and each entry goes back through the overloads above:
  // entry 2 of buyicon must be named "buyicon2".
  template <class T, std::size_t N>
  void check(const std::array<T, N>& entries, const std::string& field) {
    for (std::size_t i = 0; i < N; ++i) check(entries[i], field + std::to_string(i));
  }
};

// The member and the expected name come from the same token, so renaming a field changes the name
// its object must carry. The component is left out of the text.
#define CHECK_FIELD(names, component, field) (names).check((component).field, #field)

TEST(SceneNames, TheStreetsObjectsCarryTheirFieldsNames) {
  Street s;
  s.startBattle();
  Names n;
  const MenuManager& mm = s.menu();
  CHECK_FIELD(n, mm, RewardButton);
  CHECK_FIELD(n, mm, ControlButton);
  CHECK_FIELD(n, mm, StartMenu);
  CHECK_FIELD(n, mm, GameOvermenu);
  CHECK_FIELD(n, mm, ChooseGender);
  CHECK_FIELD(n, mm, Pause);
  CHECK_FIELD(n, mm, scenechange);
  CHECK_FIELD(n, mm, add);
  CHECK_FIELD(n, mm, Pkline);
  CHECK_FIELD(n, mm, Painkill);
  CHECK_FIELD(n, mm, mpk);
  CHECK_FIELD(n, mm, madr);
  CHECK_FIELD(n, mm, mfak);
  CHECK_FIELD(n, mm, Rewardingtext);
  const Person& person = s.person();
  CHECK_FIELD(n, person, LeftButton);
  CHECK_FIELD(n, person, RightButton);
  CHECK_FIELD(n, person, HPline);
  CHECK_FIELD(n, person, Hp);
  CHECK_FIELD(n, s.guns(), Bullets);
  CHECK_FIELD(n, s.guns(), ShotButton);
  const ScoreManager& scores = s.on<ScoreManager>("/ScoreManager");
  CHECK_FIELD(n, scores, highscore);
  CHECK_FIELD(n, scores, pausescore);
  CHECK_FIELD(n, scores, score);
  CHECK_FIELD(n, scores, goscore);
  CHECK_FIELD(n, scores, coin);
  CHECK_FIELD(n, scores, freecoin);
  // Both bodies are checked, each with its own blood and gocoin under the same plain names.
  for (const char* body : {"/Men/Menanim", "/Women/Womenanim"}) {
    const Mendamage& damage = s.on<Mendamage>(body);
    CHECK_FIELD(n, damage, blood);
    CHECK_FIELD(n, damage, gocoin);
  }
  // Every gun must be set and have a Shot, as both are dereferenced before the check. BulletPos
  // takes no index because each gun holds its own.
  for (const ObjectRef& gun : s.guns().gunman) CHECK_FIELD(n, *gun->get<Shot>(), BulletPos);
  for (int t = 0; t < 9; ++t) {
    const Enemy& e = s.enemy(t, 300);
    CHECK_FIELD(n, e, enemy);
    CHECK_FIELD(n, e, BulletPos);
  }
  // Comparing with an empty list, rather than testing its size, makes a failure print the entries.
  EXPECT_EQ(n.wrong, std::vector<std::string>{});
}

TEST(SceneNames, TheScreensObjectsCarryTheirFieldsNames) {
  Street s;
  s.frames(1);
  Names n;
  // The component is looked up only after its scene is opened and has run two frames; the same
  // order is kept for the next two screens.
  s.engine.scenes().openNow(1);
  s.frames(2);
  const ShopManager& shop = s.on<ShopManager>("/ShopManager");
  CHECK_FIELD(n, shop, coin);
  CHECK_FIELD(n, shop, choose);
  CHECK_FIELD(n, shop, guns);
  CHECK_FIELD(n, shop, add);
  CHECK_FIELD(n, shop, buyicon);
  CHECK_FIELD(n, shop, addbuyicon);
  CHECK_FIELD(n, shop, scenechange);
  s.engine.scenes().openNow(2);
  s.frames(2);
  const InventoryManager& inv = s.on<InventoryManager>("/InventoryManager");
  CHECK_FIELD(n, inv, coin);
  CHECK_FIELD(n, inv, choose);
  CHECK_FIELD(n, inv, guns);
  CHECK_FIELD(n, inv, add);
  CHECK_FIELD(n, inv, helmnentenableicon);
  CHECK_FIELD(n, inv, plenableicon);
  CHECK_FIELD(n, inv, adrenableicon);
  CHECK_FIELD(n, inv, fakenableicon);
  CHECK_FIELD(n, inv, enableicon);
  CHECK_FIELD(n, inv, gunsinventory);
  CHECK_FIELD(n, inv, addiventory);
  CHECK_FIELD(n, inv, inventorypos);
  CHECK_FIELD(n, inv, addinventorypos);
  CHECK_FIELD(n, inv, scenechange);
  s.engine.scenes().openNow(3);
  s.frames(2);
  const CoinManager& coins = s.on<CoinManager>("/CoinManager");
  CHECK_FIELD(n, coins, scenechange);
  CHECK_FIELD(n, coins, coin);
  // One list covers all three screens, and an entry gives only the field: "coin" or "scenechange"
  // could come from any of them.
  EXPECT_EQ(n.wrong, std::vector<std::string>{});
}

}  // namespace
}  // namespace ct::test
