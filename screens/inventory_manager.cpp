#include "screens/inventory_manager.h"

#include <algorithm>
#include <cassert>

#include "flow/saved_choices.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "screens/screen_flow.h"

namespace ct {

namespace {

using catalogue::kAddons;
using catalogue::kGuns;

// How many items of a list are owned.
template <std::size_t N>
std::size_t owned(const std::array<int, N>& flags) {
  return std::size_t(std::count(flags.begin(), flags.end(), 1));
}

// The k-th owned item in list order takes slot k: items not owned leave no gap.
template <std::size_t N>
void arrange(const std::array<int, N>& owned, const std::array<ObjectRef, N>& items,
             const std::array<ObjectRef, N>& slots) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (owned[i] != 1) continue;
    items[i]->setActive(true);
    items[i]->setWorldPosition(slots[next]->worldPosition());
    ++next;
  }
}

}  // namespace

void InventoryManager::start() {
  homescene = holdHomeScene(engine());
  const SaveStore& store = engine().store();
  coinvalue = store.getInt(saved::coinvalue);
  coin->setInt(coinvalue);
  g = store.getInt(saved::gun);
  h = savedHelmet(store);
  for (std::size_t i = 0; i < kGuns.size(); ++i) gunsenable[i] = store.getInt(kGuns[i].key);
  for (std::size_t i = 0; i < kAddons.size(); ++i) addenable[i] = store.getInt(kAddons[i].key);
  showCategories();
  arrange(gunsenable, gunsinventory, inventorypos);
  arrange(addenable, addiventory, addinventorypos);
  showSelections();
  showPages();
  takeParts();
}

// Page dots only for a list of two pages; an empty add-ons list says where to get some.
void InventoryManager::showPages() {
  const std::size_t cards[2] = {1 + owned(gunsenable), owned(addenable)};
  const std::size_t perPage[2] = {catalogue::kGunsPerPage, catalogue::kAddonsPerPage};
  const ObjectRef lists[2] = {guns, add};
  for (std::size_t i = 0; i < 2; ++i)
    for (const char* dot : {"dot0", "dot1"})
      if (Object* d = lists[i]->child(dot)) d->setActive(cards[i] > perPage[i]);
  if (emptyadd) emptyadd->setActive(cards[1] == 0);
  showGunHint();
}

// The gun in hand takes the place after the starting gun of those owned before it.
void InventoryManager::showGunHint() {
  if (!gunhint) return;
  const int inHand = engine().store().getInt(saved::gun);
  std::size_t place = 0;
  bool found = false;
  for (std::size_t i = 0; i < kGuns.size() && !found; ++i) {
    if (gunsenable[i] != 1) continue;
    ++place;
    found = kGuns[i].value == inHand;
  }
  gunhint->setActive(found && place >= catalogue::kGunsPerPage);
}

std::span<ObjectRef> InventoryManager::markers(catalogue::SlotId slot) {
  switch (slot) {
    case catalogue::kGunSlot: return enableicon;
    case catalogue::kPainkillerSlot: return plenableicon;
    case catalogue::kAdrenalineSlot: return adrenableicon;
    case catalogue::kFirstAidSlot: return fakenableicon;
    case catalogue::kHelmetSlot: return helmnentenableicon;
  }
  assert(false && "a slot of the catalogue");
  return {};
}

// The marker of each saved selection; a value that selects nothing (none, or out of
// range) shows none. The gun and the helmet are the ones read at start.
void InventoryManager::showSelections() {
  const SaveStore& store = engine().store();
  for (std::size_t k = 0; k < catalogue::kSlots.size(); ++k) {
    const auto slot = catalogue::SlotId(k);
    const int value = slot == catalogue::kGunSlot      ? g
                      : slot == catalogue::kHelmetSlot ? h
                                                       : store.getInt(catalogue::kSlots[k].key);
    const catalogue::Slot& selection = catalogue::kSlots[k];
    // Compared before subtracting: a saved value may be any integer, the lowest too.
    if (value >= selection.first && value < selection.first + selection.count)
      markers(slot)[std::size_t(value - selection.first)]->setActive(true);
  }
}

void InventoryManager::update() {
  coinvalue = engine().store().getInt(saved::coinvalue);
  coin->setInt(coinvalue);
  followSwipe();
}

// The maximum health follows the helmet worn, not the best one owned.
void InventoryManager::select(const catalogue::Item& item) {
  click();
  SaveStore& store = engine().store();
  store.setInt(item.slotKey(), item.value);
  if (item.kind == catalogue::Kind::Helmet) store.setInt(saved::PlayerHP, catalogue::kHelmetHP[std::size_t(item.value)]);
  const std::span<ObjectRef> shown = markers(item.slot);
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setActive(i == item.marker());
  if (item.slot == catalogue::kGunSlot) showGunHint();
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

}  // namespace ct
