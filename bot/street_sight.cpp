#include "bot/street_sight.h"

#include <cmath>

#include "bot/eyes.h"
#include "enemies/enemy.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct::eyes {

namespace {

// Strikers stop four to six units off: this near, an enemy is about to strike.
constexpr float kCrowdReach = 9;
// Enemies beyond this are off the screen (the view is some 90 units wide).
constexpr float kSight = 50;

// Calls `seen` with every enemy still standing: a fallen one has nothing left to fear.
template <class Seen>
void standingEnemies(Scene& scene, Seen seen) {
  for (const Object* o : scene.roots()) {
    if (!o->hasTag("Enemy") || !o->activeInHierarchy() || o->markedForDestruction()) continue;
    const Enemy* e = o->get<Enemy>();
    if (e && !e->dead) seen(*o);
  }
}

}  // namespace

bool look(Engine& engine, Battle& s) {
  Scene& scene = engine.scene();
  const Object* root = scene.find("/Men");
  const Object* body = scene.find("/Men/Menanim");
  if (!root) {
    root = scene.find("/Women");
    body = scene.find("/Women/Womenanim");
  }
  const Object* fill = scene.findAny("/Canvas/ControlButton/Hp/HPline");
  if (!root || !body || !fill) return false;
  s.x = root->worldPosition().x;
  s.facingLeft = std::abs(body->transform.euler.y) > 90;
  s.health = fill->transform.scale.x * 200;
  float nearest = kSight;
  standingEnemies(scene, [&](const Object& o) {
    const float dx = o.worldPosition().x - s.x;
    if (std::abs(dx) < kCrowdReach) ++(dx < 0 ? s.crowdLeft : s.crowdRight);
    if (std::abs(dx) < nearest) {
      nearest = std::abs(dx);
      s.foe = true;
      s.foeX = o.worldPosition().x;
    }
  });
  return true;
}

int nearestInView(Engine& engine, float x) {
  float nearest = INFINITY;
  int side = 0;
  standingEnemies(engine.scene(), [&](const Object& o) {
    const float dx = o.worldPosition().x - x;
    if (std::abs(dx) < nearest && inView(engine, o)) {
      nearest = std::abs(dx);
      side = dx < 0 ? -1 : 1;
    }
  });
  return side;
}

}  // namespace ct::eyes
