#pragma once
// Handles to scene objects and their components. A handle reads as empty once its
// target has been destroyed (at the end of the frame that destroyed it), or once its
// whole scene has gone with a scene load, so a field that names the last train or the
// last enemy bullet can never dangle, and neither can one kept outside the scene (the
// ad overlay's).

#include <cassert>
#include <cstdint>

namespace ct {

class Object;
class Scene;

// Which scene: its place among the scenes standing and the serial it took there. A
// later scene takes the place under another serial, so an identity never names two
// scenes, even when a new scene stands at the address of one that has gone.
struct SceneId {
  std::uint32_t place = 0;
  std::uint32_t serial = 0;  // 0: no scene
  friend bool operator==(const SceneId&, const SceneId&) = default;
};

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneId scene, std::uint32_t slot, std::uint32_t generation)
      : scene_(scene), slot_(slot), generation_(generation) {}
  ObjectRef(Object* object);  // NOLINT: an object converts to its handle
  ObjectRef(Object& object) : ObjectRef(&object) {}  // NOLINT

  // The object, or nullptr once it or its scene is gone (or for an empty handle).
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
  SceneId scene_;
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
