#pragma once
// A bullet's picture points the way it flies: once its velocity is set (by its own
// start step or by the enemy that fired it), art drawn pointing the other way is
// turned about y.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace ct::street {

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

}  // namespace ct::street
