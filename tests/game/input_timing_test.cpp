// Input however it comes: taps, keys and gamepad buttons that arrive together in the
// first frame of a scene, or in the frame that starts a battle, reach only components
// whose start step has run. Every case runs the real scenes through the real bindings,
// each control in them watched by a probe that writes down any handler reaching it
// before its start step.

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/scene_manager.h"
#include "player/guns.h"
#include "screens/catalogue.h"
#include "street_world.h"

namespace ct {
namespace {

using test::Street;

constexpr IVec2 kScreen{1280, 720};

// What the probes saw: how many handlers reached one, and the operations of those that
// came before its start step.
struct Probed {
  int reached = 0;
  std::vector<std::string> early;
};

// One of the components of a control's object, built with the scene: its start step is
// due whenever theirs is. Every handler of the control reaches it first, and goes on
// only if it has started (so an early one is written down, not met as a crash).
class StartProbe : public Component {
 public:
  explicit StartProbe(Probed* seen) : seen_(seen) {}
  bool reached(const std::string& operation) {
    ++seen_->reached;
    if (!started()) seen_->early.push_back(operation);
    return started();
  }

 private:
  Probed* seen_;
};

// Every control of the scene with a probe in front of each of its handlers.
void probeControls(Scene& scene, Probed* seen) {
  scene.forEachObject([seen](Object& o) {
    Button* button = o.get<Button>();
    HoldControl* hold = o.get<HoldControl>();
    if (!button && !hold) return;
    StartProbe& probe = o.add<StartProbe>(seen);
    auto watch = [&probe](std::function<void()>& handler, const std::string& operation) {
      if (!handler) return;
      handler = [&probe, own = std::move(handler), operation] {
        if (probe.reached(operation)) own();
      };
    };
    if (button) watch(button->onClick, button->operation);
    if (hold) {
      watch(hold->onPress, hold->pressOperation);
      watch(hold->onRelease, hold->releaseOperation);
    }
  });
}

// A street whose every scene, from the next one opened on, is built with probes.
struct ProbedStreet : Street {
  ProbedStreet() {
    engine.scenes().extendBuilders([this](Scene& scene) { probeControls(scene, &seen); });
  }
  Probed seen;
};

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
void openScene(ProbedStreet& s, int from, int to) {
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

// The operations of the handlers that came early, for a failure's message.
std::string listed(const std::vector<std::string>& operations) {
  std::string all;
  for (const std::string& op : operations) all += (all.empty() ? "" : ", ") + op;
  return all;
}

TEST(FirstFrameTaps, ATapInTheFirstFrameOfAnySceneFindsItsComponentsStarted) {
  int reached = 0;
  for (const SceneOpening& o : kOpenings) {
    for (bool split : {false, true}) {
      std::vector<Vec2> points;
      {
        ProbedStreet s;
        openScene(s, o.from, o.to);
        points = tapGrid(s.scene());
      }
      for (Vec2 p : points) {
        SCOPED_TRACE("scene " + std::to_string(o.to) + " from " + std::to_string(o.from) + (split ? ", down then up" : ", down and up in one frame") +
                     " at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        ProbedStreet s;
        openScene(s, o.from, o.to);
        s.engine.input().pointer(Input::kMouse, PointerPhase::Down, p);
        if (split) s.frames(1);
        s.engine.input().pointer(Input::kMouse, PointerPhase::Up, p);
        s.frames(20);
        EXPECT_TRUE(s.seen.early.empty()) << "reached before their start: " << listed(s.seen.early);
        reached += s.seen.reached;
      }
    }
  }
  EXPECT_GT(reached, 100) << "the taps reach the probed controls";
}

// The shop is built with its lists shown and its start shows the categories instead: a
// tap in its first frame where a card of a list's first page lay as built buys nothing,
// however rich the player.
TEST(FirstFrameTaps, ACardTheShopsStartHidesSellsNothing) {
  using Items = std::span<const catalogue::Item>;
  int tapped = 0;
  for (Items items : {Items(catalogue::kGuns), Items(catalogue::kAddons)}) {
    for (const catalogue::Item& item : items) {
      SCOPED_TRACE(item.operation);
      ProbedStreet s;
      s.setKey("coinvalue", 1000000);
      openScene(s, 1, 1);
      Vec2 at;
      Component* card = s.scene().canvas().findControl(item.operation);
      if (!card || !s.scene().canvas().freePointOf(*card, at)) continue;  // on a later page
      ++tapped;
      s.engine.input().pointer(Input::kMouse, PointerPhase::Down, at);
      s.engine.input().pointer(Input::kMouse, PointerPhase::Up, at);
      s.frames(2);
      EXPECT_EQ(s.key("coinvalue"), 1000000);
      EXPECT_EQ(s.key(item.key.name()), 0);
    }
  }
  EXPECT_GE(tapped, 8);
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
  int reached = 0;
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
        ProbedStreet s;
        openScene(s, m.scene, m.scene);
        s.frames(m.framesBefore);
        first.send(s.engine.input(), true);
        second.send(s.engine.input(), true);
        s.frames(10);
        first.send(s.engine.input(), false);
        second.send(s.engine.input(), false);
        s.frames(10);
        EXPECT_TRUE(s.seen.early.empty()) << "reached before their start: " << listed(s.seen.early);
        reached += s.seen.reached;
      }
    }
  }
  EXPECT_GT(reached, 300) << "the keys and buttons reach the probed controls";
}

TEST(BoundInputsInOneFrame, EnterThenJStartsTheBattleAndFires) {
  ProbedStreet s;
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
  EXPECT_TRUE(s.seen.early.empty()) << "reached before their start: " << listed(s.seen.early);
  EXPECT_GE(s.seen.reached, 2);
}

}  // namespace
}  // namespace ct
