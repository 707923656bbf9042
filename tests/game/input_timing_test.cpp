// Input however it comes: taps, keys and gamepad buttons that arrive together in the
// first frame of a scene, or in the frame that starts a battle, reach only components
// whose start step has run. Every case runs the real scenes through the real bindings;
// a fault shows as a crash (or, in the sanitizer build, a report) of this test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_manager.h"
#include "player/guns.h"
#include "street_world.h"

namespace ct {
namespace {

using test::Street;

constexpr IVec2 kScreen{1280, 720};

// Where a player's finger could land in the scene's first frame: on every control shown
// (at a point no other control covers), and on the centres of a 6 x 6 grid over the
// screen (panels, backdrops, nothing).
std::vector<Vec2> tapGrid(Scene& scene) {
  std::vector<Vec2> points;
  Canvas& canvas = scene.canvas();
  for (const UiNode& n : canvas.layOut()) {
    Component* c = n.button ? static_cast<Component*>(n.button) : n.hold;
    Vec2 p;
    if (Canvas::shown(c) && canvas.freePointOf(*c, p)) points.push_back(p);
  }
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 6; ++col)
      points.push_back({(col + 0.5f) * kScreen.x / 6, (row + 0.5f) * kScreen.y / 6});
  return points;
}

// Scene `to`, freshly opened: at start-up, or as the player comes from scene `from`
// (the new scene switched in at the end of a frame of the old one).
void openScene(Street& s, int from, int to) {
  s.engine.input().setScreenSize(kScreen);
  s.engine.scenes().openNow(from);
  if (from == to) return;
  s.frames(5);
  s.engine.scenes().load(to);
  s.frames(1);
  ASSERT_EQ(s.engine.scenes().currentNumber(), to);
}

struct SceneOpening {
  int from, to;
};
// Every scene at start-up, and every way into a scene the game offers: from the street
// to each screen and home again.
constexpr SceneOpening kOpenings[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 1}, {1, 0},
                                      {0, 2}, {2, 0}, {0, 3}, {3, 0}};

TEST(FirstFrameTaps, ATapInTheFirstFrameOfAnySceneFindsItsComponentsStarted) {
  for (const SceneOpening& o : kOpenings) {
    for (bool split : {false, true}) {
      std::vector<Vec2> points;
      {
        Street s;
        openScene(s, o.from, o.to);
        points = tapGrid(s.scene());
      }
      for (Vec2 p : points) {
        SCOPED_TRACE("scene " + std::to_string(o.to) + " from " + std::to_string(o.from) + (split ? ", down then up" : ", down and up in one frame") +
                     " at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        Street s;
        openScene(s, o.from, o.to);
        s.engine.input().pointer(Input::kMouse, PointerPhase::Down, p);
        if (split) s.frames(1);
        s.engine.input().pointer(Input::kMouse, PointerPhase::Up, p);
        s.frames(20);
      }
    }
  }
}

// A key or a gamepad input the game binds, going down or up.
struct Source {
  std::string key;  // empty: the gamepad input
  PadInput pad;
  void send(Input& in, bool down) const {
    if (key.empty()) in.padButton(0, pad, down);
    else in.key(key, down);
  }
  std::string name() const { return key.empty() ? "pad " + std::to_string(int(pad)) : key; }
};

std::vector<Source> boundSources() {
  std::vector<Source> sources;
  ActionTable table = keyBindings();
  for (const auto& [key, action] : table.keys) sources.push_back({key, {}});
  for (const auto& [input, action] : table.pad) sources.push_back({"", input});
  return sources;
}

// Enter then J in one frame on the start menu: Enter starts the battle, whose gun has
// to have started before J fires it. The same for every other pair of bound inputs, on
// the start menu and in the first frame of every scene.
TEST(BoundInputsInOneFrame, EveryPairReachesOnlyStartedComponents) {
  const std::vector<Source> sources = boundSources();
  struct Moment {
    int scene;
    int framesBefore;
  } moments[] = {{0, 30}, {0, 0}, {1, 0}, {2, 0}, {3, 0}};
  for (const Moment& m : moments) {
    for (const Source& first : sources) {
      for (const Source& second : sources) {
        if (first.name() == second.name()) continue;
        SCOPED_TRACE(first.name() + " then " + second.name() + " in scene " + std::to_string(m.scene) +
                     " after " + std::to_string(m.framesBefore) + " frames");
        Street s;
        openScene(s, m.scene, m.scene);
        s.frames(m.framesBefore);
        first.send(s.engine.input(), true);
        second.send(s.engine.input(), true);
        s.frames(10);
        first.send(s.engine.input(), false);
        second.send(s.engine.input(), false);
        s.frames(10);
      }
    }
  }
}

TEST(BoundInputsInOneFrame, EnterThenJStartsTheBattleAndFires) {
  Street s;
  openScene(s, 0, 0);
  s.frames(30);
  ASSERT_TRUE(s.shown("StartMenu"));
  s.engine.input().key("return", true);
  s.engine.input().key("j", true);
  s.frames(1);
  EXPECT_TRUE(s.shown("ControlButton"));
  Guns* guns = s.scene().find("/GameManager")->get<Guns>();
  ASSERT_TRUE(guns && guns->started());
  EXPECT_TRUE(guns->sh) << "J fires in the frame the battle starts";
}

}  // namespace
}  // namespace ct
