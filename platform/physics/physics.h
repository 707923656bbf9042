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
//
// A dynamic body owns its object's position: after each step the body's place is written
// to the object. A kinematic body follows its object, whatever moves it. Bodies and
// fixtures are made when an object joins the frame order (attach) and go with it
// (detach); colliders or bodies added to an object after it joined take no part.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2World;
class b2Body;
class b2Fixture;

namespace ct {

class Object;
class PhysicsWorld;
class Scene;

enum class BodyType { Kinematic, Dynamic };

// A physics body on an object. Its velocity is in world units per second and moves
// dynamic bodies only; it may be set before the body exists.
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

// A box-shaped trigger collider, centred on the object plus `offset`, in world units,
// scaled by the object's world scale (taken when the object joins). It sits on the
// object's Rigidbody2D, or on a static body of its own object when there is none. The
// box never turns: an object that turns round keeps its collider where it was, so the
// colliders of turning bodies are best centred on them.
class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
  int layer = 0;  // 0..kLayerCount-1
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
  static constexpr int kLayerCount = 16;

  explicit PhysicsWorld(Scene& scene);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // Whether layers a and b can touch (all pairs can, until told otherwise).
  void setLayersTouch(int a, int b, bool touch);
  void setBounds(WorldBounds bounds) { bounds_ = bounds; }
  const WorldBounds& bounds() const { return bounds_; }

  // The physics phase of a frame: turns the bodies of hidden objects off and of shown
  // ones on, syncs kinematic bodies to their transforms, steps `dt` seconds of game
  // time, writes dynamic bodies back to their transforms (destroying those outside the
  // bounds), and records the contacts that began. A step of no time (a paused game)
  // does nothing. Not to be called from inside itself (a trigger-contact step).
  void step(float dt);
  // Hands the contacts of the last step to both objects, in creation order. The engine
  // calls it after the start steps, so a new enemy has found what it reaches before its
  // first contact.
  void deliverContacts();

  // Scene bookkeeping: an object's body and fixtures are made when it joins the frame
  // order and go when it is released. Each call covers the object alone, not its
  // children. Not during a step.
  void attach(Object& object);
  void detach(Object& object);
  // Room for the bodies of that many objects, so that no frame grows the lists.
  void reserve(std::size_t objects);
  int bodyCount() const;

 private:
  friend class Rigidbody2D;
  friend class BoxCollider2D;
  struct Impl;
  void makeBody(Object& object, Rigidbody2D* rigidbody);
  void destroyBody(b2Body* body);
  void forget(Rigidbody2D& rigidbody);
  void forget(BoxCollider2D& collider);
  void syncBodies();
  void writeBack();
  static void deliver(Object& to, Object& other);

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  WorldBounds bounds_;
};

}  // namespace ct
