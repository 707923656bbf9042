#pragma once
// A scene: a tree of objects with their components, its templates, and the worlds
// that live as long as it does (physics, canvas, camera). The engine runs its frame
// phases in the order written in Engine::frame().

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ct {

class Animator;
class Component;
class Engine;
class PhysicsWorld;
class Canvas;
class Camera;

// A recipe that builds a fresh object tree: `build` receives the new root object,
// already named after the template and placed, and adds children and components.
struct Template {
  std::string name;
  std::function<void(Object& root)> build;
};

class Scene {
 public:
  Scene(Engine& engine, int number, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return *engine_; }
  // This scene's identity, which no other scene has or will have (handles carry it).
  SceneId id() const { return id_; }
  // The scene of that identity while it stands; nullptr once it has gone. Safe on any
  // thread for a scene that thread may use: a scene is destroyed only on the thread
  // that plays it.
  static Scene* standing(SceneId id);
  int number() const { return number_; }
  const std::string& name() const { return name_; }

  // A new object under `parent` (a root object when null). During play it joins the
  // frame order at the end of the frame; while the scene is being built, at once.
  Object& create(std::string name, Object* parent = nullptr);
  // Registers a template; the scene keeps it (the pointer stays valid).
  const Template* addTemplate(std::string name, std::function<void(Object& root)> build);
  // A copy of a template at a world position, with no rotation, with or without a parent.
  Object& instantiate(const Template& t, Vec3 worldPosition, Object* parent = nullptr);
  // Marks the object and its children for removal at the end of the frame.
  void destroy(Object& object);

  // Lookups among objects that are active in the tree, like the game's own lookups:
  // "/GameManager" and "/Men/Menanim" are paths from the root, "GameManager" is the
  // first object of that name in tree order. nullptr when nothing matches.
  Object* find(std::string_view pathOrName) const;
  // The same, also among inactive objects (for tests and scripts).
  Object* findAny(std::string_view pathOrName) const;
  // Live objects that carry this tag (marked ones excluded).
  int countTag(std::string_view tag) const;
  int objectCount() const { return liveObjects_; }
  const std::vector<Object*>& roots() const { return roots_; }
  // Calls f for every object in tree order.
  void forEachObject(const std::function<void(Object&)>& f) const;

  PhysicsWorld& physics() { return *physics_; }
  Canvas& canvas() { return *canvas_; }
  // The camera that draws the world (set by the scene content), if any.
  Camera* camera() const { return camera_.get(); }
  void setCamera(Camera* camera);

  // Resolves a handle (used by ObjectRef).
  Object* resolve(std::uint32_t slot, std::uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation ? slots_[slot].object.get()
                                                                        : nullptr;
  }

  // Frame phases, called by the engine in its frame order.
  void runStarts();
  void runUpdates();
  void runWaits();
  // Advances the animators by game time, or by the frame time for those that ask.
  void runAnimators(float gameDt, float frameDt);
  void flush();
  // Makes the scene live: after it has been built, its objects take part in the frame.
  void activate();
  bool live() const { return live_; }

  // Components in frame order (objects in tree order, components in order of adding).
  // Components removed since the list was last compacted leave an empty place (null).
  const std::vector<Component*>& frameOrder() const { return order_; }
  // Grows whenever frameOrder() changes (objects or components joined or removed), so
  // lists drawn from it (sprites, UI) are rebuilt only then.
  std::uint64_t orderVersion() const { return orderVersion_; }
  void noteTreeChanged() { orderDirty_ = true; }
  void noteComponentNeedsStart() { scanStarts_ = true; }
  // A component's first frame step found it has none of its own (Component::update).
  void noteStepless() { steplessFound_ = true; }

  // Waits started by components (Component::startWait).
  void addWait(Component& owner, float seconds, std::function<void()> then);

 private:
  struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 1;
  };
  struct Wait {
    Ref<Component> owner;
    double due;
    std::function<void()> then;
  };
  void reserveObjectLists();
  void rebuildOrder();
  void appendSubtree(Object& o, bool queueStarts);
  void releaseFromOrder(const std::vector<Object*>& gone);
  void compactOrder();
  Object* findIn(std::string_view pathOrName, bool activeOnly) const;
  void removeDoomed();
  static void markDestroyed(Object& o);
  static void collectSubtree(Object& o, std::vector<Object*>& into);

  Engine* engine_;
  SceneId id_;
  int number_;
  std::string name_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Object*> roots_;
  std::vector<Component*> order_;       // with the empty places of removed components
  std::size_t orderHoles_ = 0;
  std::vector<Component*> updates_;     // the components with a frame step, in frame order
  std::vector<Animator*> animators_;
  std::vector<Component*> startQueue_;  // components of objects that joined last frame
  std::vector<Object*> joining_;        // created during play, join at the flush
  std::vector<Object*> newRoots_;       // the root objects among them
  std::vector<Object*> doomed_;    // destroyed since the last flush (or during it)
  std::vector<Object*> removing_;  // the flush's own: the doomed it is removing
  std::vector<Object*> gone_;      // the flush's own: those and everything under them
  std::deque<Template> templates_;
  std::vector<Wait> waits_;
  std::vector<Wait> newWaits_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Canvas> canvas_;
  Ref<Camera> camera_;
  std::uint64_t nextCreation_ = 0;
  std::uint64_t orderVersion_ = 0;
  int liveObjects_ = 0;
  bool live_ = false;
  bool orderDirty_ = true;
  bool scanStarts_ = true;
  bool steplessFound_ = false;
};

}  // namespace ct
