#pragma once
// Private to the physics module: the bodies that the world steps, grouped by type, and
// the conversions between world units and physics units.

#include <box2d/box2d.h>

#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace ct {

class Component;
class Object;

namespace physics {

constexpr float kToPhysics = 0.1f;  // 1 / PhysicsWorld::kWorldUnitsPerPhysicsUnit
constexpr float kToWorld = 10.f;

inline b2Vec2 toPhysics(Vec2 v) { return {v.x * kToPhysics, v.y * kToPhysics}; }
inline Vec2 toWorld(b2Vec2 v) { return {v.x * kToWorld, v.y * kToWorld}; }

// The object's world position in the plane, and moving it there (z is kept).
Vec2 worldXY(const Object& object);
void setWorldXY(Object& object, Vec2 p);
// The object's world scale along x and y, always positive.
Vec2 worldScaleXY(const Object& object);

// A body the world steps, with what the step compares against: the object's position
// when it was last synced (physics units) and whether the body is turned on. A body
// with a Rigidbody2D is on while that component is enabled and its object shown.
struct BodyLink {
  Object* object;
  b2Body* body;
  b2Vec2 position;
  bool enabled;
  const Component* rigidbody;
};

// The bodies of one type, in no fixed order. A body's place in the list is kept in its
// user data, so a body leaves at once without a search.
class BodyList {
 public:
  void add(Object& object, b2Body* body, const Component* rigidbody);
  void remove(b2Body* body);
  void reserve(std::size_t n) { links_.reserve(n); }
  std::vector<BodyLink>& links() { return links_; }
  const std::vector<BodyLink>& links() const { return links_; }
  std::size_t size() const { return links_.size(); }

 private:
  std::vector<BodyLink> links_;
};

}  // namespace physics
}  // namespace ct
