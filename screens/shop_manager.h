#pragma once
// The shop scene's screen: the wallet, the bought markers, the purchases (each one
// equips what it buys at once), the swipe between the parts of a list, and the ways
// to the street, the inventory and the coin screen through the cover.

#include <array>

#include "platform/audio/audio.h"
#include "platform/core/handle.h"
#include "screens/catalogue.h"
#include "screens/list_screen.h"

namespace ct {

class ShopManager : public ListScreen {
 public:
  ClipRef buysound;
  ClipRef wrongsound;
  std::array<ObjectRef, 13> buyicon;
  std::array<ObjectRef, 11> addbuyicon;
  // Copies of the ownership keys, by list position, refreshed every frame.
  std::array<int, 13> gunsowned{};
  std::array<int, 11> addowned{};
  // A purchase refused turns the wallet red for a while.
  static constexpr float kRefusalSeconds = 1.5f;

  // Ways out.
  void goHome();
  void coinplus();
  void Inventary();

  // The buy operation of every item of the catalogue: an owned item's button does
  // nothing; too few coins plays the refusal and turns the wallet red; otherwise the item is paid for and put
  // to use. `item` is an entry of the catalogue's lists.
  void buy(const catalogue::Item& item);

 protected:
  void start() override;
  void update() override;

 private:
  int& owned(const catalogue::Item& item);
  void showRefusal(float dt);
  float refusedFor_ = 0;
  Color walletColor_;
};

}  // namespace ct
