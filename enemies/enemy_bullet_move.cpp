#include "enemies/enemy_bullet_move.h"

#include "platform/object.h"
#include "platform/scene.h"

namespace ct {

// Other enemies and anything else it touches let it fly on.
void EnemyBulletMove::onTriggerEnter(Object& other) {
  if (other.hasTag("men") || other.hasTag("women")) scene().destroy(object());
}

}  // namespace ct
