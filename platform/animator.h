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

#include "platform/component.h"
#include "platform/math.h"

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

struct AnimTrack {
  std::string path;  // relative to the animated object; "" for the object itself
  AnimProperty property;
  std::vector<Keyframe> keys;          // linear between keys, held outside them
  std::vector<std::string> sprites;    // for Sprite: value k selects sprites[k]
};

struct AnimEvent {
  float time;
  std::string operation;  // name of the bound operation ("shot", "dead", "scenego")
};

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
  std::vector<std::string> parameters;     // boolean parameters, all false at start
  std::vector<AnimState> states;           // state 0 is the entry state
  std::vector<AnimTransition> transitions; // checked in order, the first match wins
  int parameterIndex(std::string_view name) const;
};
using ControllerRef = std::shared_ptr<const AnimController>;

class Animator : public Component {
 public:
  ControllerRef controller;

  // Binds the operation that events of this name call.
  void bind(std::string_view operation, std::function<void()> call);
  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;
  // Index-based forms, for steps that set parameters every frame.
  int parameterIndex(std::string_view parameter) const;
  void setBool(int index, bool value);

  const std::string& stateName() const;
  float stateTime() const { return time_; }

  // The animators phase: transitions, then time advanced by game time, keys applied
  // and events fired (in time order, each once per pass through the clip).
  void advance(float dt);

 protected:
  void start() override;

 private:
  struct BoundTrack;
  void enter(int state);
  void apply();
  std::vector<bool> params_;
  std::vector<std::pair<std::string, std::function<void()>>> bindings_;
  std::vector<std::vector<const std::function<void()>*>> eventCalls_;  // by state, by event
  std::vector<std::vector<ObjectRef>> targets_;                        // by state, by track
  int state_ = -1;
  float time_ = 0;
};

}  // namespace ct
