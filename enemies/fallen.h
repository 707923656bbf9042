#pragma once
// A fallen enemy lies on the pavement: once its fall is over its body no longer stands
// in the way, and bullets fly over it to the enemies behind.

#include "enemies/enemy.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace ct {

class Fallen : public Component {
 public:
  float lyingAfter = 0.5f;  // seconds of the death animation before the body is down

 protected:
  void start() override {
    enemy_ = object().get<Enemy>();
    body_ = object().get<Rigidbody2D>();
  }
  void update() override {
    if (enemy_ && body_ && enemy_->dead && enemy_->deadtimer > lyingAfter) body_->setEnabled(false);
  }

 private:
  Enemy* enemy_ = nullptr;
  Rigidbody2D* body_ = nullptr;
};

}  // namespace ct
