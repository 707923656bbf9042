#include "screens/shop_manager.h"

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "screens/screen_flow.h"

namespace ct {

namespace {

using catalogue::kAddons;
using catalogue::kGuns;

// The screen's copies of the ownership keys, beside the catalogue's lists.
constexpr std::array<int ShopManager::*, 13> kOwnedGuns = {
    &ShopManager::p9b,  &ShopManager::p9g,  &ShopManager::mg19, &ShopManager::rev,   &ShopManager::mg19b,
    &ShopManager::mg19g, &ShopManager::sa,   &ShopManager::sb,   &ShopManager::akm,   &ShopManager::akmb,
    &ShopManager::mg416, &ShopManager::akmg, &ShopManager::mini};
constexpr std::array<int ShopManager::*, 11> kOwnedAddons = {
    &ShopManager::pk,  &ShopManager::adr, &ShopManager::pk2, &ShopManager::adr2, &ShopManager::fak, &ShopManager::fakb,
    &ShopManager::h0,  &ShopManager::h1,  &ShopManager::h2,  &ShopManager::h3,   &ShopManager::h4};

}  // namespace

void ShopManager::start() {
  homescene = holdHomeScene(engine());
  const IVec2 screen = engine().input().screenSize();
  // A screen at least twice as wide as high shows the guns list a little smaller.
  if (screen.y > 0 && screen.x / screen.y > 1) guns->transform.scale = {0.89f, 0.89f, 0};
  coinvalue = engine().store().getInt("coinvalue");
  choose->setActive(true);
  add->setActive(false);
  guns->setActive(false);
  lists_.take(guns, add);
  cover_ = scenechange->get<Animator>();
}

void ShopManager::update() {
  const SaveStore& store = engine().store();
  for (std::size_t k = 0; k < kAddons.size(); ++k) this->*kOwnedAddons[k] = store.getInt(kAddons[k].key);
  for (std::size_t k = 0; k < kGuns.size(); ++k) this->*kOwnedGuns[k] = store.getInt(kGuns[k].key);
  // Markers are only ever shown here: a marker of an item not owned stays as it is.
  for (std::size_t k = 0; k < kAddons.size(); ++k)
    if (this->*kOwnedAddons[k] == 1) addbuyicon[k]->setActive(true);
  for (std::size_t k = 0; k < kGuns.size(); ++k)
    if (this->*kOwnedGuns[k] == 1) buyicon[k]->setActive(true);
  coin->setInt(coinvalue);
  lists_.follow(engine().input(), firstpos, secondpos, Swipe);
}

void ShopManager::click() { buttonsource->playOneShot(buttonsound); }

// An owned item's button does nothing; too few coins plays the refusal; otherwise the
// item is paid for and put to use. The coins tested are the screen's own, read once at
// start and lowered only by purchases.
void ShopManager::buy(int ShopManager::*owned, const catalogue::Item& item) {
  if (this->*owned == 1) return;
  if (coinvalue < item.price) {
    buttonsource->playOneShot(wrongsound);
    return;
  }
  buttonsource->playOneShot(buysound);
  this->*owned = 1;
  SaveStore& store = engine().store();
  store.setInt(item.key, 1);
  auto pay = [&] {
    coinvalue -= item.price;
    store.setInt("coinvalue", coinvalue);
  };
  switch (item.kind) {
    case catalogue::Kind::Gun:
      pay();
      store.setInt("gun", item.value);
      break;
    case catalogue::Kind::Healing:
      store.setInt(item.slotKey, item.value);
      pay();
      break;
    case catalogue::Kind::Helmet:
      pay();
      store.setInt("helmet", item.value);
      store.setInt("PlayerHP", catalogue::kHelmetHP[std::size_t(item.value)]);
      break;
  }
}

void ShopManager::choosegun() {
  click();
  choose->setActive(false);
  guns->setActive(true);
}

void ShopManager::chooseadd() {
  click();
  choose->setActive(false);
  add->setActive(true);
}

void ShopManager::gochoose() {
  click();
  guns->setActive(false);
  add->setActive(false);
  choose->setActive(true);
}

void ShopManager::leaveFor(int scene) {
  closeCover(*cover_);
  goscene = scene;
}

// The street scene loaded since the shop opened switches in as soon as it is ready.
void ShopManager::goHome() {
  click();
  homescene->allowSceneActivation = true;
  leaveFor(0);
}

void ShopManager::coinplus() {
  click();
  leaveFor(3);
}

void ShopManager::Inventary() {
  click();
  leaveFor(2);
}

void ShopManager::gp9b() { buy(kOwnedGuns[0], kGuns[0]); }
void ShopManager::gp9g() { buy(kOwnedGuns[1], kGuns[1]); }
void ShopManager::gmg19() { buy(kOwnedGuns[2], kGuns[2]); }
void ShopManager::grev() { buy(kOwnedGuns[3], kGuns[3]); }
void ShopManager::gmg19b() { buy(kOwnedGuns[4], kGuns[4]); }
void ShopManager::gmg19g() { buy(kOwnedGuns[5], kGuns[5]); }
void ShopManager::gsa() { buy(kOwnedGuns[6], kGuns[6]); }
void ShopManager::gsb() { buy(kOwnedGuns[7], kGuns[7]); }
void ShopManager::gakm() { buy(kOwnedGuns[8], kGuns[8]); }
void ShopManager::gakmb() { buy(kOwnedGuns[9], kGuns[9]); }
void ShopManager::gmg416() { buy(kOwnedGuns[10], kGuns[10]); }
void ShopManager::gakmg() { buy(kOwnedGuns[11], kGuns[11]); }
void ShopManager::gmini() { buy(kOwnedGuns[12], kGuns[12]); }
void ShopManager::apk() { buy(kOwnedAddons[0], kAddons[0]); }
void ShopManager::aadr() { buy(kOwnedAddons[1], kAddons[1]); }
void ShopManager::apk2() { buy(kOwnedAddons[2], kAddons[2]); }
void ShopManager::aadr2() { buy(kOwnedAddons[3], kAddons[3]); }
void ShopManager::afak() { buy(kOwnedAddons[4], kAddons[4]); }
void ShopManager::afakb() { buy(kOwnedAddons[5], kAddons[5]); }
void ShopManager::ah0() { buy(kOwnedAddons[6], kAddons[6]); }
void ShopManager::ah1() { buy(kOwnedAddons[7], kAddons[7]); }
void ShopManager::ah2() { buy(kOwnedAddons[8], kAddons[8]); }
void ShopManager::ah3() { buy(kOwnedAddons[9], kAddons[9]); }
void ShopManager::ah4() { buy(kOwnedAddons[10], kAddons[10]); }

}  // namespace ct
