#pragma once
// A scene object: a name, a tag, an active flag, a place in the tree and a transform,
// carrying components. Objects are made by their scene (Scene::create, Scene::instantiate)
// and destroyed through it (Scene::destroy, deferred to the end of the frame).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object_memory.h"

namespace ct {

class Component;
class Engine;

// Local position, Euler rotation in degrees and scale, relative to the parent.
struct Transform {
  Vec3 position;
  Vec3 euler;
  Vec3 scale{1, 1, 1};
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();
  // Objects, and the lists of their children and components, live in the pool of
  // object_memory.h.
  static void* operator new(std::size_t size) { return objectMemory().allocate(size); }
  static void operator delete(void* p, std::size_t size) { objectMemory().deallocate(p, size); }

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool hasTag(std::string_view tag) const { return tag_ == tag; }

  // Showing and hiding: an object is active in the tree when it and all its parents are.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform transform;
  Mat34 worldMatrix() const;
  Vec3 worldPosition() const;
  // Moves the object so that its world position is `p` (its local position changes).
  void setWorldPosition(Vec3 p);

  Object* parent() const { return parent_; }
  using Children = pmr::vector<Object*>;
  const Children& children() const { return children_; }
  // The child with this name, or a descendant by a relative path ("arm/hand").
  Object* child(std::string_view path) const;

  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  ObjectRef ref() const;
  // Order of creation within the scene; contacts are delivered in this order.
  std::uint64_t creationIndex() const { return creationIndex_; }
  bool markedForDestruction() const { return destroyed_; }

  // Adds a component; components of an object run in the order they were added.
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "components take the pool's alignment");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    attach(std::move(owned));
    return c;
  }
  // The first component of type T, or nullptr. A lookup: do it at start, not per frame.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  using Components = pmr::vector<std::unique_ptr<Component>>;
  const Components& components() const { return components_; }

 private:
  friend class Scene;
  Object(Scene& scene, std::string name, std::uint32_t slot, std::uint32_t generation,
         std::uint64_t creationIndex);
  void attach(std::unique_ptr<Component> c);
  bool refreshActive(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_;
  Object* parent_ = nullptr;
  Children children_{&objectMemory()};
  Components components_{&objectMemory()};
  std::uint32_t slot_;
  std::uint32_t generation_;
  std::uint64_t creationIndex_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool joined_ = false;  // takes part in the frame order (set at the end of its first frame)
};

template <class T>
Ref<T>::Ref(T* component) : owner_(component ? ObjectRef(&component->object()) : ObjectRef()), ptr_(component) {}

}  // namespace ct
