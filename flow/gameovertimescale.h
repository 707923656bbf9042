#pragma once
// On the game-over menu: the end of its animation stops time behind it, until a
// navigation button or a restart sets time running again.

#include "platform/core/component.h"

namespace ct {

class Gameovertimescale : public Component {
 public:
  void GameOversclae();
};

}  // namespace ct
