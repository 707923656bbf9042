#include "flow/turn_screen.h"

#include "platform/core/object.h"
#include "platform/engine.h"

namespace ct {

// While the cover shows, the bindings let go and press nothing (a key held when the
// screen turned is let go); the cover's own layer keeps the fingers, and the focus
// table keeps the focus off it.
void TurnScreen::update() {
  const bool up = upright(engine().input().screenSize());
  if (up != shown_) {
    shown_ = up;
    ask->setActive(up);
    if (up && whenUpright) whenUpright();
  }
  if (up) engine().bindings().holdOff();
}

}  // namespace ct
