// The physics frame at a battle's scale and at ten times it: one kinematic body for
// every five dynamic ones, spread along a wide street at a constant density. Kinematic
// bodies are moved by their transforms every frame; dynamic ones fly at bullet speed and
// turn back now and then, so the crowd stays where it is. BM_Box2DRaw steps the same
// bodies straight on Box2D and does by hand what the physics world does for them: the
// kinematic SetTransform, the write-back of dynamic positions, a listener that counts.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct {
namespace {

constexpr float kDt = 1.f / 60;
constexpr int kWarmupFrames = 60;
constexpr int kTurnFrames = 120;  // a bullet turns back every 2 s: 200 units out and back
constexpr float kSpeed = 100;
constexpr float kSway = 20;  // how far a kinematic body walks to each side
constexpr int kBulletLayer = 1;
constexpr int kEnemyLayer = 2;
constexpr Vec2 kBulletSize{4, 1};
constexpr Vec2 kEnemySize{10, 30};

struct Placed {
  Vec2 at;
  Vec2 velocity;
  bool kinematic;
};

// n bodies on a street 2n units long and 200 high, the same for both benchmarks.
std::vector<Placed> layout(int n) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(0, 2.f * n), y(0, 200), angle(0, 6.2831853f);
  std::vector<Placed> bodies;
  for (int i = 0; i < n; ++i) {
    bool kinematic = i % 6 == 0;
    float a = angle(rng);
    Vec2 v = kinematic ? Vec2{} : Vec2{std::cos(a) * kSpeed, std::sin(a) * kSpeed};
    bodies.push_back({{x(rng), y(rng)}, v, kinematic});
  }
  return bodies;
}

Vec2 swayed(Vec2 at, int i, int frame) { return {at.x + kSway * std::sin(frame * 0.05f + i), at.y}; }
bool turnsBack(int i, int frame) { return (frame + i) % kTurnFrames == 0; }

// The bodies that a frame moves, in our physics and in raw Box2D alike: walkers sway
// about where they were placed, bullets turn back now and then.
template <class Body>
struct Walker {
  Body* body;
  Vec2 at;
  int i;
};
template <class Body>
struct Bullet {
  Body* body;
  int i;
};

struct Hits : Component {
  int* count = nullptr;
  void onTriggerEnter(Object&) override { ++*count; }
};

// Times steady frames, after the first ones have sized every list. `contacts()` is the
// number of contacts started so far.
template <class Frame, class Contacts>
void runFrames(benchmark::State& state, Frame frame, Contacts contacts) {
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  std::uint64_t allocations = ct_bench_allocations();
  int contactsBefore = contacts();
  for (auto _ : state) frame();
  double frames = double(state.iterations());
  state.counters["allocs_per_frame"] = double(ct_bench_allocations() - allocations) / frames;
  state.counters["contacts_per_frame"] = (contacts() - contactsBefore) / frames;
}

void BM_PhysicsFrame(benchmark::State& state) {
  const std::vector<Placed> bodies = layout(int(state.range(0)));
  SaveStore store(":memory:");
  Engine engine(store, 1);
  std::vector<Walker<Object>> walkers;
  std::vector<Bullet<Rigidbody2D>> bullets;
  int hits = 0;
  engine.scenes().add(0, "bench", [&](Scene& s) {
    s.physics().setLayersTouch(kBulletLayer, kBulletLayer, false);
    for (int i = 0; i < int(bodies.size()); ++i) {
      const Placed& p = bodies[i];
      Object& o = s.create(p.kinematic ? "enemy" : "bullet");
      o.transform.position = {p.at.x, p.at.y, 0};
      auto& body = o.add<Rigidbody2D>();
      body.type = p.kinematic ? BodyType::Kinematic : BodyType::Dynamic;
      body.setVelocity(p.velocity);
      auto& box = o.add<BoxCollider2D>();
      box.size = p.kinematic ? kEnemySize : kBulletSize;
      box.layer = p.kinematic ? kEnemyLayer : kBulletLayer;
      o.add<Hits>().count = &hits;
      if (p.kinematic)
        walkers.push_back({&o, p.at, i});
      else
        bullets.push_back({&body, i});
    }
  });
  engine.scenes().openNow(0);
  PhysicsWorld& physics = engine.scene().physics();
  int frame = 0;
  runFrames(
      state,
      [&] {
        for (const auto& w : walkers) {
          Vec2 p = swayed(w.at, w.i, frame);
          w.body->transform.position = {p.x, p.y, 0};
        }
        for (const auto& b : bullets)
          if (turnsBack(b.i, frame)) b.body->setVelocity(b.body->velocity() * -1);
        physics.step(kDt);
        physics.deliverContacts();
        ++frame;
      },
      [&] { return hits / 2; });  // both objects of a contact hear of it
}

