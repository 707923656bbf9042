/*
 * Drives animators through the real engine one fixed frame at a time and checks the state that
 * plays, the values its clip writes to the scene and the frames in which its events fire. A test
 * makes its clips and controller, passes a scene builder to the fixture's open, then advances with
 * run and compares. Event handlers append to the shared fired list, so its order is the order of
 * the calls. Frames count from 1 after the scene opens, and at normal time scale each adds 1/16 s:
 * an event at 0.3 s is due in frame 5, which ends at 0.3125 s.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct {
namespace {

constexpr float kDt = 1.f / 16;  // exact in binary: clip times land on keys and events

// The clip comes back without tracks or events and still mutable; a test fills them in before the
// first frame plays it.
std::shared_ptr<AnimClip> makeClip(std::string name, float length, bool loop) {
  auto c = std::make_shared<AnimClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  return c;
}

// One state per clip, no parameters: the clip plays from the start.
ControllerRef playing(std::shared_ptr<AnimClip> clip) {
  // No transitions are needed, because an animator begins in the first state listed.
  auto c = std::make_shared<AnimController>();
  c->name = clip->name;
  c->states.push_back({clip->name, clip});
  return c;
}

// Counts the frame steps its object receives, to tell a stopped clip from a stopped scene.
struct Ticker : Component {
  int updates = 0;
  void update() override { ++updates; }
};

// The engine is given the store, so the store is declared first: it is then built before the
// engine and destroyed after it.
class AnimatorTest : public ::testing::Test {
 protected:
  SaveStore store{":memory:"};
  Engine engine{store, 1};
  std::vector<std::string> fired;  // "frame:operation"

  // The scene is built before this returns, so pointers that the builder assigns can be used right
  // after the call, ahead of the first frame.
  void open(std::function<void(Scene&)> build) {
    engine.log().setEcho(false);
    engine.scenes().add(0, "test", std::move(build));
    engine.scenes().openNow(0);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.frame(kDt);
  }
  // Takes a bare name or a path from the root and also finds inactive objects. The result is
  // dereferenced unchecked, so the object must exist.
  Object& find(std::string_view path) { return *engine.scene().findAny(path); }
  // Binds `op` so that each call is recorded with its frame.
  void record(Animator& a, const std::string& op) {
    // The name is captured by value: callers pass string literals, and the temporary string made
    // from one is gone long before the event fires.
    a.bind(op, [this, op] { fired.push_back(std::to_string(engine.time().frameCount()) + ":" + op); });
  }
};

TEST_F(AnimatorTest, ParametersChooseTheStateAndTheFirstMatchWins) {
  auto c = std::make_shared<AnimController>();
  c->parameters = {"isWalking", "isStending", "Dead"};
  for (const char* name : {"Idle", "Walk", "Dead"}) c->states.push_back({name, makeClip(name, 1, true)});
  // Each entry is source state, target state and conditions, with states given by index and -1 for
  // a change from whichever state is playing. All conditions of an entry must hold: with isWalking
  // still true, setting isStending fails the second entry and lets the third lead from Walk to
  // Idle.
  c->transitions = {
      {-1, 2, {{"Dead", true}}},
      {-1, 1, {{"isWalking", true}, {"isStending", false}}},
      {1, 0, {{"isStending", true}}},
  };
  Animator* a = nullptr;
  open([&](Scene& s) {
    a = &s.create("Menanim").add<Animator>();
    a->controller = c;
  });
  a->setBool("isWalking", true);  // before the animator has started: kept
  struct Step {
    std::vector<std::pair<const char*, bool>> set;
    int frames;
    const char* state;
    float time;
  } steps[] = {
      {{}, 1, "Walk", kDt},                          // entered at 0 in the first frame
      {{{"isWalking", true}}, 4, "Walk", 5 * kDt},   // a match to the playing state: no restart
      {{{"isStending", true}}, 1, "Idle", kDt},
      {{{"isStending", false}, {"Dead", true}}, 1, "Dead", kDt},  // listed first, wins
      {{{"Dead", false}}, 1, "Walk", kDt},
  };
  for (const Step& step : steps) {
    for (auto [name, value] : step.set) a->setBool(name, value);
    run(step.frames);
    EXPECT_EQ(a->stateName(), step.state);
    EXPECT_FLOAT_EQ(a->stateTime(), step.time) << step.state;
  }
  // A transition does not use up the parameters it tests; they keep their values and can be read
  // by name or by index.
  EXPECT_TRUE(a->getBool("isWalking"));
  EXPECT_FALSE(a->getBool(a->parameterIndex("Dead")));
}

// One transition a frame: the next frame looks again from the state it reached, though
// no parameter has changed since.
TEST_F(AnimatorTest, TransitionsChainOneAFrameWithoutNewParameters) {
  auto c = std::make_shared<AnimController>();
  c->parameters = {"go"};
  for (const char* name : {"Stand", "Raise", "Fire"}) c->states.push_back({name, makeClip(name, 1, true)});
  // Both conditions become true together when "go" is set, so only the limit of one transition a
  // frame keeps Raise from being skipped.
  c->transitions = {{0, 1, {{"go", true}}}, {1, 2, {{"go", true}}}};
  Animator* a = nullptr;
  open([&](Scene& s) {
    a = &s.create("Gun").add<Animator>();
    a->controller = c;
  });
  run(2);
  EXPECT_EQ(a->stateName(), "Stand");
  a->setBool("go", true);
  run(1);
  EXPECT_EQ(a->stateName(), "Raise");
  run(1);
  EXPECT_EQ(a->stateName(), "Fire");
}

TEST_F(AnimatorTest, KeysInterpolateAndHoldOnTheObjectAndItsDescendants) {
  auto clip = makeClip("turn", 1, false);
  // A track names its target by path from the animator's object, the empty path being that object
  // itself, and its keys are pairs of time and value. A Sprite key's value is an index into the
  // names at the end. Numbers are interpolated: in frame 6, at 0.375 s, PositionX is a quarter of
  // the way from 0.25 to 0.75 s, so 2.5. Sprite and Active hold their last key instead, and before
  // its first key a track gives that key's value.
  clip->tracks = {
      {"", AnimProperty::PositionX, {{0.25f, 0}, {0.75f, 10}}, {}},
      {"", AnimProperty::RotationY, {{0, 0}, {0.5f, 180}}, {}},
      {"arm", AnimProperty::Sprite, {{0, 0}, {0.5f, 1}}, {"arm_a", "arm_b"}},
      {"arm", AnimProperty::Alpha, {{0, 1}, {1, 0}}, {}},
      {"arm/hand", AnimProperty::ScaleY, {{0, 1}, {1, 3}}, {}},
      {"hp", AnimProperty::ColorR, {{0, 1}, {1, 0}}, {}},
      {"icon", AnimProperty::Sprite, {{0, 0}, {0.75f, 1}}, {"off", "on"}},
      {"hat", AnimProperty::Active, {{0, 1}, {0.5f, 0}}, {}},
      {"nothing/there", AnimProperty::PositionY, {{0, 5}}, {}},
  };
  open([&](Scene& s) {
    Object& body = s.create("body");
    body.add<Animator>().controller = playing(clip);
    s.create("arm", &body).add<SpriteRenderer>();
    s.create("hand", body.child("arm"));
    s.create("hp", &body).add<Label>();
    s.create("icon", &body).add<Image>();
    s.create("hat", &body);
  });
  Object& body = find("body");
  auto& arm = *find("/body/arm").get<SpriteRenderer>();
  auto& hp = *find("/body/hp").get<Label>();
  struct Row {
    int frame;
    float x, rotY, alpha, scaleY;
    const char* sprite;
    const char* icon;
    bool hat;
  } rows[] = {
      {1, 0, 22.5f, 0.9375f, 1.125f, "arm_a", "off", true},
      {4, 0, 90, 0.75f, 1.5f, "arm_a", "off", true},
      {6, 2.5f, 135, 0.625f, 1.75f, "arm_a", "off", true},
      {8, 5, 180, 0.5f, 2, "arm_b", "off", false},
      {12, 10, 180, 0.25f, 2.5f, "arm_b", "on", false},
      {20, 10, 180, 0, 3, "arm_b", "on", false},  // the last frame holds
  };
  int frame = 0;
  for (const Row& r : rows) {
    // Rows give absolute frame numbers, so only the difference is run; the rows must stay in
    // rising order.
    run(r.frame - frame);
    frame = r.frame;
    SCOPED_TRACE(r.frame);
    EXPECT_FLOAT_EQ(body.transform.position.x, r.x);
    EXPECT_FLOAT_EQ(body.transform.euler.y, r.rotY);
    EXPECT_FLOAT_EQ(arm.color.a, r.alpha);
    EXPECT_FLOAT_EQ(find("/body/arm/hand").transform.scale.y, r.scaleY);
    // The label's red has the same keys as the arm's alpha, so one column serves both.
    EXPECT_FLOAT_EQ(hp.color.r, r.alpha);
    EXPECT_EQ(arm.image, r.sprite);
    EXPECT_EQ(find("/body/icon").get<Image>()->image, r.icon);
    EXPECT_EQ(find("/body/hat").activeSelf(), r.hat);
  }
  auto lines = engine.log().lines();
  // The track without a target is reported once, not in each of the twenty frames, and the other
  // tracks still play.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](auto& l) { return l.find("'nothing/there' finds no object") != l.npos; }),
            1);
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrder) {
  auto loop = makeClip("walk", 1, true);
  // Listed out of time order on purpose, as are the events of the second clip.
  loop->events = {{0.5f, "rightaudio"}, {0, "leftaudio"}};
  auto once = makeClip("death", 0.5f, false);
  once->events = {{0.5f, "dead"}, {0.3f, "c"}, {0.25f, "a"}, {0.27f, "b"}};
  open([&](Scene& s) {
    Animator& w = s.create("walker").add<Animator>();
    w.controller = playing(loop);
    record(w, "leftaudio");
    record(w, "rightaudio");
    Animator& d = s.create("dier").add<Animator>();
    d.controller = playing(once);
    for (const char* op : {"a", "b", "c", "dead"}) record(d, op);
  });
  run(40);
  // An event due exactly at a frame's end belongs to that frame: 0.25 s is frame 4. Frame 5 covers
  // both 0.27 and 0.3 s and fires them by time, b before c. The loop's event at 0 fires in the
  // first frame and again at each wrap, in frames 16 and 32. The clip that does not loop fires
  // "dead" at its very end and then stays silent.
  std::vector<std::string> expected = {"1:leftaudio", "4:a",  "5:b",          "5:c",
                                       "8:rightaudio", "8:dead", "16:leftaudio", "24:rightaudio",
                                       "32:leftaudio", "40:rightaudio"};
  EXPECT_EQ(fired, expected);
}

TEST_F(AnimatorTest, TimeScaleZeroStopsClipsButNotStateChanges) {
  auto walk = makeClip("walk", 1, true);
  walk->tracks = {{"", AnimProperty::PositionX, {{0, 0}, {1, 16}}, {}}};
  walk->events = {{0.5f, "tick"}};
  auto hit = makeClip("hit", 1, true);
  // Both clips move one unit a frame but start at different places, so the position shows which
  // clip was sampled and how far it ran.
  hit->tracks = {{"", AnimProperty::PositionX, {{0, -3}, {1, 13}}, {}}};
  hit->events = {{0, "flinch"}};
  auto c = std::make_shared<AnimController>();
  c->parameters = {"hit"};
  c->states = {{"walk", walk}, {"hit", hit}};
  c->transitions = {{0, 1, {{"hit", true}}}};
  Animator* a = nullptr;
  Ticker* ticker = nullptr;
  open([&](Scene& s) {
    Object& o = s.create("enemy");
    ticker = &o.add<Ticker>();
    a = &o.add<Animator>();
    a->controller = c;
    record(*a, "tick");
    record(*a, "flinch");
  });
  Object& o = find("enemy");
  run(4);
  engine.time().setTimeScale(0);
  run(20);
  EXPECT_EQ(ticker->updates, 24);  // frame steps run on
  EXPECT_FLOAT_EQ(o.transform.position.x, 4);
  EXPECT_FLOAT_EQ(a->stateTime(), 0.25f);
  EXPECT_TRUE(fired.empty());

  a->setBool("hit", true);
  run(1);
  EXPECT_EQ(a->stateName(), "hit");
  EXPECT_FLOAT_EQ(o.transform.position.x, -3);  // the new state's first frame, no further
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
  // The event at time 0 waits as well: the state is entered and posed, but events need clip time
  // to pass. It fires in frame 26, the first one with time running again.
  EXPECT_TRUE(fired.empty());

  engine.time().setTimeScale(1);
  run(1);
  EXPECT_FLOAT_EQ(o.transform.position.x, -2);
  EXPECT_EQ(fired, std::vector<std::string>{"26:flinch"});
}

TEST_F(AnimatorTest, EventsMayDestroyTheirOwnObjectOrATrackTarget) {
  auto fall = makeClip("fall", 0.5f, false);
  // Both times fall within frame 2, from 0.0625 to 0.125 s, so the second event is due in the same
  // step that destroys the object.
  fall->events = {{0.1f, "die"}, {0.11f, "after"}};
  auto splash = makeClip("splash", 1, true);
  splash->tracks = {{"blood", AnimProperty::Alpha, {{0, 1}, {1, 0}}, {}}};
  splash->events = {{0.1f, "wipe"}};
  open([&](Scene& s) {
    Object& enemy = s.create("enemy");
    Animator& a = enemy.add<Animator>();
    a.controller = playing(fall);
    a.bind("die", [&s, &enemy] { s.destroy(enemy); });
    record(a, "after");
    Object& body = s.create("body");
    Object& blood = s.create("blood", &body);
    blood.add<SpriteRenderer>();
    Animator& b = body.add<Animator>();
    b.controller = playing(splash);
    // The loop calls this again in frame 18, after the blood is gone, so the handler holds an
    // ObjectRef, which then yields null, and not a plain reference.
    b.bind("wipe", [this, &s, target = blood.ref()] {
      if (Object* o = target.get()) s.destroy(*o);
      fired.push_back(std::to_string(engine.time().frameCount()) + ":wipe");
    });
  });
  ObjectRef enemy = find("enemy");
  run(2);
  EXPECT_FALSE(enemy);
  // The enemy lives to the end of the frame, so the event after its death still fires.
  EXPECT_EQ(fired, (std::vector<std::string>{"2:after", "2:wipe"}));
  EXPECT_EQ(engine.scene().findAny("/body/blood"), nullptr);
  run(30);  // the splash loops on without the object its track animated
  EXPECT_EQ(fired, (std::vector<std::string>{"2:after", "2:wipe", "18:wipe"}));
}

TEST_F(AnimatorTest, AHiddenObjectStopsItsPassAndStartsOverWhenShown) {
  auto splash = makeClip("splash", 0.25f, false);
  splash->tracks = {{"", AnimProperty::ScaleX, {{0, 1}, {0.25f, 2}}, {}}};
  // Both events are due at the same moment and fire in listed order. The first hides the object,
  // which ends the pass, so "late" is never recorded; destroying an object, by contrast, lets the
  // events still due in that frame fire.
  splash->events = {{0.25f, "bloodfalse"}, {0.25f, "late"}};
  Animator* a = nullptr;
  open([&](Scene& s) {
    Object& o = s.create("blood");
    a = &o.add<Animator>();
    a->controller = playing(splash);
    a->bind("bloodfalse", [this, &o] {
      o.setActive(false);
      fired.push_back(std::to_string(engine.time().frameCount()) + ":bloodfalse");
    });
    record(*a, "late");
  });
  Object& o = find("blood");
  run(10);
  EXPECT_EQ(fired, std::vector<std::string>{"4:bloodfalse"});
  o.setActive(true);
  run(1);
  EXPECT_FLOAT_EQ(a->stateTime(), kDt);
  // A quarter of the new pass, 0.0625 of 0.25 s, takes the scale from 1 to 1.25. The pass began in
  // frame 11, so its end event comes in frame 14.
  EXPECT_FLOAT_EQ(o.transform.scale.x, 1.25f);
  run(10);
  EXPECT_EQ(fired, (std::vector<std::string>{"4:bloodfalse", "14:bloodfalse"}));
}

}  // namespace
}  // namespace ct
