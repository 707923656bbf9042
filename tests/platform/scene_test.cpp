#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/engine.h"
#include "platform/core/math.h"
#include "test_world.h"

namespace ct {
namespace {

using test::Journal;
using test::World;

TEST(Scene, StepsRunInTreeOrderAndStartOnceBeforeTheFirstUpdate) {
  std::vector<std::string> log;
  World w([&](Scene& s) {
    Object& a = s.create("a");
    a.add<Journal>(log, "a1");
    a.add<Journal>(log, "a2");
    Object& child = s.create("child", &a);
    child.add<Journal>(log, "c");
    s.create("b").add<Journal>(log, "b");
  });
  w.frames(2);
  std::vector<std::string> want = {"a1.start", "a2.start", "c.start", "b.start",
                                   "a1.update", "a2.update", "c.update", "b.update",
                                   "a1.update", "a2.update", "c.update", "b.update"};
  EXPECT_EQ(log, want);
}

TEST(Scene, DisabledOrHiddenComponentsGetNoStepsAndStartWhenFirstEnabled) {
  std::vector<std::string> log;
  Journal* late = nullptr;
  Object* hidden = nullptr;
  World w([&](Scene& s) {
    late = &s.create("late").add<Journal>(log, "late");
    late->setEnabled(false);
    hidden = &s.create("hidden");  // a panel: only what it holds has steps
    s.create("child", hidden).add<Journal>(log, "child");
    hidden->setActive(false);
  });
  w.frames(3);
  EXPECT_TRUE(log.empty());
  late->setEnabled(true);
  w.frames(1);
  late->setEnabled(false);
  late->setEnabled(true);
  hidden->setActive(true);
  w.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"late.start", "late.update", "child.start", "late.update",
                                           "child.update"}));
}

TEST(Scene, AStartStepThatEnablesALaterComponentStartsItInTheSameFrame) {
  std::vector<std::string> log;
  struct Enabler : Component {
    Component* other = nullptr;
    void start() override { other->setEnabled(true); }
  };
  World w([&](Scene& s) {
    Object& gm = s.create("GameManager");
    auto& e = gm.add<Enabler>();
    auto& j = gm.add<Journal>(log, "person");
    j.setEnabled(false);
    e.other = &j;
  });
  w.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"person.start", "person.update"}));
}


// A frame step that switches components further on takes effect in the same pass, and
// a component with no frame step of its own leaves the others' order as it was.
TEST(Scene, AFrameStepThatSwitchesLaterComponentsActsInTheSamePass) {
  std::vector<std::string> log;
  Journal* switcher = nullptr;
  Journal* b = nullptr;
  Object* panel = nullptr;
  Object* shown = nullptr;
  World w([&](Scene& s) {
    switcher = &s.create("a").add<Journal>(log, "a");
    s.create("quiet").add<Component>();
    b = &s.create("b").add<Journal>(log, "b");
    panel = &s.create("panel");
    s.create("c", panel).add<Journal>(log, "c");
    shown = &s.create("d");
    shown->add<Journal>(log, "d");
  });
  w.frames(1);
  shown->setActive(false);
  switcher->onUpdate = [&] {
    b->setEnabled(false);
    panel->setActive(false);
    shown->setActive(true);
  };
  log.clear();
  w.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "d.update"}));
  switcher->onUpdate = [&] {
    b->setEnabled(true);
    panel->setActive(true);
  };
  log.clear();
  w.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "c.update", "d.update"}));
}
TEST(Scene, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
  std::vector<std::string> log;
  ObjectRef doomedRef, childRef;
  World w([&](Scene& s) {
    Object& killer = s.create("killer");
    auto& j = killer.add<Journal>(log, "killer");
    Object& doomed = s.create("doomed");
    doomed.add<Journal>(log, "doomed");
    childRef = s.create("child", &doomed).ref();
    doomedRef = doomed.ref();
    j.onUpdate = [&] {
      if (Object* d = doomedRef.get()) d->scene().destroy(*d);
    };
  });
  w.frames(1);
  // Destroyed during the frame, the object still ran its step and the handle held.
  EXPECT_EQ(log.back(), "doomed.update");
  EXPECT_FALSE(doomedRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(w.scene().find("doomed"), nullptr);
  log.clear();
  w.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"killer.update"}));
}

// An object that, as it goes, takes another object with it.
struct TakesAlong : Component {
  ObjectRef other;
  explicit TakesAlong(ObjectRef o) : other(o) {}
  ~TakesAlong() override {
    if (Object* o = other.get()) o->scene().destroy(*o);
  }
};

