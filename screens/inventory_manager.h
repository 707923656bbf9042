#pragma once
// The inventory scene's screen: the owned items packed into the lists' slots, the
// markers of what is selected, the selection of the gun in hand, the helmet worn and
// each healing variant, the swipe between the parts of a list, and the ways out.

#include <array>
#include <memory>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"
#include "screens/list_swipe.h"

namespace ct {

class SceneLoad;

class InventoryManager : public Component {
 public:
  ClipRef buttonsound;
  Ref<AudioSource> buttonsource;
  int g = 0;
  int h = 0;
  Ref<Label> coin;
  int coinvalue = 0;
  Vec2 firstpos;
  Vec2 secondpos;
  Vec2 Swipe;
  ObjectRef choose;
  ObjectRef guns;
  ObjectRef add;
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
  int a = 0;
  int goscene = 0;
  ObjectRef scenechange;
  std::shared_ptr<SceneLoad> homescene;

  // The category panel.
  void choosegun();
  void chooseadd();
  void gochoose();

  // Ways out.
  void goHome();
  void goShop();
  void coinplus();

  // The guns, by gun index.
  void gp9();
  void gp9g();
  void gp9b();
  void gakmb();
  void gakmg();
  void gakm();
  void gmg416();
  void gmini();
  void grev();
  void gsa();
  void gsb();
  void gmg19b();
  void gmg19g();
  void gmg19();
  // The healing variants and the helmets.
  void apk();
  void apk2();
  void aadr();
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
  template <std::size_t N>
  void arrange(const std::array<int, N>& owned, const std::array<ObjectRef, N>& items,
               const std::array<ObjectRef, N>& slots);
  void showSelections();
  void selectGun(int index);
  void selectHealing(const char* slotKey, int variant, std::array<ObjectRef, 2>& markers);
  void selectHelmet(int k);
  void leaveFor(int scene);

  ListSwipe lists_;
  Ref<Animator> cover_;
};

}  // namespace ct
