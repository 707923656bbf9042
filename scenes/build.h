#pragma once
// Small builders that let scene content read as data: objects with sprites, UI nodes
// with their rectangles, labels and controls, and animation clips and controllers.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_defs.h"

namespace ct::build {

// A world object at a local position under `parent` (a root when null).
Object& node(Scene& s, std::string name, Object* parent, Vec3 position = {});
// The same with a sprite: `size` in world units, `pivot` the point at the position.
Object& spriteNode(Scene& s, std::string name, Object* parent, std::string image, Vec2 size,
                   Vec3 position, Vec2 pivot = {0.5f, 0.5f}, int order = 0, Color color = {});

// A UI object: anchored in its parent's rectangle, offset in reference pixels. This
// and the UI builders below are the engine's definitions (ui_defs.h) with their fields
// in the order that the scenes write them.
Object& ui(Scene& s, std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size,
           Vec2 pivot = {0.5f, 0.5f});
// A UI object that fills its parent.
Object& uiFill(Scene& s, std::string name, Object* parent);
Image& image(Object& o, std::string image, Color color = {});
Label& label(Object& o, std::string text, float fontSize, Color color = {}, Align align = Align::Center);
Button& button(Object& o, std::string operation, std::function<void()> onClick);
HoldControl& hold(Object& o, std::string pressOperation, std::function<void()> onPress,
                  std::string releaseOperation, std::function<void()> onRelease);

// Animation clips, written as data.
struct ClipBuilder {
  std::shared_ptr<AnimClip> clip = std::make_shared<AnimClip>();
  ClipBuilder(std::string name, float length, bool loop);
  ClipBuilder& key(std::string path, AnimProperty p, std::initializer_list<Keyframe> keys);
  ClipBuilder& sprites(std::string path, std::vector<std::string> names,
                       std::initializer_list<Keyframe> keys);
  ClipBuilder& event(float time, std::string operation);
  std::shared_ptr<const AnimClip> done() { return clip; }
};

struct ControllerBuilder {
  std::shared_ptr<AnimController> c = std::make_shared<AnimController>();
  ControllerBuilder(std::string name, std::vector<std::string> parameters);
  // Adds a state; returns its index (the first state added is the entry state).
  int state(std::string name, std::shared_ptr<const AnimClip> clip, float speed = 1);
  ControllerBuilder& when(int from, int to, std::initializer_list<AnimCondition> conditions);
  ControllerRef done() { return c; }
};

// An animator on `o` with this controller and the operations its events call.
Animator& animator(Object& o, ControllerRef controller,
                   std::initializer_list<std::pair<const char*, std::function<void()>>> bindings = {});

}  // namespace ct::build
