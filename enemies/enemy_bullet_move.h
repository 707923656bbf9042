#pragma once
// On an enemy's bullet: it vanishes when it strikes a character's body. Its velocity
// is set by the enemy that fires it; its tag decides the damage it does.

#include "platform/core/component.h"

namespace ct {

class EnemyBulletMove : public Component {
 protected:
  void onTriggerEnter(Object& other) override;
};

}  // namespace ct