// A handle kept past its scene (as the ad overlay keeps its own): after a scene load it
// reads as empty, even when the new scene stands where the old one stood.
TEST(Scene, HandlesIntoASceneThatHasGoneReadEmptyWhateverStandsAtItsAddress) {
  World w([](Scene& s) { s.create("o").add<TakesAlong>(ObjectRef()); });
  const Scene* first = &w.scene();
  ObjectRef object = *w.scene().find("o");
  Ref<TakesAlong> component = w.scene().find("o")->get<TakesAlong>();
  bool addressTakenAgain = false;
  for (int load = 0; load < 4; ++load) {
    w.engine.scenes().load(0);
    w.frames(1);
    addressTakenAgain |= &w.scene() == first;
    EXPECT_EQ(object.get(), nullptr) << "after load " << load;
    EXPECT_EQ(component.get(), nullptr) << "after load " << load;
    ASSERT_NE(w.scene().find("o"), nullptr);
    EXPECT_NE(ObjectRef(*w.scene().find("o")), object);
  }
  // The case the identity is for (the heap usually gives the address out again).
  if (!addressTakenAgain) std::printf("note: no scene stood at the first one's address\n");
}

// Destroying from a destructor, while the end of the frame removes objects: what it
// names goes too, in the same flush, and nothing else is lost or removed twice.
TEST(Scene, AnObjectDestroyedWhileObjectsAreRemovedGoesInTheSameFlush) {
  struct Case {
    const char* what;
    bool otherAlsoDoomed;  // the other object was destroyed this frame as well
    bool otherInsideDoomed;  // the other object hangs under the one destroyed
  } cases[] = {
      {"a standing object with children", false, false},
      {"an object destroyed in the same frame", true, false},
      {"a child of the object going", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectRef first, other, grandchild;
    World w([&](Scene& s) {
      for (int i = 0; i < 30; ++i) s.create("filler" + std::to_string(i));  // room for the list to grow
      Object& go = s.create("go");
      for (int i = 0; i < 20; ++i) s.create("part" + std::to_string(i), &go);
      Object& o = s.create("other", c.otherInsideDoomed ? &go : nullptr);
      for (int i = 0; i < 40; ++i) s.create("piece" + std::to_string(i), &o);
      grandchild = s.create("grandchild", o.children()[3]).ref();
      other = o.ref();
      go.add<TakesAlong>(other);
      first = go.ref();
    });
    const int before = w.scene().objectCount();
    w.scene().destroy(*first);
    if (c.otherAlsoDoomed) w.scene().destroy(*other);
    w.frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(other);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(w.scene().objectCount(), before - 21 - 42);
    EXPECT_EQ(w.scene().findAny("other"), nullptr);
    EXPECT_NE(w.scene().findAny("filler29"), nullptr);
    w.frames(2);
    EXPECT_EQ(w.scene().objectCount(), 30);
  }
}

// The same when the whole scene goes with a scene load, where objects go in the order
// of their slots: here a child (in a slot given out again) goes before the object whose
// destructor destroys its parent. Caught by the sanitizer build.
TEST(Scene, ASceneWhoseObjectsDestroyOthersAsTheyGoIsReplacedCleanly) {
  ObjectRef parent;
  World w([&](Scene& s) {
    s.create("filler");
    Object& taker = s.create("taker");
    parent = s.create("parent").ref();
    taker.add<TakesAlong>(parent);
  });
  w.scene().destroy(*w.scene().find("filler"));
  w.frames(1);
  w.scene().create("child", parent.get());
  w.frames(1);
  w.engine.scenes().load(0);
  w.frames(1);
  EXPECT_EQ(w.scene().objectCount(), 3);
}

// Many frames of objects joining and leaving, as in a battle: the frame steps and the
// frame order stay those of the tree, and a late start is still found.
TEST(Scene, ObjectsComingAndGoingKeepTheFrameOrderOfTheTree) {
  struct Step : Component {
    std::vector<std::string>* log = nullptr;
    void update() override { log->push_back(object().name()); }
  };
  std::vector<std::string> log;
  auto add = [&](Scene& s, const std::string& name) {
    Object& o = s.create(name);
    o.add<Component>();  // no frame step of its own
    o.add<Step>().log = &log;
    s.create(name + ".part", &o).add<Step>().log = &log;
  };
  World w([&](Scene& s) {
    for (char c : std::string("abcdefgh")) add(s, std::string(1, c));
  });
  Scene& s = w.scene();
  auto treeOrder = [&](std::vector<std::string>& names, std::vector<Component*>& components) {
    s.forEachObject([&](Object& o) {
      for (const auto& c : o.components()) components.push_back(c.get());
      if (o.components().size() > 0) names.push_back(o.name());
    });
  };
  w.frames(1);
  for (int round = 0; round < 12; ++round) {
    s.destroy(*s.roots()[std::size_t(round % 3)]);
    add(s, "n" + std::to_string(round));
    if (round == 7) s.roots().back()->components()[1]->setEnabled(false);
    w.frames(1);  // the removal and the newcomers take effect at its end
    log.clear();
    w.frames(1);
    std::vector<std::string> names;
    std::vector<Component*> want, order;
    treeOrder(names, want);
    for (Component* c : s.frameOrder())
      if (c) order.push_back(c);
    EXPECT_EQ(order, want) << "round " << round;
    if (round >= 7) std::erase(names, "n7");
    EXPECT_EQ(log, names) << "round " << round;
  }
  s.findAny("n7")->components()[1]->setEnabled(true);
  log.clear();
  w.frames(1);
  EXPECT_NE(std::find(log.begin(), log.end(), "n7"), log.end());
}

TEST(Scene, CopiesOfTemplatesJoinTheFrameOrderAtTheFlushAndStartNextFrame) {
  std::vector<std::string> log;
  const Template* bullet = nullptr;
  World w([&](Scene& s) {
    bullet = s.addTemplate("Bullet", [&](Object& root) {
      root.setTag("Bullet");
      root.add<Journal>(log, "bullet");
      s.create("trail", &root);
    });
    auto& gun = s.create("gun").add<Journal>(log, "gun");
    gun.onUpdate = [&] {
      if (w.engine.time().frameCount() == 1) s.instantiate(*bullet, {3, 4, 0});
    };
  });
  (void)w;
  w.frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"gun.start", "gun.update", "bullet.start", "gun.update",
                                           "bullet.update"}));
  Object* b = w.scene().find("Bullet");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->worldPosition(), (Vec3{3, 4, 0}));
  EXPECT_NE(w.scene().find("/Bullet/trail"), nullptr);
  EXPECT_EQ(w.scene().countTag("Bullet"), 1);
}

