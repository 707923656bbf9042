#include "platform/harness/script_player.h"

#include <cassert>
#include <cmath>

#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct {

using script::Action;
using script::Check;
using script::Expectation;
using script::Verb;

ScriptPlayer::ScriptPlayer(Engine& engine, script::Script script)
    : engine_(engine), script_(std::move(script)), fingers_(engine) {
  // This tests the member, because the parameter has already been moved from.
  assert(script_.ok() && "a script with errors must not run");
}

ScriptPlayer::~ScriptPlayer() = default;

// A failed line counts as run, so after a failure this is the line behind it. While an await
// waits, it is the await itself.
int ScriptPlayer::pendingLine() const {
  return next_ < script_.actions.size() ? script_.actions[next_].line : 0;
}

void ScriptPlayer::beforeFrame() {
  // The first call makes this 0, equal to the initial lastRan_, so an opening line with no wait
  // runs in the very first frame.
  ++frame_;
  // This goes on after the script has stopped too, and comes before the new lines so that last
  // frame's tap is finished first.
  fingers_.beforeFrame();
  while (state_ == State::Running && next_ < script_.actions.size()) {
    const Action& a = script_.actions[next_];
    // A wait counts from the frame of the previous line: after a line in frame 10, a wait of 5 is
    // due in frame 15 and a wait of 0 still in frame 10. A waiting await leaves next_ and lastRan_
    // alone, so it is tried again next frame, and the line behind it counts from the frame in
    // which it was met.
    if (frame_ < lastRan_ + a.wait || !run(a)) break;
    lastRan_ = frame_;
    ++next_;
  }
  // A tap begun by the last line holds this back to a later frame, so the run does not end with a
  // control half tapped.
  if (state_ == State::Running && next_ == script_.actions.size() && !fingers_.tapping()) state_ = State::Done;
}

float ScriptPlayer::frameSeconds(float given) {
  if (state_ != State::Running) return seconds_ > 0 ? seconds_ : given;
  // The lines that will run at the start of the coming frame, up to an await (which
  // may hold the rest back).
  const long long coming = frame_ + 1;
  // A copy of lastRan_ plays the coming beforeFrame() through. With lastRan_ 9 and frame 10
  // coming, waits of 1, 0 and 2 give 10, 10 and 12, so the first two lines are due and the third
  // ends the search.
  long long ran = lastRan_;
  for (std::size_t i = next_; i < script_.actions.size(); ++i) {
    const Action& a = script_.actions[i];
    if (a.verb == Verb::Await || ran + a.wait > coming) break;
    ran = coming;
    if (a.verb == Verb::Time) seconds_ = a.amount;
  }
  return seconds_ > 0 ? seconds_ : given;
}

bool ScriptPlayer::run(const Action& a) {
  std::string actual;
  switch (a.verb) {
    case Verb::Click: click(a); break;
    case Verb::Press: press(a); break;
    case Verb::Release: release(a); break;
    case Verb::KeyDown:
    case Verb::KeyUp: engine_.input().key(a.name, a.verb == Verb::KeyDown); break;
    case Verb::PointerDown:
    case Verb::PointerUp:
      engine_.input().pointer(Input::kMouse, a.verb == Verb::PointerDown ? PointerPhase::Down : PointerPhase::Up,
                              {a.x, a.y});
      break;
    case Verb::PointerMove:
      engine_.input().pointer(Input::kMouse, PointerPhase::Move, {a.x, a.y});
      break;
    case Verb::FingerDown:
    case Verb::FingerMove:
    case Verb::FingerUp: {
      const PointerPhase phase = a.verb == Verb::FingerDown ? PointerPhase::Down
                                 : a.verb == Verb::FingerUp ? PointerPhase::Up
                                                            : PointerPhase::Move;
      engine_.input().pointer(a.id, phase, {a.x, a.y});
      break;
    }
    case Verb::PadDown:
    case Verb::PadUp: engine_.input().padButton(a.id, PadInput(a.code), a.verb == Verb::PadDown); break;
    case Verb::PadAxis: engine_.input().padAxis(a.id, PadAxis(a.code), a.amount); break;
    case Verb::PadGone: engine_.input().padGone(a.id); break;
    case Verb::FocusLost: engine_.loseFocus(); break;
    case Verb::Size: engine_.input().setScreenSize({a.width, a.height}); break;
    case Verb::Safe:
      engine_.input().setSafeInsets({a.insets[0], a.insets[1], a.insets[2], a.insets[3]});
      break;
    case Verb::Fullscreen: engine_.device().fullscreenChanged(a.value == 1); break;
    case Verb::Time: seconds_ = a.amount; break;
    case Verb::Set:
      engine_.store().setInt(a.name, a.value);
      if (onSet_) onSet_(a.name, a.value);
      break;
    case Verb::Expect:
      if (!holds(a.expect, actual)) fail(a, "expected " + script::describe(a.expect) + " but " + actual);
      break;
    case Verb::Await:
      if (holds(a.expect, actual)) {
        awaitSince_ = -1;
        break;
      }
      if (awaitSince_ < 0) awaitSince_ = frame_;
      if (frame_ - awaitSince_ < a.frames) return false;
      fail(a, "expected " + script::describe(a.expect) + " within " + std::to_string(a.frames) + " frames but " +
                  actual);
      break;
    case Verb::Screenshot: screenshot(a); break;
    case Verb::Quit: state_ = State::Quit; break;
  }
  return true;
}

