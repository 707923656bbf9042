#pragma once
// On the player's bullet: flies level toward the side the character faced when it was
// fired, and vanishes at its first trigger contact, whatever it touched.

#include "platform/core/component.h"

namespace ct {

class BulletMove : public Component {
 public:
  float speed = 100;

 protected:
  void start() override;
  void onTriggerEnter(Object& other) override;
};

}  // namespace ct