TEST(Scene, LookupByPathAndByNameSeesOnlyActiveObjectsButFindAnySeesAll) {
  World w([](Scene& s) {
    Object& men = s.create("Men");
    s.create("Menanim", &men);
    Object& women = s.create("Women");
    s.create("Womenanim", &women);
    women.setActive(false);
  });
  Scene& s = w.scene();
  EXPECT_NE(s.find("/Men/Menanim"), nullptr);
  EXPECT_EQ(s.find("/Women/Womenanim"), nullptr);
  EXPECT_NE(s.findAny("/Women/Womenanim"), nullptr);
  EXPECT_EQ(s.find("Menanim"), s.find("/Men/Menanim"));
  EXPECT_EQ(s.find("/Menanim"), nullptr);
}

TEST(Transform, WorldPositionsComposeThroughParentsAndAHalfTurnMirrorsChildren) {
  World w([](Scene& s) {
    Object& root = s.create("root");
    root.transform.position = {10, 5, 0};
    Object& body = s.create("body", &root);
    Object& muzzle = s.create("muzzle", &body);
    muzzle.transform.position = {3, 1, 0};
  });
  Object& body = *w.scene().find("/root/body");
  Object& muzzle = *w.scene().find("/root/body/muzzle");
  EXPECT_EQ(muzzle.worldPosition(), (Vec3{13, 6, 0}));
  body.transform.euler = {0, 180, 0};
  Vec3 p = muzzle.worldPosition();
  EXPECT_NEAR(p.x, 7, 1e-5);
  EXPECT_NEAR(p.y, 6, 1e-5);
  body.transform.scale = {2, 2, 1};
  EXPECT_NEAR(muzzle.worldPosition().x, 4, 1e-5);
  muzzle.setWorldPosition({0, 0, 0});
  EXPECT_NEAR(muzzle.worldPosition().x, 0, 1e-5);
  EXPECT_NEAR(muzzle.worldPosition().y, 0, 1e-5);
}

TEST(Time, TimeScaleZeroStopsGameTimeAndWaitsWhileFrameStepsRun) {
  std::vector<std::string> log;
  struct Waiter : Component {
    int done = 0;
    void start() override { startWait(0.5f, [this] { ++done; }); }
  };
  Waiter* waiter = nullptr;
  World w([&](Scene& s) {
    Object& o = s.create("o");
    waiter = &o.add<Waiter>();
    o.add<Journal>(log, "j");
  });
  w.frames(15);  // a quarter of a second
  w.engine.time().setTimeScale(0);
  double frozen = w.engine.time().gameTime();
  log.clear();
  w.frames(120);
  EXPECT_EQ(log.size(), 120u);  // frame steps still run
  EXPECT_EQ(w.engine.time().gameTime(), frozen);
  EXPECT_EQ(waiter->done, 0);
  w.engine.time().setTimeScale(1);
  w.frames(14);
  EXPECT_EQ(waiter->done, 0);
  w.frames(2);
  EXPECT_EQ(waiter->done, 1);
}

