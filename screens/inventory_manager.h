#pragma once
// The inventory scene's screen: the owned items packed into the lists' slots, the
// markers of what is selected, the selection of the gun in hand, the helmet worn and
// each healing variant, the swipe between the parts of a list, and the ways out.

#include <array>
#include <span>

#include "platform/core/handle.h"
#include "screens/catalogue.h"
#include "screens/list_screen.h"

namespace ct {

class InventoryManager : public ListScreen {
 public:
  int g = 0;
  int h = 0;
  std::array<ObjectRef, 5> helmnentenableicon;
  std::array<ObjectRef, 2> plenableicon;
  std::array<ObjectRef, 2> adrenableicon;
  std::array<ObjectRef, 2> fakenableicon;
  std::array<ObjectRef, 14> enableicon;
  std::array<ObjectRef, 13> gunsinventory;
  std::array<ObjectRef, 11> addiventory;
  std::array<int, 11> addenable{};
  std::array<int, 13> gunsenable{};
  std::array<ObjectRef, 13> inventorypos;
  std::array<ObjectRef, 11> addinventorypos;
  // Said on the guns list's first page when the gun in hand is on the second.
  ObjectRef gunhint;
  // Said by the add-ons list when nothing of it is owned.
  ObjectRef emptyadd;

  // Ways out.
  void goHome();
  void goShop();
  void coinplus();

  // The select operation of every item of the catalogue and of the starting gun: the
  // item becomes the selection of its slot, and its marker the only one shown there.
  // Only owned items are shown, so only their buttons can be pressed: nothing is checked.
  void select(const catalogue::Item& item);

  // The selection markers of a slot of the catalogue, by `Item::marker()`.
  std::span<ObjectRef> markers(catalogue::SlotId slot);

 protected:
  void start() override;
  void update() override;

 private:
  void showSelections();
  void showPages();
  void showGunHint();
};

}  // namespace ct
