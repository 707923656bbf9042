/*
 * Turns short positional calls into engine objects, components, clips and controllers. The object
 * helpers return a reference to what they made, so one call's result can be the parent or target
 * of the next. The two builders instead fill a shared clip or controller step by step.
 * ClipBuilder's done() hands out the same clip and no copy, so a later key() or event() still
 * changes a clip already given to a state.
 */
#include "scenes/build.h"

namespace ct::build {

Object& node(Scene& s, std::string name, Object* parent, Vec3 position) {
  Object& o = s.create(std::move(name), parent);
  o.transform.position = position;
  return o;
}

Object& spriteNode(Scene& s, std::string name, Object* parent, std::string image, Vec2 size,
                   Vec3 position, Vec2 pivot, int order, Color color) {
  Object& o = node(s, std::move(name), parent, position);
  auto& r = o.add<SpriteRenderer>();
  r.image = std::move(image);
  r.size = size;
  r.pivot = pivot;
  r.order = order;
  r.color = color;
  return o;
}

Object& ui(Scene& s, std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot) {
  return createUiObject(
      s, {.name = std::move(name), .parent = parent, .anchor = anchor, .pivot = pivot, .offset = offset, .size = size});
}

// Passes no anchor, offset or size, since `stretch` makes the rectangle follow the parent's.
Object& uiFill(Scene& s, std::string name, Object* parent) {
  return createUiObject(s, {.name = std::move(name), .parent = parent, .stretch = true});
}

Image& image(Object& o, std::string image, Color color) {
  return addImage(o, {.image = std::move(image), .color = color});
}

Label& label(Object& o, std::string text, float fontSize, Color color, Align align) {
  return addLabel(o, {.text = text, .fontSize = fontSize, .color = color, .align = align});
}

Button& button(Object& o, std::string operation, std::function<void()> onClick) {
  return addButton(o, {.operation = std::move(operation), .onClick = std::move(onClick)});
}

HoldControl& hold(Object& o, std::string pressOperation, std::function<void()> onPress,
                  std::string releaseOperation, std::function<void()> onRelease) {
  return addHoldControl(o, {.pressOperation = std::move(pressOperation),
                            .onPress = std::move(onPress),
                            .releaseOperation = std::move(releaseOperation),
                            .onRelease = std::move(onRelease)});
}

ClipBuilder::ClipBuilder(std::string name, float length, bool loop) {
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
}

// Adds one track per call, so two properties of the same path take two calls. The track's list of
// sprite names stays empty here; sprites() is the one that fills it.
ClipBuilder& ClipBuilder::key(std::string path, AnimProperty p, std::initializer_list<Keyframe> keys) {
  clip->tracks.push_back(AnimTrack{std::move(path), p, keys, {}});
  return *this;
}

ClipBuilder& ClipBuilder::sprites(std::string path, std::vector<std::string> names,
                                  std::initializer_list<Keyframe> keys) {
  clip->tracks.push_back(AnimTrack{std::move(path), AnimProperty::Sprite, keys, std::move(names)});
  return *this;
}

ClipBuilder& ClipBuilder::event(float time, std::string operation) {
  // Events are stored in the order of the calls and are not sorted by time here.
  clip->events.push_back(AnimEvent{time, std::move(operation)});
  return *this;
}

ControllerBuilder::ControllerBuilder(std::string name, std::vector<std::string> parameters) {
  c->name = std::move(name);
  c->parameters = std::move(parameters);
}

int ControllerBuilder::state(std::string name, std::shared_ptr<const AnimClip> clip, float speed) {
  c->states.push_back(AnimState{std::move(name), std::move(clip), speed});
  // The new state's index is the size after the push less one: 0 for the first state, 2 for the
  // third. when() takes these numbers as `from` and `to`, so a state is added before its
  // transitions are written.
  return int(c->states.size()) - 1;
}

ControllerBuilder& ControllerBuilder::when(int from, int to, std::initializer_list<AnimCondition> conditions) {
  // The indices are stored unchecked, and transitions keep the order of the calls.
  c->transitions.push_back(AnimTransition{from, to, conditions});
  return *this;
}

Animator& animator(Object& o, ControllerRef controller,
                   std::initializer_list<std::pair<const char*, std::function<void()>>> bindings) {
  auto& a = o.add<Animator>();
  a.controller = std::move(controller);
  // Each pair ties an operation name to its call. Whatever a call captures by reference must still
  // exist when an event of the clip runs it.
  for (auto& [op, call] : bindings) a.bind(op, call);
  return a;
}

}  // namespace ct::build