TEST(Time, AWaitDiesWithItsComponent) {
  int resumed = 0;
  struct Waiter : Component {
    int* resumed;
    explicit Waiter(int& r) : resumed(&r) {}
    void start() override { startWait(0.1f, [this] { ++*resumed; }); }
  };
  World w([&](Scene& s) { s.create("o").add<Waiter>(resumed); });
  w.scene().destroy(*w.scene().find("o"));
  w.frames(30);
  EXPECT_EQ(resumed, 0);
}

TEST(Time, FrameTimeIsClampedAndTheScaleOutlivesSceneLoads) {
  World w([](Scene& s) { s.create("o"); });
  w.engine.frame(2.0f);
  EXPECT_FLOAT_EQ(w.engine.time().frameTime(), Time::kMaxFrameTime);
  w.engine.time().setTimeScale(0);
  w.engine.scenes().load(0);
  w.frames(1);
  EXPECT_EQ(w.engine.time().timeScale(), 0);
}

TEST(SceneLoading, AHeldBackgroundLoadSwitchesOnlyAfterAllowAndDone) {
  std::atomic<int> builds{0};
  SaveStore store(":memory:");
  Engine engine(store, 1);
  engine.scenes().add(0, "street", [&](Scene& s) {
    ++builds;
    s.create("street");
  });
  engine.scenes().add(1, "shop", [](Scene& s) { s.create("shop"); });
  engine.scenes().openNow(1);
  auto load = engine.scenes().loadInBackground(0);
  load->allowSceneActivation = false;
  for (int i = 0; i < 200 && !load->isDone(); ++i) {
    engine.frame(1.f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(load->isDone());
  engine.frame(1.f / 60);
  EXPECT_EQ(engine.scenes().currentNumber(), 1);
  load->allowSceneActivation = true;
  engine.frame(1.f / 60);
  EXPECT_EQ(engine.scenes().currentNumber(), 0);
  EXPECT_NE(engine.scene().find("street"), nullptr);
  EXPECT_EQ(builds, 1);
}

// A thread that ends leaves its blocks in the object pool for good, so every background
// build runs on the one worker, which outlives them all (off the game thread, unless the
// build has no threads).
TEST(SceneLoading, EveryBackgroundLoadIsBuiltOnTheSameWorkerOffTheGameThread) {
  static thread_local int buildsOnThisThread = 0;
  std::vector<int> seen;  // written by the worker, read once its builds are done
  std::vector<bool> offTheGameThread;
  const std::thread::id game = std::this_thread::get_id();
  SaveStore store(":memory:");
  Engine engine(store, 1);
  engine.scenes().add(0, "street", [&](Scene& s) {
    seen.push_back(++buildsOnThisThread);
    offTheGameThread.push_back(std::this_thread::get_id() != game);
    s.create("street");
  });
  engine.scenes().add(1, "shop", [](Scene& s) { s.create("shop"); });
  engine.scenes().openNow(1);
  for (int trip = 0; trip < 3; ++trip) {
    engine.scenes().loadInBackground(0);
    engine.frame(1.f / 60);
    ASSERT_EQ(engine.scenes().currentNumber(), 0);
    engine.scenes().load(1);
    engine.frame(1.f / 60);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
#ifndef CROSSTOWN_NO_THREADS
  EXPECT_EQ(offTheGameThread, (std::vector<bool>{true, true, true}));
#endif
}

TEST(SceneLoading, ALoadAtOnceReplacesTheSceneAtTheEndOfTheFrameAndDropsAPendingLoad) {
  SaveStore store(":memory:");
  Engine engine(store, 1);
  engine.scenes().add(0, "street", [](Scene& s) { s.create("street"); });
  engine.scenes().add(1, "shop", [](Scene& s) { s.create("shop"); });
  engine.scenes().add(2, "inventory", [](Scene& s) { s.create("inventory"); });
  engine.scenes().openNow(1);
  auto home = engine.scenes().loadInBackground(0);
  home->allowSceneActivation = false;
  engine.scenes().load(2);
  EXPECT_EQ(engine.scenes().currentNumber(), 1);
  engine.frame(1.f / 60);
  EXPECT_EQ(engine.scenes().currentNumber(), 2);
  home->allowSceneActivation = true;
  for (int i = 0; i < 20; ++i) engine.frame(1.f / 60);
  EXPECT_EQ(engine.scenes().currentNumber(), 2);
}

}  // namespace
}  // namespace ct
