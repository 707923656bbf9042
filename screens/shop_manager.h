#pragma once
// The shop scene's screen: the wallet, the bought markers, the purchases (each one
// equips what it buys at once), the swipe between the parts of a list, and the ways
// to the street, the inventory and the coin screen through the cover.

#include <array>
#include <memory>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"
#include "screens/catalogue.h"
#include "screens/list_swipe.h"

namespace ct {

class SceneLoad;

class ShopManager : public Component {
 public:
  ClipRef buttonsound;
  ClipRef buysound;
  ClipRef wrongsound;
  Ref<AudioSource> buttonsource;
  Ref<Label> coin;
  int coinvalue = 0;
  Vec2 firstpos;
  Vec2 secondpos;
  Vec2 Swipe;
  ObjectRef choose;
  ObjectRef guns;
  ObjectRef add;
  std::array<ObjectRef, 13> buyicon;
  std::array<ObjectRef, 11> addbuyicon;
  // Copies of the ownership keys, by list position, refreshed every frame.
  std::array<int, 13> gunsowned{};
  std::array<int, 11> addowned{};
  int goscene = 0;
  ObjectRef scenechange;
  std::shared_ptr<SceneLoad> homescene;

  // The category panel.
  void choosegun();
  void chooseadd();
  void gochoose();

  // Ways out.
  void goHome();
  void coinplus();
  void Inventary();

  // The buy operation of every item of the catalogue: an owned item's button does
  // nothing; too few coins plays the refusal; otherwise the item is paid for and put
  // to use. `item` is an entry of the catalogue's lists.
  void buy(const catalogue::Item& item);

 protected:
  void start() override;
  void update() override;

 private:
  void click();
  int& owned(const catalogue::Item& item);
  void leaveFor(int scene);

  ListSwipe lists_;
  Ref<Animator> cover_;
};

}  // namespace ct
