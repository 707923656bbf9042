#pragma once
// The street the game plays, in the real frame loop, for tests: the game's scenes with
// the street bare (its real wiring without its art, scenes/street_scene.h) unless a
// test asks for it drawn, an in-memory store (or a file), a fixed step and the game's
// key bindings. Helpers reach the street's components by their paths and press its
// controls by their operations, as a player's finger would. Whatever a test changes of
// the street it changes in the open, on the real components, before the frame that
// needs it.

#include <gtest/gtest.h>

#include <cassert>
#include <string>
#include <string_view>

#include "enemies/enemy.h"
#include "enemies/enemy_maker.h"
#include "flow/menu_manager.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui.h"
#include "player/guns.h"
#include "player/mendamage.h"
#include "player/person.h"
#include "scenes/key_bindings.h"
#include "scenes/scenes.h"
#include "scenes/street_scene.h"
#include "scenes/street_tuning.h"

namespace ct::test {

constexpr float kFrame = 1.f / 60;

class Street {
 public:
  // Opens scene 0; its start steps run in the first frame, so keys set before it count.
  explicit Street(std::uint64_t seed = 7, std::string path = ":memory:", street::Art art = street::Art::Bare,
                  const AdSettings& ads = {})
      : store(path), engine(store, seed, ads) {
    engine.log().setEcho(false);
    engine.input().setScreenSize({1920, 1080});
    registerScenes(engine.scenes());
    if (art == street::Art::Bare) engine.scenes().add(0, "street", street::buildBareStreet);
    engine.bindings().setTable(keyBindings());
    engine.focus().setTable(focusTable(store));
    engine.scenes().openNow(0);
  }

  Scene& scene() { return engine.scene(); }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // The first frame, then the tap on the start menu that begins a battle, and two
  // frames: the battle components start in the first, the gun they show in the second.
  void startBattle() {
    frames(1);
    menu().TapToStart();
    frames(2);
  }

  // Keeps the spawner from sending enemies in, so only a test's own enemies are in the
  // street; it comes after the start of the battle, which enables it.
  void quietSpawner() { maker().setEnabled(false); }

  // An object by path or name, also an inactive one; it must exist.
  Object& find(std::string_view path) {
    Object* o = scene().findAny(path);
    EXPECT_TRUE(o) << path;
    assert(o && "no such object in the street");
    return *o;
  }
  template <class T>
  T& on(std::string_view path) {
    T* c = find(path).get<T>();
    EXPECT_TRUE(c) << path;
    assert(c && "no such component in the street");
    return *c;
  }
  MenuManager& menu() { return on<MenuManager>("/GameManager"); }
  Person& person() { return on<Person>("/GameManager"); }
  Guns& guns() { return on<Guns>("/GameManager"); }
  EnemyMaker& maker() { return on<EnemyMaker>("/GameManager"); }
  Mendamage& manDamage() { return on<Mendamage>("/Men/Menanim"); }

  // A copy of the spawner's enemy template `t` standing on the pavement at x.
  Enemy& enemy(int t, float x) {
    return *scene().instantiate(*maker().enemy[std::size_t(t)], {x, street::kGroundY, 0}).get<Enemy>();
  }

  int key(std::string_view k) const { return store.getInt(k); }
  void setKey(std::string_view k, int v) { store.setInt(k, v); }
  int plays(std::string_view clip) { return engine.audio().count(clip); }
  bool shown(std::string_view name) {
    Object* o = scene().findAny(name);
    return o && o->activeInHierarchy();
  }
  std::string text(std::string_view name) {
    Object* o = scene().findAny(name);
    Label* l = o ? o->get<Label>() : nullptr;
    return l ? l->text() : "<no label>";
  }

  // A tap on the visible control bound to `op`, through the pointer; false if none.
  bool click(const char* op) {
    Vec2 at;
    if (!freePoint(op, at)) return false;
    engine.input().pointer(Input::kMouse, PointerPhase::Down, at);
    frames(1);
    engine.input().pointer(Input::kMouse, PointerPhase::Up, at);
    frames(1);
    return true;
  }
  bool press(const char* op, int finger) {
    Vec2 at;
    if (!freePoint(op, at)) return false;
    engine.input().pointer(finger, PointerPhase::Down, at);
    frames(1);
    return true;
  }
  void release(int finger) {
    engine.input().pointer(finger, PointerPhase::Up, {0, 0});
    frames(1);
  }

  SaveStore store;
  Engine engine;

 private:
  // A point a finger can reach: on the control, not covered, and on the screen.
  bool freePoint(const char* op, Vec2& at) {
    Canvas& c = scene().canvas();
    Component* control = c.findControl(op);
    if (!control || !c.freePointOf(*control, at)) return false;
    const IVec2 screen = engine.input().screenSize();
    return at.x >= 0 && at.y >= 0 && at.x < float(screen.x) && at.y < float(screen.y);
  }
};

}  // namespace ct::test
