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
  if (Object* s = sky.get()) {
    s->transform.position.y = y;
    s->transform.scale = {zoom, zoom, 1};
  }
}

}  // namespace ct
