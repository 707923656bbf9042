#pragma once
// The component base: the contract between the engine and the game's logic.
//
// - start() runs once, before the component's first update(), in the first frame in
//   which the component is enabled on an object that is active in the tree. A
//   component added to an object created during a frame starts in the next frame.
//   No input reaches it first: before a control is looked for, and before it calls any
//   handler (a tap, a key, a gamepad, a script), the start steps that are due run, so a
//   scene's first frame and the frame in which an earlier input enabled a component
//   find it started, and a control its start hides takes no input.
// - update() runs every frame while the component is enabled and its object active,
//   also while the time scale is 0. Game time is Time::deltaTime(): the frame time
//   multiplied by the engine-wide time scale. Never read a wall clock in a step. A
//   component that does not override update() is left out of the frame steps after
//   the first one (so never call the base update(): it does nothing).
// - onTriggerEnter() runs once when one of the object's trigger colliders starts to
//   touch another; contacts are gathered during the physics step and handed out after
//   it, in the order in which the objects were created.
// - Inside any step, objects may be created and destroyed freely: destruction takes
//   effect at the end of the frame, new objects join the frame order then.
//
// Components reach the engine's services (time, input, store, audio, random, log,
// scenes) through engine(). Find what you reach once, at start, and keep the handle.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/handle.h"

namespace ct {

class Engine;
class Object;
class Scene;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;
  // Components live in the pool of object_memory.h, each block the size of its type.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool started() const { return started_; }

  Object& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

 protected:
  virtual void start() {}
  virtual void update();
  virtual void onTriggerEnter(Object& /*other*/) {}

  // Runs `then` after `seconds` of game time, in the waits phase of a later frame.
  // The wait stands still while the time scale is 0 and dies with this component.
  void startWait(float seconds, std::function<void()> then);

 private:
  friend class Object;
  friend class Scene;
  friend class PhysicsWorld;  // delivers onTriggerEnter
  // Called whenever enabled_, started_ or objectActive_ changes.
  void refreshSteps() { steps_ = enabled_ && started_ && objectActive_; }

  Object* object_ = nullptr;
  std::uint32_t orderIndex_ = 0;  // its place in the scene's frame order
  bool enabled_ = true;
  bool started_ = false;
  bool objectActive_ = true;  // the object's activeInHierarchy(), kept here for the frame loop
  bool steps_ = false;        // all three of the above: the frame steps reach it
  bool stepless_ = false;     // has no frame step of its own (the base update() ran)
  bool leaving_ = false;      // its object is being removed at this frame's flush
};

}  // namespace ct