void ScriptPlayer::click(const Action& a) {
  switch (fingers_.tap(a.name)) {
    case Fingers::Result::Done: return;
    case Fingers::Result::NoControl: return fail(a, "expected a visible control bound to " + a.name + " but there is none");
    case Fingers::Result::Covered:
      return fail(a, "expected a free point on the control bound to " + a.name + " but others cover all of it");
    case Fingers::Result::OffScreen: return fail(a, "the control bound to " + a.name + " is off the screen");
  }
}

void ScriptPlayer::press(const Action& a) {
  switch (fingers_.press(a.name)) {
    case Fingers::Result::Done: return;
    case Fingers::Result::NoControl:
      return fail(a, "expected a visible hold control pressed by " + a.name + " but there is none");
    case Fingers::Result::Covered:
      return fail(a, "expected a free point on the hold control " + a.name + " but others cover all of it");
    case Fingers::Result::OffScreen: return fail(a, "the hold control " + a.name + " is off the screen");
  }
}

void ScriptPlayer::release(const Action& a) {
  if (!fingers_.release(a.name)) fail(a, "expected a finger pressing " + a.name + " but none is (press it first)");
}

void ScriptPlayer::screenshot(const Action& a) {
  if (!screenshotter_) return fail(a, "screenshots need the drawing back end, which this build lacks", 2);
  std::string error;
  if (!screenshotter_(a.name, error)) fail(a, "expected to write " + a.name + " but " + error);
}

// Fills actual on every path, whether or not the expectation holds, so callers can put it straight
// into a message.
bool ScriptPlayer::holds(const Expectation& e, std::string& actual) const {
  auto number = [&](double v) {
    // Only the message drops a fraction; the comparison uses v as it came.
    actual = "it is " + std::to_string(static_cast<long long>(v));
    return script::compare(v, e.cmp, e.value);
  };
  Scene& scene = engine_.scene();
  switch (e.check) {
    case Check::Key: return number(engine_.store().getInt(e.name));
    case Check::Count: return number(scene.countTag(e.name));
    case Check::Sound: return number(engine_.audio().count(e.name));
    case Check::Scene: return number(engine_.scenes().currentNumber());
    case Check::TimeScale: {
      float s = engine_.time().timeScale();
      actual = "it is " + script::formatNumber(s);
      // A float seldom equals a decimal exactly: 0.1f is about 1.5e-9 above 0.1, well within this
      // tolerance.
      return std::fabs(double(s) - e.value) < 1e-6;
    }
    case Check::Text:
    case Check::Active: break;
  }
  const Object* o = scene.findAny(e.name);
  // A missing object fails even an expectation of being hidden, so a misspelt name cannot pass as
  // a hidden object.
  if (!o) {
    actual = "there is no object " + e.name;
    return false;
  }
  if (e.check == Check::Active) {
    actual = o->activeInHierarchy() ? "it is shown" : "it is hidden";
    return o->activeInHierarchy() == (e.value != 0);
  }
  const Label* label = o->get<Label>();
  if (!label) {
    actual = e.name + " has no label";
    return false;
  }
  actual = "it reads \"" + label->text() + "\"";
  return label->text() == e.text;
}

void ScriptPlayer::fail(const Action& a, const std::string& message, int code) {
  state_ = State::Failed;
  failure_ = script_.file + ":" + std::to_string(a.line) + ": " + message;
  failureCode_ = code;
}

}  // namespace ct
