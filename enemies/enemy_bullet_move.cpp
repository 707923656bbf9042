#include "enemies/enemy_bullet_move.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

// Other enemies and anything else it touches let it fly on.
void EnemyBulletMove::onTriggerEnter(Object& other) {
  if (other.hasTag("men") || other.hasTag("women")) scene().destroy(object());
}

}  // namespace ct
