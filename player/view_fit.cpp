#include "player/view_fit.h"

#include <algorithm>
#include <cassert>
#include <cmath>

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

void ViewFit::update() {
  const IVec2 screen = engine().input().screenSize();
  const float aspect = screen.x > 0 && screen.y > 0 ? float(screen.x) / float(screen.y) : 16.f / 9;
  const Object* target = follow_->target[std::size_t(follow_->a)].get();
  const float apart = target ? std::fabs(target->worldPosition().x - object().worldPosition().x) : 0;
  // The camera's own look-ahead holds the character up to this far from the middle
  // while it follows, so the view keeps one size over the middle of the street.
  const float following = CameraFollow::kLookAhead + reach;
  const float closest = baseHeight / 2 * aspect;
  halfWidth_ = std::max({closest, following, apart + reach});
  const float height = halfWidth_ > closest ? 2 * halfWidth_ / aspect : baseHeight;
  camera_->height = height;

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
