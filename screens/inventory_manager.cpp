#include "screens/inventory_manager.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "screens/catalogue.h"
#include "screens/screen_flow.h"

namespace ct {

namespace {

using catalogue::kAddons;
using catalogue::kGuns;

// Shows markers[k - 1] for a saved selection k; other values (none, or a value out of
// range) show nothing.
template <std::size_t N>
void showSelected(std::array<ObjectRef, N>& markers, int k) {
  if (k >= 1 && k <= int(N)) markers[std::size_t(k - 1)]->setActive(true);
}

}  // namespace

void InventoryManager::start() {
  homescene = holdHomeScene(engine());
  const SaveStore& store = engine().store();
  coinvalue = store.getInt("coinvalue");
  coin->setInt(coinvalue);
  g = store.getInt("gun");
  h = store.getInt("helmet");
  for (std::size_t i = 0; i < kGuns.size(); ++i) gunsenable[i] = store.getInt(kGuns[i].key);
  for (std::size_t i = 0; i < kAddons.size(); ++i) addenable[i] = store.getInt(kAddons[i].key);
  choose->setActive(true);
  add->setActive(false);
  guns->setActive(false);
  arrange(gunsenable, gunsinventory, inventorypos);
  a = 0;
  arrange(addenable, addiventory, addinventorypos);
  showSelections();
  lists_.take(guns, add);
  cover_ = scenechange->get<Animator>();
}

// The k-th owned item in list order takes slot k: items not owned leave no gap.
template <std::size_t N>
void InventoryManager::arrange(const std::array<int, N>& owned, const std::array<ObjectRef, N>& items,
                               const std::array<ObjectRef, N>& slots) {
  for (std::size_t i = 0; i < N; ++i) {
    if (owned[i] != 1) continue;
    assert(a >= 0 && a < int(N));
    items[i]->setActive(true);
    items[i]->setWorldPosition(slots[std::size_t(a)]->worldPosition());
    ++a;
  }
}

void InventoryManager::showSelections() {
  if (h != 0) showSelected(helmnentenableicon, h);
  if (g >= 0 && g < int(enableicon.size())) enableicon[std::size_t(g)]->setActive(true);
  const SaveStore& store = engine().store();
  if (int apk = store.getInt("apk"); apk != 0) showSelected(plenableicon, apk);
  if (int adn = store.getInt("adn"); adn != 0) showSelected(adrenableicon, adn);
  if (int f = store.getInt("f"); f != 0) showSelected(fakenableicon, f);
}

void InventoryManager::update() {
  coinvalue = engine().store().getInt("coinvalue");
  coin->setInt(coinvalue);
  lists_.follow(engine().input(), firstpos, secondpos, Swipe);
}

void InventoryManager::click() { buttonsource->playOneShot(buttonsound); }

// Only owned items are shown, so only their buttons can be pressed: nothing is checked.
void InventoryManager::selectGun(int index) {
  click();
  engine().store().setInt("gun", index);
  for (std::size_t i = 0; i < enableicon.size(); ++i) enableicon[i]->setActive(int(i) == index);
}

void InventoryManager::selectHealing(const char* slotKey, int variant, std::array<ObjectRef, 2>& markers) {
  click();
  engine().store().setInt(slotKey, variant);
  markers[0]->setActive(variant == 1);
  markers[1]->setActive(variant == 2);
}

// The maximum health follows the helmet worn, not the best one owned.
void InventoryManager::selectHelmet(int k) {
  click();
  for (std::size_t i = 0; i < helmnentenableicon.size(); ++i) helmnentenableicon[i]->setActive(int(i) == k);
  SaveStore& store = engine().store();
  store.setInt("helmet", k + 1);
  store.setInt("PlayerHP", catalogue::kHelmetHP[std::size_t(k + 1)]);
}

void InventoryManager::choosegun() {
  click();
  choose->setActive(false);
  guns->setActive(true);
}

void InventoryManager::chooseadd() {
  click();
  choose->setActive(false);
  add->setActive(true);
}

void InventoryManager::gochoose() {
  click();
  guns->setActive(false);
  add->setActive(false);
  choose->setActive(true);
}

void InventoryManager::leaveFor(int scene) {
  closeCover(*cover_);
  goscene = scene;
}

// The street scene is released before the click, so it switches in as soon as it is ready.
void InventoryManager::goHome() {
  homescene->allowSceneActivation = true;
  click();
  leaveFor(0);
}

void InventoryManager::goShop() {
  click();
  leaveFor(1);
}

void InventoryManager::coinplus() {
  click();
  leaveFor(3);
}

void InventoryManager::gp9() { selectGun(0); }
void InventoryManager::gp9g() { selectGun(1); }
void InventoryManager::gp9b() { selectGun(2); }
void InventoryManager::gakmb() { selectGun(3); }
void InventoryManager::gakmg() { selectGun(4); }
void InventoryManager::gakm() { selectGun(5); }
void InventoryManager::gmg416() { selectGun(6); }
void InventoryManager::gmini() { selectGun(7); }
void InventoryManager::grev() { selectGun(8); }
void InventoryManager::gsa() { selectGun(9); }
void InventoryManager::gsb() { selectGun(10); }
void InventoryManager::gmg19b() { selectGun(11); }
void InventoryManager::gmg19g() { selectGun(12); }
void InventoryManager::gmg19() { selectGun(13); }
void InventoryManager::apk() { selectHealing("apk", 1, plenableicon); }
void InventoryManager::apk2() { selectHealing("apk", 2, plenableicon); }
void InventoryManager::aadr() { selectHealing("adn", 1, adrenableicon); }
void InventoryManager::aadr2() { selectHealing("adn", 2, adrenableicon); }
void InventoryManager::afak() { selectHealing("f", 1, fakenableicon); }
void InventoryManager::afakb() { selectHealing("f", 2, fakenableicon); }
void InventoryManager::ah0() { selectHelmet(0); }
void InventoryManager::ah1() { selectHelmet(1); }
void InventoryManager::ah2() { selectHelmet(2); }
void InventoryManager::ah3() { selectHelmet(3); }
void InventoryManager::ah4() { selectHelmet(4); }

}  // namespace ct
