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
  int p9b = 0, p9g = 0, mg19 = 0, rev = 0, mg19b = 0, mg19g = 0, sa = 0, sb = 0, akm = 0, akmb = 0,
      mg416 = 0, akmg = 0, mini = 0;
  int pk = 0, adr = 0, pk2 = 0, adr2 = 0, fak = 0, fakb = 0, h0 = 0, h1 = 0, h2 = 0, h3 = 0, h4 = 0;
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

  // The guns, in list order.
  void gp9b();
  void gp9g();
  void gmg19();
  void grev();
  void gmg19b();
  void gmg19g();
  void gsa();
  void gsb();
  void gakm();
  void gakmb();
  void gmg416();
  void gakmg();
  void gmini();
  // The add-ons, in list order.
  void apk();
  void aadr();
  void apk2();
  void aadr2();
  void afak();
  void afakb();
  void ah0();
  void ah1();
  void ah2();
  void ah3();
  void ah4();

 protected:
  void start() override;
  void update() override;

 private:
  void click();
  void buy(int ShopManager::*owned, const catalogue::Item& item);
  void leaveFor(int scene);

  ListSwipe lists_;
  Ref<Animator> cover_;
};

}  // namespace ct
