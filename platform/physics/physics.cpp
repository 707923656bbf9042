#include "platform/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

#include "platform/core/object.h"
#include "platform/physics/physics_bodies.h"
#include "platform/physics/physics_contacts.h"
#include "platform/core/scene.h"

namespace ct {

using physics::BodyLink;
using physics::BodyList;
using physics::toPhysics;
using physics::toWorld;

namespace {
// Sensors have no constraints to solve, so the iteration counts cost next to nothing.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::uint16_t kAllLayers = 0xffff;

b2BodyType box2dType(const Rigidbody2D* rigidbody) {
  if (!rigidbody) return b2_staticBody;
  return rigidbody->type == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
}

// Box2D rounds a polygon's corners with a skin of b2_polygonRadius; the box is shrunk by
// it so that its edges lie where the collider says.
b2PolygonShape boxShape(const BoxCollider2D& collider, Vec2 scale) {
  assert(collider.size.x > 0 && collider.size.y > 0 && "a collider needs a size");
  constexpr float kMinHalf = 0.1f * b2_linearSlop;
  float hx = std::max(collider.size.x * scale.x * 0.5f * physics::kToPhysics - b2_polygonRadius, kMinHalf);
  float hy = std::max(collider.size.y * scale.y * 0.5f * physics::kToPhysics - b2_polygonRadius, kMinHalf);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, toPhysics({collider.offset.x * scale.x, collider.offset.y * scale.y}), 0);
  return shape;
}

bool outside(Vec2 p, const WorldBounds& b) {
  return p.x < b.left || p.x > b.right || p.y < b.bottom || p.y > b.top;
}
}  // namespace

struct PhysicsWorld::Impl {
  Impl() : world(b2Vec2(0, 0)) {
    world.SetContactListener(&contacts);
    // A sleeping body misses a kinematic body set down on it; bullets never rest anyway.
    world.SetAllowSleeping(false);
    // Sensors never stop at a time of impact, so that pass would find nothing.
    world.SetContinuousPhysics(false);
    for (auto& m : masks) m = kAllLayers;
  }

  BodyList& list(b2BodyType type) {
    return type == b2_dynamicBody ? dynamic : type == b2_kinematicBody ? kinematic : statics;
  }
  b2Filter filter(int layer) const {
    assert(layer >= 0 && layer < kLayerCount && "collider layer out of range");
    layer = std::clamp(layer, 0, kLayerCount - 1);
    b2Filter f;
    f.categoryBits = static_cast<std::uint16_t>(1u << layer);
    f.maskBits = masks[layer];
    return f;
  }

  physics::ContactRecorder contacts;  // outlives the world that calls it
  b2World world;
  BodyList kinematic;
  BodyList dynamic;
  BodyList statics;
  std::uint16_t masks[kLayerCount];
  bool stepping = false;
};

void Rigidbody2D::setVelocity(Vec2 v) {
  velocity_ = v;
  if (body_ && type == BodyType::Dynamic) body_->SetLinearVelocity(toPhysics(v));
}

// An object torn down with its scene leaves the world piece by piece, in the order of
// its components; a released object has left it already.
Rigidbody2D::~Rigidbody2D() {
  if (body_) object().scene().physics().forget(*this);
}

BoxCollider2D::~BoxCollider2D() {
  if (fixture_) object().scene().physics().forget(*this);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}

// Objects still in the world when it goes are told that their bodies are gone.
PhysicsWorld::~PhysicsWorld() {
  for (BodyList* list : {&impl_->kinematic, &impl_->dynamic, &impl_->statics}) {
    for (BodyLink& link : list->links()) {
      for (const auto& c : link.object->components()) {
        if (auto* rigidbody = dynamic_cast<Rigidbody2D*>(c.get())) rigidbody->body_ = nullptr;
        if (auto* collider = dynamic_cast<BoxCollider2D*>(c.get())) {
          collider->fixture_ = nullptr;
          collider->staticBody_ = nullptr;
        }
      }
    }
  }
}

void PhysicsWorld::setLayersTouch(int a, int b, bool touch) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && "layer out of range");
  auto set = [touch](std::uint16_t& mask, int layer) {
    mask = static_cast<std::uint16_t>(touch ? mask | (1u << layer) : mask & ~(1u << layer));
  };
  set(impl_->masks[a], b);
  set(impl_->masks[b], a);
  for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext()) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      auto* collider = reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer);
      f->SetFilterData(impl_->filter(collider->layer));
    }
  }
}

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

void PhysicsWorld::reserve(std::size_t objects) {
  for (auto* list : {&impl_->kinematic, &impl_->dynamic, &impl_->statics}) list->reserve(objects);
}

void PhysicsWorld::attach(Object& object) {
  assert(!impl_->stepping && "bodies join at the scene's flush, not during the physics step");
  Rigidbody2D* rigidbody = nullptr;
  bool hasCollider = false;
  for (const auto& c : object.components()) {
    if (auto* r = dynamic_cast<Rigidbody2D*>(c.get()); r && !rigidbody) rigidbody = r;
    if (auto* collider = dynamic_cast<BoxCollider2D*>(c.get())) {
      if (collider->fixture_) return;  // joined already
      hasCollider = true;
    }
  }
  if (rigidbody && rigidbody->body_) return;
  if (rigidbody || hasCollider) makeBody(object, rigidbody);
}

