#pragma once
// The real street scene in the real frame loop, for tests: an in-memory store (or a
// file), a fixed step, the game's key bindings, and helpers that press the scene's controls by their
// operations as a player's finger would.

#include <string>

#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "scenes/key_bindings.h"
#include "scenes/scenes.h"

namespace ct::test {

struct Street {
  SaveStore store;
  Engine engine;

  explicit Street(std::uint64_t seed = 7, std::string path = ":memory:") : store(path), engine(store, seed) {
    engine.log().setEcho(false);
    engine.input().setScreenSize({1920, 1080});
    registerScenes(engine.scenes());
    engine.bindings().setTable(keyBindings());
    engine.scenes().openNow(0);
  }
  Scene& scene() { return engine.scene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
  }
  // A tap on the visible button bound to `op`, through the pointer; false if none.
  bool click(const char* op) {
    Canvas& c = scene().canvas();
    Component* control = c.findControl(op);
    Vec2 at;
    if (!control || !c.freePointOf(*control, at)) return false;
    engine.input().pointer(Input::kMouse, PointerPhase::Down, at);
    frames(1);
    engine.input().pointer(Input::kMouse, PointerPhase::Up, at);
    frames(1);
    return true;
  }
  bool press(const char* op, int finger) {
    Canvas& c = scene().canvas();
    Component* control = c.findControl(op);
    Vec2 at;
    if (!control || !c.freePointOf(*control, at)) return false;
    engine.input().pointer(finger, PointerPhase::Down, at);
    frames(1);
    return true;
  }
  void release(int finger) {
    engine.input().pointer(finger, PointerPhase::Up, {0, 0});
    frames(1);
  }
  int key(const char* k) { return store.getInt(k); }
  bool shown(const char* name) {
    Object* o = scene().findAny(name);
    return o && o->activeInHierarchy();
  }
  std::string text(const char* name) {
    Object* o = scene().findAny(name);
    Label* l = o ? o->get<Label>() : nullptr;
    return l ? l->text() : "<no label>";
  }
};

}  // namespace ct::test
