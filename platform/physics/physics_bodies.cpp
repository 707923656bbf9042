/*
 * Converts between object transforms and plane coordinates, and ties each body to its link by an
 * index in the body's user data.
 */
#include "platform/physics/physics_bodies.h"

#include <cassert>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ct::physics {

Vec2 worldXY(const Object& object) {
  Vec3 p = object.worldPosition();
  return {p.x, p.y};
}

void setWorldXY(Object& object, Vec2 p) {
  Vec3 w = object.worldPosition();
  object.setWorldPosition({p.x, p.y, w.z});
}

Vec2 worldScaleXY(const Object& object) {
  // Column lengths include the z row, so a half turn about y gives the same scale as none.
  Mat34 m = object.worldMatrix();
  auto column = [&](int j) {
    return std::sqrt(m.m[0][j] * m.m[0][j] + m.m[1][j] * m.m[1][j] + m.m[2][j] * m.m[2][j]);
  };
  return {column(0), column(1)};
}

void BodyList::add(Object& object, b2Body* body, const Component* rigidbody) {
  body->GetUserData().pointer = links_.size();
  links_.push_back({&object, body, body->GetPosition(), body->IsEnabled(), rigidbody});
}

void BodyList::remove(b2Body* body) {
  std::size_t i = body->GetUserData().pointer;
  assert(i < links_.size() && links_[i].body == body && "body is not in this list");
  // The last link fills the gap: removing 0 of three moves 2 to 0, so its stored index must
  // follow.
  if (i + 1 != links_.size()) {
    links_[i] = links_.back();
    links_[i].body->GetUserData().pointer = i;
  }
  links_.pop_back();
}

}  // namespace ct::physics
