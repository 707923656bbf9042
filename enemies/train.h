#pragma once
// On the train template: starts the train's sound and rolls it toward -x by a fixed
// distance every frame, also while time stands still (it is scenery).

#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace ct {

class Train : public Component {
 public:
  float speed = 0;

 protected:
  void start() override;
  void update() override;

 private:
  Ref<AudioSource> audioData;
};

}  // namespace ct
