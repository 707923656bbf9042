#include "player/bullet_move.h"

#include <cassert>

#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct {

// The facing is read once: a bullet keeps its side after the character turns.
void BulletMove::start() {
  const int facing = engine().store().getInt(saved::isLeft);
  if (facing == 0) speed = 100;
  if (facing == 1) speed = -100;
  auto* body = object().get<Rigidbody2D>();
  assert(body && "a bullet has a physics body");
  if (body) body->setVelocity({speed, 0});
}

void BulletMove::onTriggerEnter(Object& /*other*/) { scene().destroy(object()); }

}  // namespace ct
