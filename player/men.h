#pragma once
// A component that the character bodies carry; its one value is read by nothing.

#include "platform/core/component.h"

namespace ct {

class Men : public Component {
 public:
  float hp = 0;
};

}  // namespace ct