struct CountBegins : b2ContactListener {
  int begins = 0;
  void BeginContact(b2Contact*) override { ++begins; }
};

b2Body* rawBody(b2World& world, const Placed& p) {
  constexpr float kToPhysics = 1 / PhysicsWorld::kWorldUnitsPerPhysicsUnit;
  b2BodyDef def;
  def.type = p.kinematic ? b2_kinematicBody : b2_dynamicBody;
  def.position.Set(p.at.x * kToPhysics, p.at.y * kToPhysics);
  def.linearVelocity.Set(p.velocity.x * kToPhysics, p.velocity.y * kToPhysics);
  def.fixedRotation = true;
  b2Body* body = world.CreateBody(&def);
  Vec2 size = p.kinematic ? kEnemySize : kBulletSize;
  b2PolygonShape box;
  box.SetAsBox(size.x * 0.5f * kToPhysics - b2_polygonRadius, size.y * 0.5f * kToPhysics - b2_polygonRadius);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.density = 0;
  fixture.filter.categoryBits = std::uint16_t(1u << (p.kinematic ? kEnemyLayer : kBulletLayer));
  fixture.filter.maskBits = p.kinematic ? 0xffff : std::uint16_t(~(1u << kBulletLayer));
  body->CreateFixture(&fixture);
  return body;
}

void BM_Box2DRaw(benchmark::State& state) {
  constexpr float kToPhysics = 1 / PhysicsWorld::kWorldUnitsPerPhysicsUnit;
  const std::vector<Placed> bodies = layout(int(state.range(0)));
  CountBegins listener;
  b2World world(b2Vec2(0, 0));
  world.SetContactListener(&listener);
  world.SetAllowSleeping(false);  // the physics world's settings
  world.SetContinuousPhysics(false);
  std::vector<Walker<b2Body>> walkers;
  std::vector<Bullet<b2Body>> bullets;
  std::vector<Vec2> positions(bodies.size());
  for (int i = 0; i < int(bodies.size()); ++i) {
    b2Body* body = rawBody(world, bodies[i]);
    if (bodies[i].kinematic)
      walkers.push_back({body, bodies[i].at, i});
    else
      bullets.push_back({body, i});
  }
  int frame = 0;
  runFrames(
      state,
      [&] {
        for (const auto& w : walkers) {
          Vec2 p = swayed(w.at, w.i, frame);
          w.body->SetTransform(b2Vec2(p.x * kToPhysics, p.y * kToPhysics), 0);
        }
        for (const auto& b : bullets)
          if (turnsBack(b.i, frame)) b.body->SetLinearVelocity(-b.body->GetLinearVelocity());
        world.Step(kDt, 8, 3);  // the physics world's iteration counts
        for (const auto& b : bullets) {
          b2Vec2 p = b.body->GetPosition();
          positions[b.i] = {p.x * PhysicsWorld::kWorldUnitsPerPhysicsUnit, p.y * PhysicsWorld::kWorldUnitsPerPhysicsUnit};
        }
        benchmark::DoNotOptimize(positions.data());
        ++frame;
      },
      [&] { return listener.begins; });
}

// Each load's pair runs side by side, so that neither runs in a heap left scattered by
// the other load.
BENCHMARK(BM_PhysicsFrame)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DRaw)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsFrame)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DRaw)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
