#pragma once
// A flying object's picture points the way its body flies: at its start, once its
// velocity has been set (by a component before this one, or by whoever made it), art
// drawn pointing the other way is turned about y. Add it after the component that
// sets the velocity.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace ct {

class FacesFlight : public Component {
 public:
  bool artPointsRight = true;

 protected:
  void start() override {
    auto* body = object().get<Rigidbody2D>();
    if (!body) return;
    bool fliesRight = body->velocity().x >= 0;
    if (fliesRight != artPointsRight) object().transform.euler.y = 180;
  }
};

}  // namespace ct
