#pragma once
// 2D physics over Box2D 2.4, used only for trigger contacts: every collider is a
// sensor. Bullets are dynamic bodies with a set velocity; characters and enemies are
// kinematic bodies that follow their objects' transforms; a collider on an object with
// no body is static. The start of a contact is recorded during the step and delivered
// after it to both objects (Component::onTriggerEnter), sorted by creation order, so a
// seeded run replays exactly. Collision layers decide which pairs can touch. Dynamic
// bodies that leave the scene's world bounds are destroyed with their objects.
//
// Box2D moves a body at most b2_maxTranslation (2 physics units) per step, so the world
// runs at 1 physics unit = 10 world units: a bullet at 100 units a second travels 1
// physics unit even in a slow 0.1 s frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class b2World;
class b2Body;
class b2Fixture;

namespace ct {

class Object;
class PhysicsWorld;

enum class BodyType { Kinematic, Dynamic };

// A physics body on an object. Its velocity is in world units per second.
class Rigidbody2D : public Component {
 public:
  BodyType type = BodyType::Kinematic;
  void setVelocity(Vec2 v);
  Vec2 velocity() const { return velocity_; }
  ~Rigidbody2D() override;

 private:
  friend class PhysicsWorld;
  Vec2 velocity_;
  b2Body* body_ = nullptr;
};

// A box-shaped trigger collider, centred on the object plus `offset`, in world units.
class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
  int layer = 0;  // 0..15
  ~BoxCollider2D() override;

 private:
  friend class PhysicsWorld;
  b2Fixture* fixture_ = nullptr;
  b2Body* staticBody_ = nullptr;
};

struct WorldBounds {
  float left = -1e6f, bottom = -1e6f, right = 1e6f, top = 1e6f;
};

class PhysicsWorld {
 public:
  static constexpr float kWorldUnitsPerPhysicsUnit = 10.f;

  explicit PhysicsWorld(class Scene& scene);
  ~PhysicsWorld();

  // Whether layers a and b can touch (all pairs can, until told otherwise).
  void setLayersTouch(int a, int b, bool touch);
  void setBounds(WorldBounds bounds) { bounds_ = bounds; }
  const WorldBounds& bounds() const { return bounds_; }

  // The physics phase of a frame: syncs kinematic bodies to their transforms, steps
  // `dt` seconds of game time, writes dynamic bodies back to their transforms,
  // delivers the contacts that began, and destroys bodies outside the bounds.
  void step(float dt);

  // Scene bookkeeping: bodies join when their objects join the frame order, leave
  // when their objects are released or hidden.
  void attach(Object& object);
  void detach(Object& object);
  int bodyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  WorldBounds bounds_;
};

}  // namespace ct
