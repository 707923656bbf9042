#pragma once
// On the street scene's cover: when the cover's closing animation ends, its event
// calls scenego, which loads the scene that the pressed navigation button chose.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

class MenuManager;

class Scenechangeeffect : public Component {
 public:
  ObjectRef gamemanager;

  void scenego();

 protected:
  void start() override;

 private:
  Ref<MenuManager> menu_;
};

}  // namespace ct
