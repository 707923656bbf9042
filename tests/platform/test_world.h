#pragma once
// A small world for engine tests: an in-memory store, an engine with a fixed step, and
// scene 0 built by the test's own builder.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct::test {

struct World {
  SaveStore store{":memory:"};
  Engine engine{store, 7};

  explicit World(std::function<void(Scene&)> build, int number = 0, const AdSettings& ads = {})
      : engine(store, 7, ads) {
    engine.log().setEcho(false);
    engine.scenes().add(number, "test", std::move(build));
    engine.scenes().openNow(number);
  }
  Scene& scene() { return engine.scene(); }
  void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

// Writes what happens to it into a shared journal: "<name>.start", "<name>.update".
struct Journal : Component {
  std::vector<std::string>* log = nullptr;
  std::string id;
  std::function<void()> onUpdate;
  Journal(std::vector<std::string>& l, std::string n) : log(&l), id(std::move(n)) {}
  void start() override { log->push_back(id + ".start"); }
  void update() override {
    log->push_back(id + ".update");
    if (onUpdate) onUpdate();
  }
};

}  // namespace ct::test
