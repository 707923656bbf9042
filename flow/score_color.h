#pragma once
// Turns a score label to its night colour when the street's evening has fallen, so
// the score stays readable (an animation event of the street calls colorchange).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class ScoreColor : public Component {
 public:
  Color nightcolor;
  ObjectRef score;

  void colorchange();
};

}  // namespace ct