void PhysicsWorld::makeBody(Object& object, Rigidbody2D* rigidbody) {
  b2BodyDef def;
  def.type = box2dType(rigidbody);
  def.position = toPhysics(physics::worldXY(object));
  def.fixedRotation = true;
  def.enabled = object.activeInHierarchy() && (!rigidbody || rigidbody->enabled());
  if (def.type == b2_dynamicBody) def.linearVelocity = toPhysics(rigidbody->velocity_);
  b2Body* body = impl_->world.CreateBody(&def);

  Vec2 scale = physics::worldScaleXY(object);
  for (const auto& c : object.components()) {
    auto* collider = dynamic_cast<BoxCollider2D*>(c.get());
    if (!collider) continue;
    b2PolygonShape shape = boxShape(*collider, scale);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = true;
    fixture.density = 0;
    fixture.filter = impl_->filter(collider->layer);
    fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(collider);
    collider->fixture_ = body->CreateFixture(&fixture);
    if (!rigidbody) collider->staticBody_ = body;
  }
  if (rigidbody) rigidbody->body_ = body;
  impl_->list(def.type).add(object, body, rigidbody);
}

void PhysicsWorld::detach(Object& object) {
  assert(!impl_->stepping && "bodies leave at the scene's flush, not during the physics step");
  for (const auto& c : object.components()) {
    if (auto* rigidbody = dynamic_cast<Rigidbody2D*>(c.get()); rigidbody && rigidbody->body_) {
      b2Body* body = rigidbody->body_;
      rigidbody->body_ = nullptr;
      destroyBody(body);
    } else if (auto* collider = dynamic_cast<BoxCollider2D*>(c.get()); collider && collider->staticBody_) {
      destroyBody(collider->staticBody_);
    }
  }
}

// Forgets the colliders on the body and removes it from the world.
void PhysicsWorld::destroyBody(b2Body* body) {
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    auto* collider = reinterpret_cast<BoxCollider2D*>(f->GetUserData().pointer);
    collider->fixture_ = nullptr;
    collider->staticBody_ = nullptr;
  }
  impl_->list(body->GetType()).remove(body);
  impl_->world.DestroyBody(body);
}

void PhysicsWorld::forget(Rigidbody2D& rigidbody) {
  b2Body* body = rigidbody.body_;
  rigidbody.body_ = nullptr;
  destroyBody(body);
}

// Colliders that went before the body have taken their fixtures with them; the last
// collider of a static body takes the body.
void PhysicsWorld::forget(BoxCollider2D& collider) {
  b2Body* body = collider.fixture_->GetBody();
  body->DestroyFixture(collider.fixture_);
  collider.fixture_ = nullptr;
  collider.staticBody_ = nullptr;
  if (body->GetType() == b2_staticBody && !body->GetFixtureList()) destroyBody(body);
}

void PhysicsWorld::step(float dt) {
  assert(!impl_->stepping && "the physics step was called from inside itself");
  if (impl_->stepping) return;
  // A paused game stands still: nothing moves, nothing touches.
  if (dt <= 0) return;
  impl_->stepping = true;
  syncBodies();
  impl_->contacts.clear();
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  writeBack();
  impl_->stepping = false;
}

// Bodies of hidden objects (or disabled rigidbodies) are turned off, those shown again
// come back where their objects are now; kinematic bodies move to their objects.
void PhysicsWorld::syncBodies() {
  auto follow = [](BodyLink& link) {
    b2Vec2 p = toPhysics(physics::worldXY(*link.object));
    if (p == link.position) return;
    link.position = p;
    link.body->SetTransform(p, 0);
  };
  auto turn = [&follow](BodyLink& link) {
    bool active = link.object->activeInHierarchy() && (!link.rigidbody || link.rigidbody->enabled());
    if (active == link.enabled) return active;
    link.enabled = active;
    if (active) follow(link);
    link.body->SetEnabled(active);
    return active;
  };
  for (BodyLink& link : impl_->statics.links()) turn(link);
  for (BodyLink& link : impl_->dynamic.links()) turn(link);
  for (BodyLink& link : impl_->kinematic.links())
    if (turn(link)) follow(link);
}

// Dynamic bodies move their objects; those that left the world bounds go with them.
void PhysicsWorld::writeBack() {
  for (BodyLink& link : impl_->dynamic.links()) {
    if (!link.enabled) continue;
    b2Vec2 p = link.body->GetPosition();
    Vec2 world = toWorld(p);
    if (p != link.position) {
      link.position = p;
      physics::setWorldXY(*link.object, world);
    }
    if (outside(world, bounds_) && !link.object->markedForDestruction()) scene_.destroy(*link.object);
  }
}

void PhysicsWorld::deliverContacts() {
  assert(!impl_->stepping);
  impl_->contacts.sort();
  for (const physics::ContactPair& pair : impl_->contacts.pairs()) {
    Object* first = pair.first.get();
    Object* second = pair.second.get();
    if (!first || !second) continue;
    deliver(*first, *second);
    deliver(*second, *first);
  }
  impl_->contacts.clear();
}

// Components added by a trigger-contact step wait for the next contact.
void PhysicsWorld::deliver(Object& to, Object& other) {
  const auto& components = to.components();
  for (std::size_t i = 0, n = components.size(); i < n; ++i)
    if (components[i]->enabled()) components[i]->onTriggerEnter(other);
}

}  // namespace ct
