#include "screens/shop_manager.h"

#include <algorithm>
#include <cassert>

#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "screens/screen_flow.h"

namespace ct {

namespace {

using catalogue::kAddons;
using catalogue::kGuns;

}  // namespace

void ShopManager::start() {
  homescene = holdHomeScene(engine());
  const IVec2 screen = engine().input().screenSize();
  // A screen at least twice as wide as high shows the guns list a little smaller.
  if (screen.y > 0 && screen.x / screen.y > 1) guns->transform.scale = {0.89f, 0.89f, 0};
  coinvalue = engine().store().getInt(saved::coinvalue);
  walletColor_ = coin->color;
  showCategories();
  takeParts();
}

void ShopManager::update() {
  const SaveStore& store = engine().store();
  for (std::size_t k = 0; k < kAddons.size(); ++k) addowned[k] = store.getInt(kAddons[k].key);
  for (std::size_t k = 0; k < kGuns.size(); ++k) gunsowned[k] = store.getInt(kGuns[k].key);
  // Markers are only ever shown here: a marker of an item not owned stays as it is.
  for (std::size_t k = 0; k < kAddons.size(); ++k)
    if (addowned[k] == 1) addbuyicon[k]->setActive(true);
  for (std::size_t k = 0; k < kGuns.size(); ++k)
    if (gunsowned[k] == 1) buyicon[k]->setActive(true);
  coin->setInt(coinvalue);
  showRefusal(engine().time().frameTime());
  followSwipe();
}

// A muted player sees the refusal too: the wallet turns red for a while, with no words.
void ShopManager::showRefusal(float dt) {
  refusedFor_ = std::max(0.f, refusedFor_ - dt);
  coin->setColor(refusedFor_ > 0 ? Color::rgb(0xff5a4d) : walletColor_);
}

// The item's ownership copy, found by its place in its list.
int& ShopManager::owned(const catalogue::Item& item) {
  if (item.kind == catalogue::Kind::Gun) {
    assert(&item >= kGuns.data() && &item < kGuns.data() + kGuns.size() && "a gun of the guns list");
    return gunsowned[std::size_t(&item - kGuns.data())];
  }
  assert(&item >= kAddons.data() && &item < kAddons.data() + kAddons.size() && "an item of the add-ons list");
  return addowned[std::size_t(&item - kAddons.data())];
}

// The coins tested are the screen's own, read once at start and lowered only by
// purchases. Each kind writes its keys in its own order.
void ShopManager::buy(const catalogue::Item& item) {
  int& ownedField = owned(item);
  if (ownedField == 1) return;
  if (coinvalue < item.price) {
    buttonsource->playOneShot(wrongsound);
    refusedFor_ = kRefusalSeconds;
    return;
  }
  buttonsource->playOneShot(buysound);
  ownedField = 1;
  SaveStore& store = engine().store();
  store.setInt(item.key, 1);
  auto pay = [&] {
    coinvalue -= item.price;
    store.setInt(saved::coinvalue, coinvalue);
  };
  switch (item.kind) {
    case catalogue::Kind::Gun:
      pay();
      store.setInt(item.slotKey(), item.value);
      break;
    case catalogue::Kind::Healing:
      store.setInt(item.slotKey(), item.value);
      pay();
      break;
    case catalogue::Kind::Helmet:
      pay();
      store.setInt(item.slotKey(), item.value);
      store.setInt(saved::PlayerHP, catalogue::kHelmetHP[std::size_t(item.value)]);
      break;
  }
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

}  // namespace ct
