// The physics world in the real frame loop: real Box2D sensors, a real scene, contacts
// delivered after the step.

#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "test_world.h"

namespace ct {
namespace {

// Writes "me>other" for every contact start it is told of; may destroy its object then,
// as a bullet does.
struct Touches : Component {
  std::vector<std::string>* log = nullptr;
  bool destroyOnTouch = false;
  void onTriggerEnter(Object& other) override {
    log->push_back(object().name() + ">" + other.name());
    if (destroyOnTouch) scene().destroy(object());
  }
};

const BodyType kKinematic = BodyType::Kinematic;
const BodyType kDynamic = BodyType::Dynamic;

// Makes the test's objects, each with a Touches that writes into `log`.
struct Cast {
  std::vector<std::string> log;

  // An object with a trigger collider, a body of `type` (none: static) and a Touches.
  Object& thing(Scene& s, std::string name, Vec3 at, Vec2 size, const BodyType* type,
                Object* parent = nullptr) {
    Object& o = s.create(std::move(name), parent);
    o.transform.position = at;
    if (type) o.add<Rigidbody2D>().type = *type;
    o.add<BoxCollider2D>().size = size;
    o.add<Touches>().log = &log;
    return o;
  }
  Object& bullet(Scene& s, std::string name, Vec3 at, Vec2 velocity) {
    Object& o = thing(s, std::move(name), at, {4, 1}, &kDynamic);
    o.get<Rigidbody2D>()->setVelocity(velocity);
    return o;
  }
  Object& enemy(Scene& s, std::string name, Vec3 at, Object* parent = nullptr) {
    return thing(s, std::move(name), at, {10, 30}, &kKinematic, parent);
  }
};

using Log = std::vector<std::string>;

// The bullet flies into its target and through it: one start for both, the
// earlier-created object first. A bullet that destroys itself still lets the target hear
// of the contact, and its body goes with it.
TEST(Physics, BulletHitsOnceInCreationOrder) {
  struct Case {
    const BodyType* target;  // null: a static trigger
    bool targetFirst;
    bool bulletDies;
  };
  for (Case c : {Case{&kKinematic, true, false}, Case{&kKinematic, false, false}, Case{nullptr, true, false},
                 Case{nullptr, false, true}, Case{&kKinematic, false, true}}) {
    SCOPED_TRACE(testing::Message() << "kinematic " << (c.target != nullptr) << ", target first "
                                    << c.targetFirst << ", bullet dies " << c.bulletDies);
    Cast cast;
    test::World w([&](Scene& s) {
      auto target = [&] { cast.thing(s, "target", {50, 0, 0}, {10, 30}, c.target); };
      if (c.targetFirst) target();
      cast.bullet(s, "bullet", {0, 0, 0}, {100, 0}).get<Touches>()->destroyOnTouch = c.bulletDies;
      if (!c.targetFirst) target();
    });
    w.frames(90);  // 1.5 s: 150 units, well past the target
    EXPECT_EQ(cast.log, c.targetFirst ? (Log{"target>bullet", "bullet>target"}) : (Log{"bullet>target", "target>bullet"}));
    EXPECT_EQ(w.scene().physics().bodyCount(), c.bulletDies ? 1 : 2);
    EXPECT_EQ(w.scene().find("bullet") == nullptr, c.bulletDies);
  }
}

// Overlapping bodies start touching once; after they part, touching again is a new start.
TEST(Physics, StartsOncePerTouch) {
  Cast cast;
  Object* e = nullptr;
  test::World w([&](Scene& s) {
    e = &cast.enemy(s, "enemy", {0, 0, 0});
    cast.bullet(s, "bullet", {0, 0, 0}, {});
  });
  w.frames(30);
  EXPECT_EQ(cast.log, (Log{"enemy>bullet", "bullet>enemy"}));
  e->transform.position.x = 100;
  w.frames(5);
  e->transform.position.x = 2;
  w.frames(5);
  EXPECT_EQ(cast.log, (Log{"enemy>bullet", "bullet>enemy", "enemy>bullet", "bullet>enemy"}));
}

// Contacts that start in one step come in creation order: by the earlier object of each
// pair, then by the later one.
TEST(Physics, ContactsOfOneStepComeInCreationOrder) {
  Cast cast;
  test::World w([&](Scene& s) {
    cast.enemy(s, "e1", {0, 0, 0});
    cast.bullet(s, "b1", {0, 0, 0}, {});
    cast.enemy(s, "e2", {0, 0, 0});
    cast.bullet(s, "b2", {0, 0, 0}, {});
  });
  w.frames(2);
  EXPECT_EQ(cast.log, (Log{"e1>b1", "b1>e1", "e1>b2", "b2>e1", "b1>e2", "e2>b1", "b1>b2", "b2>b1", "e2>b2",
                        "b2>e2"}));
}

// Layers that are told not to touch never do; the others still touch.
TEST(Physics, LayersDecideWhoTouches) {
  struct Case {
    int bulletLayer, enemyLayer;
    bool touches;
  };
  for (Case c : {Case{1, 2, false}, Case{2, 1, false}, Case{1, 3, true}, Case{1, 1, true}, Case{0, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.bulletLayer << " with " << c.enemyLayer);
    Cast cast;
    test::World w([&](Scene& s) {
      s.physics().setLayersTouch(1, 2, false);
      cast.enemy(s, "enemy", {0, 0, 0}).get<BoxCollider2D>()->layer = c.enemyLayer;
      cast.bullet(s, "bullet", {0, 0, 0}, {}).get<BoxCollider2D>()->layer = c.bulletLayer;
    });
    w.frames(5);
    EXPECT_EQ(cast.log.size(), c.touches ? 2u : 0u);
  }
}

// Parting a pair of layers during play parts their bodies; joining it again touches anew.
TEST(Physics, LayersChangedDuringPlay) {
  Cast cast;
  test::World w([&](Scene& s) {
    cast.enemy(s, "enemy", {0, 0, 0}).get<BoxCollider2D>()->layer = 2;
    cast.bullet(s, "bullet", {0, 0, 0}, {}).get<BoxCollider2D>()->layer = 1;
  });
  w.frames(3);
  w.scene().physics().setLayersTouch(1, 2, false);
  w.frames(3);
  EXPECT_EQ(cast.log.size(), 2u);
  w.scene().physics().setLayersTouch(2, 1, true);
  w.frames(3);
  EXPECT_EQ(cast.log.size(), 4u);
}

// A kinematic body goes where its object goes, also when a parent moves it.
TEST(Physics, KinematicFollowsItsTransform) {
  Cast cast;
  Object* root = nullptr;
  test::World w([&](Scene& s) {
    root = &s.create("men");
    cast.enemy(s, "body", {0, 0, 0}, root);
    cast.bullet(s, "bullet", {200, 0, 0}, {});
  });
  w.frames(5);
  root->transform.position.x = 150;  // the body's edge at 155, the bullet's at 198
  w.frames(5);
  EXPECT_TRUE(cast.log.empty());
  root->transform.position.x = 195;
  w.frames(1);
  EXPECT_EQ(cast.log, (Log{"body>bullet", "bullet>body"}));
}

// A bullet keeps its speed in slow frames: 100 units a second, 10 units a 0.1 s frame.
TEST(Physics, FastBulletKeepsItsSpeedInSlowFrames) {
  Cast cast;
  Object* b = nullptr;
  test::World w([&](Scene& s) { b = &cast.bullet(s, "bullet", {0, 5, 3}, {100, 0}); });
  for (int i = 1; i <= 5; ++i) {
    w.frames(1, 0.1f);
    EXPECT_NEAR(b->worldPosition().x, 10.f * i, 1e-3f);
  }
  EXPECT_EQ(b->worldPosition().y, 5);
  EXPECT_EQ(b->worldPosition().z, 3);
  b->get<Rigidbody2D>()->setVelocity({0, -100});
  w.frames(1, 0.1f);
  EXPECT_NEAR(b->worldPosition().y, -5.f, 1e-3f);
}

// A paused game (no game time) moves nothing.
TEST(Physics, PausedWorldStandsStill) {
  Cast cast;
  Object* b = nullptr;
  test::World w([&](Scene& s) { b = &cast.bullet(s, "bullet", {0, 0, 0}, {100, 0}); });
  w.engine.time().setTimeScale(0);
  w.frames(10);
  EXPECT_EQ(b->worldPosition().x, 0);
}

// A bullet that leaves the world bounds is destroyed with its object; one inside stays.
TEST(Physics, LeavingTheBoundsDestroys) {
  Cast cast;
  test::World w([&](Scene& s) {
    s.physics().setBounds({-100, -100, 50, 100});
    cast.bullet(s, "away", {0, 0, 0}, {100, 0});
    cast.bullet(s, "stays", {0, 50, 0}, {0, 10});
  });
  w.frames(29);  // 48.3 units
  EXPECT_NE(w.scene().find("away"), nullptr);
  w.frames(2);  // 51.7 units: out
  EXPECT_EQ(w.scene().find("away"), nullptr);
  EXPECT_NE(w.scene().find("stays"), nullptr);
  EXPECT_EQ(w.scene().physics().bodyCount(), 1);
}

// A hidden object touches nothing; shown again, it touches what overlaps it where its
// object is now.
TEST(Physics, HiddenObjectDoesNotTouch) {
  Cast cast;
  Object* root = nullptr;
  Object* b = nullptr;
  test::World w([&](Scene& s) {
    root = &s.create("men");
    root->setActive(false);
    cast.enemy(s, "body", {0, 0, 0}, root);
    b = &cast.bullet(s, "bullet", {0, 0, 0}, {});
  });
  w.frames(10);
  EXPECT_TRUE(cast.log.empty());
  root->setActive(true);
  w.frames(3);
  EXPECT_EQ(cast.log, (Log{"body>bullet", "bullet>body"}));
  root->setActive(false);
  w.frames(3);
  root->setActive(true);
  w.frames(3);
  EXPECT_EQ(cast.log.size(), 4u);
  b->setActive(false);
  w.frames(1);
  b->transform.position.x = 100;
  b->setActive(true);
  w.frames(3);
  EXPECT_EQ(cast.log.size(), 4u);
  EXPECT_EQ(b->worldPosition().x, 100);
}

// A collider's size and offset grow with its object's world scale, which stays positive
// when the object is turned round (the offset does not turn with it).
TEST(Physics, ColliderScalesWithItsObject) {
  struct Case {
    float offsetX;
    Vec3 euler;
    bool touches;
  };
  // At scale 3 a collider 2 wide covers 9..15 at offset 4 and 15..21 at offset 6; the
  // bullet at 20 covers 18..22.
  for (Case c : {Case{4, {}, false}, Case{6, {}, true}, Case{6, {0, 180, 0}, true}}) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offsetX << ", turned " << c.euler.y);
    Cast cast;
    test::World w([&](Scene& s) {
      Object& root = s.create("root");
      root.transform.scale = {3, 3, 1};
      root.transform.euler = c.euler;
      BoxCollider2D& box = *cast.enemy(s, "enemy", {0, 0, 0}, &root).get<BoxCollider2D>();
      box.size = {2, 2};
      box.offset = {c.offsetX, 0};
      cast.bullet(s, "bullet", {20, 0, 0}, {});
    });
    w.frames(3);
    EXPECT_EQ(cast.log.size(), c.touches ? 2u : 0u);
  }
}

}  // namespace
}  // namespace ct
