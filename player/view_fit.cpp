#include "player/view_fit.h"

#include <algorithm>
#include <cassert>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "player/camera_follow.h"

namespace ct {

void ViewFit::start() {
  camera_ = object().get<Camera>();
  follow_ = object().get<CameraFollow>();
  assert(camera_ && follow_ && "the view fits the following camera");
}

float ViewFit::heightFor(float aspect) const {
  return std::max(baseHeight, 2 * (farthest + reach) / aspect);
}

void ViewFit::bringIn(Object& enemy) const {
  const WorldBox box = picturesOf(enemy);
  if (box.empty() || halfWidth_ <= 0) return;
  const float middle = object().worldPosition().x;
  Vec3 at = enemy.transform.position;
  if (at.x > middle) {
    at.x += std::min(0.f, middle + halfWidth_ + entryGap - box.left);
  } else {
    // Drawn facing left, it turns to the street in its first step: mirrored about its feet.
    const float front = enemy.transform.euler.y == 0 ? 2 * at.x - box.left : box.right;
    at.x += std::max(0.f, middle - halfWidth_ - entryGap - front);
  }
  enemy.transform.position = at;
}

void ViewFit::update() {
  const IVec2 screen = engine().input().screenSize();
  const float aspect = screen.x > 0 && screen.y > 0 ? float(screen.x) / float(screen.y) : 16.f / 9;
  const float height = heightFor(aspect);
  camera_->height = height;
  halfWidth_ = height / 2 * aspect;

  const float zoom = height / baseHeight;
  const float y = groundY + (cameraY - groundY) * zoom;
  follow_->offset.y = y;
  Vec3 at = object().worldPosition();
  at.y = y;
  object().setWorldPosition(at);
  for (auto [point, side] : {std::pair{&spawnRight, 1.f}, std::pair{&spawnLeft, -1.f}}) {
    if (Object* p = point->get()) p->transform.position = {side * (halfWidth_ + spawnBeyond), groundY - y, 0};
  }
  for (auto [catcher, side] : {std::pair{&catchRight, 1.f}, std::pair{&catchLeft, -1.f}}) {
    if (Object* c = catcher->get()) c->transform.position = {side * (halfWidth_ + catchBeyond), 0, 0};
  }
  if (Object* s = sky.get()) {
    s->transform.position.y = y;
    s->transform.scale = {zoom, zoom, 1};
  }
}

}  // namespace ct
