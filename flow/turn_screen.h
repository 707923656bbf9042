#pragma once
// Held upright (taller than wide), the game asks the player to turn the screen: `ask`
// covers whatever the scene shows and keeps every finger, key and gamepad input and the
// focus from what lies under it. The frame the screen turns upright the scene hears of
// it (`whenUpright`: a battle pauses); turned back, the cover goes and what it covered
// waits for the player (the pause panel stays until the player goes on).
// On the scene's last root, so that its cover is drawn and touched over everything.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class TurnScreen : public Component {
 public:
  ObjectRef ask;
  std::function<void()> whenUpright;

  static bool upright(IVec2 screen) { return screen.y > screen.x; }

 protected:
  void update() override;

 private:
  bool shown_ = false;
};

}  // namespace ct
