#pragma once
// Handles to scene objects and their components. A handle reads as empty once its
// target has been destroyed (at the end of the frame that destroyed it), so a field
// that names the last train or the last enemy bullet can never dangle.

#include <cassert>
#include <cstdint>

namespace ct {

class Object;
class Scene;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Scene* scene, std::uint32_t slot, std::uint32_t generation)
      : scene_(scene), slot_(slot), generation_(generation) {}
  ObjectRef(Object* object);  // NOLINT: an object converts to its handle
  ObjectRef(Object& object) : ObjectRef(&object) {}  // NOLINT

  // The object, or nullptr once it is gone (or for an empty handle).
  Object* get() const;
  explicit operator bool() const { return get() != nullptr; }
  // For the places where a missing target is a programming error.
  Object& operator*() const {
    Object* o = get();
    assert(o && "empty object handle");
    return *o;
  }
  Object* operator->() const { return &**this; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
    return a.scene_ == b.scene_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 private:
  Scene* scene_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A component of a live object. Components are never removed on their own, so the
// component lives exactly as long as its object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT: defined in object.h, where Object is complete
  Ref(T& component) : Ref(&component) {}  // NOLINT

  T* get() const { return owner_.get() ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T& operator*() const {
    T* c = get();
    assert(c && "empty component handle");
    return *c;
  }
  T* operator->() const { return &**this; }
  ObjectRef owner() const { return owner_; }

 private:
  ObjectRef owner_;
  T* ptr_ = nullptr;
};

}  // namespace ct
