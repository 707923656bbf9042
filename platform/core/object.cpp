#include "platform/core/object.h"

#include <cassert>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace ct {

ObjectRef::ObjectRef(Object* object) {
  if (object) *this = object->ref();
}

Object::Object(Scene& scene, std::string name, std::uint32_t slot, std::uint32_t generation,
               std::uint64_t creationIndex)
    : scene_(&scene),
      name_(std::move(name)),
      slot_(slot),
      generation_(generation),
      creationIndex_(creationIndex) {}

Object::~Object() = default;

Engine& Object::engine() const { return scene_->engine(); }

ObjectRef Object::ref() const { return ObjectRef(scene_->id(), slot_, generation_); }

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Components shown for the first time start in the next start phase; showing again
  // what has started already (a muzzle flash) asks for no search.
  if (refreshActive(parent_ ? parent_->activeInHierarchy_ : true)) scene_->noteComponentNeedsStart();
}

// True when this made a component active that has not started yet.
bool Object::refreshActive(bool parentActive) {
  const bool wasActive = activeInHierarchy_;
  activeInHierarchy_ = parentActive && activeSelf_;
  bool needsStart = false;
  for (auto& c : components_) {
    c->objectActive_ = activeInHierarchy_;
    c->refreshSteps();
    needsStart |= !wasActive && activeInHierarchy_ && !c->started_;
  }
  for (Object* c : children_) needsStart |= c->refreshActive(activeInHierarchy_);
  return needsStart;
}

Mat34 Object::worldMatrix() const {
  Mat34 local = Mat34::trs(transform.position, transform.euler, transform.scale);
  return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 Object::worldPosition() const {
  if (!parent_) return transform.position;
  return parent_->worldMatrix().apply(transform.position);
}

void Object::setWorldPosition(Vec3 p) {
  transform.position = parent_ ? parent_->worldMatrix().inverse().apply(p) : p;
}

Object* Object::child(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : at->children_)
      if (c->name_ == part && !c->destroyed_) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

void Object::attach(std::unique_ptr<Component> c) {
  assert(!c->object_ && "a component belongs to one object");
  c->object_ = this;
  c->objectActive_ = activeInHierarchy_;
  c->refreshSteps();
  components_.push_back(std::move(c));
  // An object that already takes part in the frame needs its new component placed.
  if (joined_) {
    scene_->noteTreeChanged();
    scene_->noteComponentNeedsStart();
  }
}

}  // namespace ct
