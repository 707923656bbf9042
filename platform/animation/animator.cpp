/*
 * Plays a controller's states on one object, as a state machine driven by boolean parameters held
 * as bits. Starting resolves tracks, events and conditions into indexes and handles once, so that
 * the frame's work needs no lookup by name. After that, advance() does each frame's work in a
 * fixed order: start over after a gap, take at most one transition, move the time, apply the keys,
 * fire the events. The resolved lists run parallel to the controller's own, so neither side may
 * change its order or length after the start.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "platform/animation/animator_tracks.h"
#include "platform/engine.h"
#include "platform/core/object.h"

namespace ct {

// What one state's clip reaches on this animator's object.
struct Animator::BoundState {
  std::vector<TrackTarget> tracks;      // by track of the clip
  std::vector<std::size_t> eventOrder;  // the clip's events in time order
  std::vector<int> calls;               // binding of each event in that order, -1 for none
};

// The index found here is also the parameter's bit in Animator::params_. If a name is listed
// twice, the first one counts.
int AnimController::parameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i] == name) return int(i);
  return -1;
}

// Defined here, where BoundState is complete: the header only declares it, and a vector of it
// can't be destroyed there.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::bind(std::string_view operation, std::function<void()> call) {
  auto it = std::find_if(bindings_.begin(), bindings_.end(),
                         [&](const auto& b) { return b.first == operation; });
  // A rebound name keeps its place and a new one goes to the end, so the indexes stored in
  // BoundState::calls stay right.
  if (it != bindings_.end())
    it->second = std::move(call);
  else
    bindings_.emplace_back(std::string(operation), std::move(call));
  // Events that found no binding at the start may find one now. No log is passed, so unbound
  // events are not reported again.
  if (started()) resolveEvents(nullptr);
}

int Animator::parameterIndex(std::string_view parameter) const {
  return controller ? controller->parameterIndex(parameter) : -1;
}

void Animator::setBool(std::string_view parameter, bool value) {
  int i = parameterIndex(parameter);
  assert(i >= 0 && "unknown animator parameter");
  if (i >= 0) setBool(i, value);
}

bool Animator::getBool(std::string_view parameter) const {
  int i = parameterIndex(parameter);
  assert(i >= 0 && "unknown animator parameter");
  return i >= 0 && getBool(i);
}

// The second limit matters apart from the controller's own count: the index becomes a shift of a
// 64-bit mask, so 64 and above must be refused.
bool Animator::validParameter(int index) const {
  return controller && index >= 0 && index < int(controller->parameters.size()) && index < kMaxParameters;
}

void Animator::setBool(int index, bool value) {
  assert(validParameter(index) && "animator parameter out of range");
  if (!validParameter(index)) return;
  const std::uint64_t bit = std::uint64_t(1) << index;
  // Setting the same value every frame ends here and causes no new look at the transitions.
  if (((params_ & bit) != 0) == value) return;
  params_ ^= bit;
  transitionsDue_ = true;
}

bool Animator::getBool(int index) const {
  assert(validParameter(index) && "animator parameter out of range");
  return validParameter(index) && (params_ >> index & 1) != 0;
}

// Before the start state_ is -1, which is raised to 0 here, so the entry state's name is given.
const std::string& Animator::stateName() const {
  static const std::string none;
  if (!controller || controller->states.empty()) return none;
  return controller->states[std::size_t(std::max(state_, 0))].name;
}

void Animator::start() {
  assert(controller && !controller->states.empty() && "an animator needs a controller");
  if (!controller || controller->states.empty()) return;  // stays still
  assert(controller->parameters.size() <= std::size_t(kMaxParameters) && "too many animator parameters");
  // Must come before enter(), which applies the first keys through the resolved tracks.
  resolve();
  lastFrame_ = engine().time().frameCount();
  enter(0);
}

void Animator::resolve() {
  Log& log = engine().log();
  const AnimController& c = *controller;
  states_.assign(c.states.size(), {});
  for (std::size_t s = 0; s < c.states.size(); ++s) {
    const AnimClip* clip = c.states[s].clip.get();
    if (!clip) continue;
    BoundState& b = states_[s];
    // A track that can't play still gets its (empty) entry, because apply() pairs targets with
    // tracks by index.
    for (const AnimTrack& track : clip->tracks)
      b.tracks.push_back(bindTrack(object(), track, clip->name, log));
    b.eventOrder.resize(clip->events.size());
    std::iota(b.eventOrder.begin(), b.eventOrder.end(), std::size_t(0));
    // Stable, so events with equal times fire in the order the clip lists them: times 0.5, 0.2,
    // 0.5 give the order 1, 0, 2.
    std::stable_sort(b.eventOrder.begin(), b.eventOrder.end(), [&](std::size_t x, std::size_t y) {
      return clip->events[x].time < clip->events[y].time;
    });
  }
  conditions_.clear();
  for (const AnimTransition& t : c.transitions) {
    assert(t.from >= -1 && t.from < int(c.states.size()) && "transition from no state");
    assert(t.to >= 0 && t.to < int(c.states.size()) && "transition to no state");
    for (const AnimCondition& cond : t.when) {
      int p = c.parameterIndex(cond.parameter);
      if (p < 0)
        log.line("animator " + c.name + " on " + object().name() + ": no parameter '" +
                 cond.parameter + "'; its transition is never taken");
      // Unknown parameters are stored too, as -1: takeTransition() counts through this list one
      // entry per condition, and a gap would shift all later ones.
      conditions_.push_back(p);
    }
  }
  resolveEvents(&log);
}

void Animator::resolveEvents(Log* report) {
  const AnimController& c = *controller;
  for (std::size_t s = 0; s < c.states.size(); ++s) {
    const AnimClip* clip = c.states[s].clip.get();
    if (!clip) continue;
    BoundState& b = states_[s];
    // Indexes rather than pointers, since bindings_ may move its elements when a later bind()
    // makes it grow.
    b.calls.assign(b.eventOrder.size(), -1);
    for (std::size_t k = 0; k < b.eventOrder.size(); ++k) {
      const std::string& op = clip->events[b.eventOrder[k]].operation;
      for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].first == op) b.calls[k] = int(i);
      if (b.calls[k] < 0 && report)
        report->line("animation " + clip->name + " on " + object().name() + ": event '" + op +
                     "' is bound to nothing; it does nothing");
    }
  }
}

// The transitions are looked at again only when a parameter or the state has changed
// since a look that found none to take: the same look would find none again.
void Animator::takeTransition() {
  if (!transitionsDue_) return;
  // Cleared before the look, because enter() sets it again for the new state.
  transitionsDue_ = false;
  std::size_t cond = 0;
  for (const AnimTransition& t : controller->transitions) {
    bool match = t.from < 0 || t.from == state_;
    // Runs through all the conditions even after a mismatch, to keep `cond` in step with the next
    // transition.
    for (const AnimCondition& c : t.when) {
      int p = conditions_[cond++];
      if (p < 0 || p >= kMaxParameters || ((params_ >> p & 1) != 0) != c.value) match = false;
    }
    if (!match) continue;
    // A match that leads to the playing state still ends the look, so transitions listed after it
    // are not tried.
    if (t.to != state_) enter(t.to);
    return;
  }
}

// Applies the keys of time 0 at once, so the new state shows even if no time passes this frame. A
// follow-up transition waits for the next advance().
void Animator::enter(int state) {
  state_ = state;
  transitionsDue_ = true;
  time_ = 0;
  nextEvent_ = 0;
  apply();
}

void Animator::apply() {
  const AnimClip* clip = controller->states[std::size_t(state_)].clip.get();
  if (!clip) return;
  const BoundState& b = states_[std::size_t(state_)];
  for (std::size_t i = 0; i < b.tracks.size(); ++i) applyTrack(clip->tracks[i], b.tracks[i], time_);
}

void Animator::advance(float dt) {
  if (state_ < 0) return;  // not started
  // Shown again (or enabled again) after frames without running: start over.
  const std::uint64_t frame = engine().time().frameCount();
  // Last run in frame 10: frame 11 carries on, frame 12 starts over from state 0. The parameters
  // keep their values.
  if (frame > lastFrame_ + 1) enter(0);
  lastFrame_ = frame;
  takeTransition();
  const AnimState& state = controller->states[std::size_t(state_)];
  const float step = dt * state.speed;
  // Comes after the transition, so a paused game can still change state.
  if (step <= 0 || !state.clip) return;
  const AnimClip& clip = *state.clip;
  time_ += step;
  int laps = 0;
  // A looping clip of no length takes the other branch, as the loop below would never end for it.
  if (clip.loop && clip.length > 0) {
    // One step may span several passes: length 0.5, time 0.4 and step 1.2 give 1.6, which becomes
    // 0.1 after 3 laps.
    while (time_ >= clip.length) {
      time_ -= clip.length;
      ++laps;
    }
  } else {
    time_ = std::min(time_, std::max(clip.length, 0.f));
  }
  // Keys go before events, so a called operation finds the object already posed for the new time.
  apply();
  fireEvents(laps, clip.length);
}

// Fires the events reached: the rest of the current pass, every pass completed in
// this step, then the new pass up to the present time.
void Animator::fireEvents(int laps, float length) {
  const AnimClip& clip = *controller->states[std::size_t(state_)].clip;
  const BoundState& b = states_[std::size_t(state_)];
  for (int lap = 0; lap <= laps; ++lap) {
    const float until = lap < laps ? length : time_;
    while (nextEvent_ < b.eventOrder.size() && clip.events[b.eventOrder[nextEvent_]].time <= until) {
      // Moves past the event before calling it, so it counts as fired even if the call ends the
      // pass.
      int call = b.calls[nextEvent_++];
      if (call >= 0 && bindings_[std::size_t(call)].second) bindings_[std::size_t(call)].second();
      // An operation that hides this object or stops this animator ends the pass here.
      if (!running()) return;
    }
    if (lap < laps) nextEvent_ = 0;
  }
}

// Looks at the whole hierarchy, so hiding a parent also stops the events.
bool Animator::running() const { return enabled() && object().activeInHierarchy(); }

}  // namespace ct
