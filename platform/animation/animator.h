#pragma once
// Animation state machines. A controller (shared by every object built from the same
// recipe) holds states with clips and transitions chosen by boolean parameters. Clips
// key properties of the animated object or its descendants (sprite, local position,
// rotation, scale, colour, shown/hidden) and carry events; each event calls a component
// operation bound to it when the object was built. Animators run in game time, after
// the frame steps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ct {

enum class AnimProperty {
  PositionX, PositionY, RotationZ, RotationY, ScaleX, ScaleY,
  ColorR, ColorG, ColorB, Alpha,  // of the SpriteRenderer, Image or Label on the target
  Sprite,                         // image name of the SpriteRenderer or Image (stepped)
  Active,                         // shown when >= 0.5 (stepped)
};

struct Keyframe {
  float time;
  float value;
};

// Keys of one property of the animated object or a descendant, found once at start.
struct AnimTrack {
  std::string path;  // relative to the animated object; "" for the object itself
  AnimProperty property;
  std::vector<Keyframe> keys;          // linear between keys, held outside them
  std::vector<std::string> sprites;    // for Sprite: value k selects sprites[k]
};

// Fires when the clip's time reaches `time`: once per pass through a looping clip, and
// once in all for a clip that does not loop (an event at `length` is its end event).
struct AnimEvent {
  float time;
  std::string operation;  // name of the bound operation ("shot", "dead", "scenego")
};

// A clip that does not loop holds its last frame once it reaches `length`.
struct AnimClip {
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

struct AnimCondition {
  std::string parameter;
  bool value;
};

// Taken when all its conditions hold. A transition to the state that is playing
// changes nothing: the clip runs on, it does not restart.
struct AnimTransition {
  int from;  // state index, or -1 for any state
  int to;
  std::vector<AnimCondition> when;  // all must hold
};

struct AnimState {
  std::string name;
  std::shared_ptr<const AnimClip> clip;
  float speed = 1;
};

struct AnimController {
  std::string name;
  std::vector<std::string> parameters;     // boolean parameters, all false at start (64 at most)
  std::vector<AnimState> states;           // state 0 is the entry state
  std::vector<AnimTransition> transitions; // checked in order, the first match wins
  int parameterIndex(std::string_view name) const;
};
using ControllerRef = std::shared_ptr<const AnimController>;

class Log;

// Plays a controller on its object. Parameters may be set before the animator has
// started (another component's start step may come first); they are all false until
// set. The animator enters state 0 when it starts and again whenever its object is
// shown (or it is enabled) after frames in which it did not run.
class Animator : public Component {
 public:
  ControllerRef controller;
  // Runs on the frame time instead of game time: for the interface's own motion (the
  // cover of a scene change), which must not freeze while the game is paused.
  bool unscaledTime = false;

  Animator();
  ~Animator() override;

  // Binds the operation that events of this name call (when the scene is built).
  void bind(std::string_view operation, std::function<void()> call);
  // Unknown names are programming errors: they assert, and are ignored in release.
  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;
  // Index-based forms, for steps that set parameters every frame. A controller has at
  // most kMaxParameters parameters.
  static constexpr int kMaxParameters = 64;
  int parameterIndex(std::string_view parameter) const;
  void setBool(int index, bool value);
  bool getBool(int index) const;

  const std::string& stateName() const;
  float stateTime() const { return time_; }

  // The animators phase (Scene::runAnimators, once a frame): transitions, then time
  // advanced by game time, keys applied and events fired (in time order, each once per
  // pass through the clip). With no time passing, a transition may still happen, but
  // nothing else moves or fires.
  void advance(float dt);

 protected:
  void start() override;

 private:
  struct BoundState;
  void resolve();
  void resolveEvents(Log* report);
  bool validParameter(int index) const;
  void takeTransition();
  void enter(int state);
  void apply();
  void fireEvents(int laps, float length);
  bool running() const;

  std::uint64_t params_ = 0;         // one bit a parameter, kept in place: set every frame
  std::vector<std::pair<std::string, std::function<void()>>> bindings_;
  std::vector<BoundState> states_;   // what each state's clip reaches, resolved at start
  std::vector<int> conditions_;      // parameter of each condition, transitions in order
  int state_ = -1;
  float time_ = 0;
  std::size_t nextEvent_ = 0;        // the next event of this pass, in time order
  std::uint64_t lastFrame_ = 0;      // the last frame in which the animator ran
  bool transitionsDue_ = true;       // a parameter or the state changed since the last look
};

}  // namespace ct
