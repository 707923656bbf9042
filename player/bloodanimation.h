#pragma once
// On each blood splash: the end of the splash animation hides the splash again, so a
// later hit can show it anew.

#include "platform/core/component.h"

namespace ct {

class bloodanimation : public Component {
 public:
  void bloodfalse();
};

}  // namespace ct
