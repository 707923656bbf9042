#pragma once
// Scenery that moves with the camera at a fraction of its speed: 1 stays fixed on the
// screen (a sky), 0 stays fixed in the world, values between give depth.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ct {

class Parallax : public Component {
 public:
  ObjectRef camera;
  float factor = 0.5f;

 protected:
  void start() override { base_ = object().transform.position; }
  void update() override {
    if (Object* c = camera.get()) {
      Vec3 p = c->worldPosition();
      object().transform.position.x = base_.x + p.x * factor;
    }
  }

 private:
  Vec3 base_;
};

}  // namespace ct
