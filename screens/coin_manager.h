#pragma once
// The coin scene's screen: the wallet, kept up to date from the saved coins in every
// frame, and the ways to the street, the inventory and the shop.

#include <memory>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace ct {

class SceneLoad;

class CoinManager : public Component {
 public:
  std::shared_ptr<SceneLoad> homescene;
  ObjectRef scenechange;
  int coinvalue = 0;
  Ref<Label> coin;
  Ref<AudioSource> buttonsource;
  int goscene = 0;
  ClipRef buttonsound;

  void goHome();
  void Inventary();
  void Shop();

 protected:
  void start() override;
  void update() override;

 private:
  void leaveFor(int scene);
  Ref<Animator> cover_;
};

}  // namespace ct
