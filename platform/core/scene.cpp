#include "platform/core/scene.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <mutex>
#include <stdexcept>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace ct {

namespace {

template <class Usable>
Object* firstNamed(Object& o, std::string_view name, const Usable& usable) {
  if (o.name() == name && usable(&o)) return &o;
  for (Object* c : o.children())
    if (Object* found = firstNamed(*c, name, usable)) return found;
  return nullptr;
}

// The scenes standing, each at the place it took when it was made, under a serial that
// the place gives out once. A handle finds its scene here and never through an address
// that a later scene may have taken. Places are taken and given back under the lock
// (a scene may be built on the worker) and read without it.
class SceneTable {
 public:
  static constexpr std::uint32_t kPlaces = 256;  // two scenes an engine: the current one and the next

  SceneId take(Scene* scene) {
    std::lock_guard lock(mutex_);
    for (std::uint32_t i = 0; i < kPlaces; ++i) {
      Place& p = places_[i];
      if (p.scene.load(std::memory_order_relaxed)) continue;
      if (++p.lastSerial == 0) ++p.lastSerial;  // 0 names no scene
      p.scene.store(scene, std::memory_order_relaxed);
      p.serial.store(p.lastSerial, std::memory_order_release);
      return {i, p.lastSerial};
    }
    throw std::length_error("more than " + std::to_string(kPlaces) + " scenes at once");
  }
  void giveBack(SceneId id) {
    std::lock_guard lock(mutex_);
    Place& p = places_[id.place];
    p.serial.store(0, std::memory_order_release);
    p.scene.store(nullptr, std::memory_order_relaxed);
  }
  Scene* find(SceneId id) const {
    if (id.serial == 0 || id.place >= kPlaces) return nullptr;
    const Place& p = places_[id.place];
    return p.serial.load(std::memory_order_acquire) == id.serial ? p.scene.load(std::memory_order_relaxed)
                                                                  : nullptr;
  }

 private:
  struct Place {
    std::atomic<std::uint32_t> serial{0};  // of the scene standing here, 0 when none
    std::atomic<Scene*> scene{nullptr};
    std::uint32_t lastSerial = 0;  // under the lock
  };
  std::array<Place, kPlaces> places_;
  std::mutex mutex_;
};

constinit SceneTable scenesStanding;

}  // namespace

Scene* Scene::standing(SceneId id) { return scenesStanding.find(id); }

// Here rather than beside the object, so that the look-up of the scene is inlined.
Object* ObjectRef::get() const {
  Scene* scene = scenesStanding.find(scene_);
  return scene ? scene->resolve(slot_, generation_) : nullptr;
}

Scene::Scene(Engine& engine, int number, std::string name)
    : engine_(&engine),
      id_(scenesStanding.take(this)),
      number_(number),
      name_(std::move(name)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      canvas_(std::make_unique<Canvas>(*this)) {}

Scene::~Scene() {
  // Objects go first, while the worlds their components belong to still stand.
  live_ = false;
  waits_.clear();
  newWaits_.clear();
  order_.clear();
  updates_.clear();
  animators_.clear();
  // All of them are going: a destructor that destroys another object finds it on its
  // way already and leaves it (its children may be gone before it).
  for (auto& s : slots_)
    if (s.object) s.object->destroyed_ = true;
  for (auto& s : slots_) s.object.reset();
  // From here on every handle into this scene reads as empty.
  scenesStanding.giveBack(id_);
}

Object& Scene::create(std::string name, Object* parent) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = std::uint32_t(slots_.size());
    slots_.emplace_back();
    if (slots_.capacity() > freeSlots_.capacity()) reserveObjectLists();
  }
  Slot& s = slots_[slot];
  s.object.reset(new Object(*this, std::move(name), slot, s.generation, nextCreation_++));
  Object* o = s.object.get();
  if (parent) {
    assert(&parent->scene() == this);
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;  // no components yet to tell
  } else {
    roots_.push_back(o);
  }
  ++liveObjects_;
  if (live_) {
    joining_.push_back(o);
    if (!parent) newRoots_.push_back(o);
    // A new child of an object already in the frame order changes the order inside it.
    else if (parent->joined_) orderDirty_ = true;
  }
  return *o;
}

// Each list that a frame fills with objects holds an object at most once, and only
// objects that stand: none is ever longer than the slots. So they grow with the slots,
// which grow only when the scene holds more objects than ever before, and a steady
// frame, however much it makes and removes, never grows one. The physics world's lists
// of bodies, at most one an object, grow with them.
void Scene::reserveObjectLists() {
  const std::size_t n = slots_.capacity();
  for (auto* list : {&roots_, &joining_, &newRoots_, &doomed_, &removing_, &gone_}) list->reserve(n);
  freeSlots_.reserve(n);
  physics_->reserve(n);
}

const Template* Scene::addTemplate(std::string name, std::function<void(Object& root)> build) {
  templates_.push_back(Template{std::move(name), std::move(build)});
  return &templates_.back();
}

Object& Scene::instantiate(const Template& t, Vec3 worldPosition, Object* parent) {
  Object& root = create(t.name, parent);
  root.setWorldPosition(worldPosition);
  if (t.build) t.build(root);
  return root;
}

// Marks in place and keeps no list of its own: it may be called from a destructor while
// the flush is going through its lists.
void Scene::destroy(Object& object) {
  if (object.destroyed_) return;
  doomed_.push_back(&object);
  markDestroyed(object);
}

void Scene::markDestroyed(Object& o) {
  o.destroyed_ = true;
  for (Object* c : o.children_) markDestroyed(*c);
}

void Scene::collectSubtree(Object& o, std::vector<Object*>& into) {
  into.push_back(&o);
  for (Object* c : o.children_) collectSubtree(*c, into);
}

Object* Scene::findIn(std::string_view path, bool activeOnly) const {
  auto usable = [&](const Object* o) {
    return !o->destroyed_ && (!activeOnly || o->activeInHierarchy_);
  };
  if (!path.empty() && path.front() == '/') {
    path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
      if (r->name_ != first || r->destroyed_) continue;
      Object* o = slash == std::string_view::npos ? r : r->child(path.substr(slash + 1));
      if (o && usable(o)) return o;
    }
    return nullptr;
  }
  // By name: the first match in tree order, walking the tree in place.
  for (Object* r : roots_)
    if (Object* o = firstNamed(*r, path, usable)) return o;
  return nullptr;
}

Object* Scene::find(std::string_view pathOrName) const { return findIn(pathOrName, true); }
Object* Scene::findAny(std::string_view pathOrName) const { return findIn(pathOrName, false); }

int Scene::countTag(std::string_view tag) const {
  int n = 0;
  for (const Slot& s : slots_)
    if (s.object && !s.object->destroyed_ && s.object->tag_ == tag) ++n;
  return n;
}

void Scene::forEachObject(const std::function<void(Object&)>& f) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    f(o);
    for (Object* c : o.children_) walk(*c);
  };
  for (Object* r : roots_) walk(*r);
}

void Scene::setCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }

void Scene::appendSubtree(Object& o, bool queueStarts) {
  o.joined_ = true;
  for (auto& owned : o.components_) {
    Component* c = owned.get();
    c->orderIndex_ = std::uint32_t(order_.size());
    order_.push_back(c);
    if (!c->stepless_) updates_.push_back(c);
    if (auto* a = dynamic_cast<Animator*>(c)) animators_.push_back(a);
    if (queueStarts && !c->started_) startQueue_.push_back(c);
  }
  for (Object* c : o.children_) appendSubtree(*c, queueStarts);
}

void Scene::rebuildOrder() {
  order_.clear();
  orderHoles_ = 0;
  updates_.clear();
  animators_.clear();
  for (Object* r : roots_)
    if (!r->destroyed_) appendSubtree(*r, false);
  orderDirty_ = false;
  scanStarts_ = true;
  ++orderVersion_;
}

// The components of the objects that go leave empty places in the frame order, so no
// frame looks through every component; the places are closed up once they are many.
void Scene::releaseFromOrder(const std::vector<Object*>& gone) {
  for (Object* o : gone)
    for (auto& c : o->components_) {
      c->leaving_ = true;
      order_[c->orderIndex_] = nullptr;
      ++orderHoles_;
    }
  auto leaving = [](const Component* c) { return c->leaving_; };
  std::erase_if(updates_, leaving);
  std::erase_if(animators_, leaving);
  std::erase_if(startQueue_, leaving);
  if (orderHoles_ * 4 > order_.size()) compactOrder();
}

void Scene::compactOrder() {
  std::erase(order_, nullptr);
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->orderIndex_ = std::uint32_t(i);
  orderHoles_ = 0;
}

void Scene::activate() {
  live_ = true;
  rebuildOrder();
  forEachObject([this](Object& o) { physics_->attach(o); });
}

void Scene::runStarts() {
  // Every component that is enabled on an active object and has not started, in frame
  // order. A start step that enables a component further on starts it in this pass.
  auto tryStart = [](Component* c) {
    if (!c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->destroyed_) {
      c->started_ = true;
      c->refreshSteps();
      c->start();
    }
  };
  if (scanStarts_) {
    scanStarts_ = false;
    startQueue_.clear();
    for (std::size_t i = 0; i < order_.size(); ++i)
      if (order_[i]) tryStart(order_[i]);
  } else if (!startQueue_.empty()) {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) tryStart(startQueue_[i]);
    startQueue_.clear();
  }
}

// The steps cannot change the list (what they create or destroy waits for the flush),
// so it is walked in place; components found to have no frame step of their own drop
// out of it afterwards.
void Scene::runUpdates() {
  Component* const* list = updates_.data();
  const std::size_t n = updates_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->steps_) c->update();
  }
  assert(updates_.size() == n && "a frame step changed the frame order");
  if (steplessFound_) {
    steplessFound_ = false;
    std::erase_if(updates_, [](const Component* c) { return c->stepless_; });
  }
}

void Scene::addWait(Component& owner, float seconds, std::function<void()> then) {
  newWaits_.push_back(Wait{Ref<Component>(&owner), engine_->time().gameTime() + seconds, std::move(then)});
}

void Scene::runWaits() {
  double now = engine_->time().gameTime();
  std::size_t keep = 0;
  for (std::size_t i = 0; i < waits_.size(); ++i) {
    Component* owner = waits_[i].owner.get();
    if (!owner || owner->object().destroyed_) continue;  // the wait dies with its component
    if (now >= waits_[i].due) {
      auto then = std::move(waits_[i].then);
      then();  // may start new waits: they go to newWaits_
      continue;
    }
    if (keep != i) waits_[keep] = std::move(waits_[i]);
    ++keep;
  }
  waits_.erase(waits_.begin() + std::ptrdiff_t(keep), waits_.end());
  for (auto& w : newWaits_) waits_.push_back(std::move(w));
  newWaits_.clear();
}

void Scene::runAnimators(float gameDt, float frameDt) {
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (a->enabled() && a->started() && a->object().activeInHierarchy())
      a->advance(a->unscaledTime ? frameDt : gameDt);
  }
}

void Scene::flush() {
  if (!joining_.empty() || !doomed_.empty()) ++orderVersion_;
  // New objects join first: one created and destroyed in the same frame joins and goes.
  for (Object* o : joining_) physics_->attach(*o);
  if (!orderDirty_) {
    for (Object* r : newRoots_) appendSubtree(*r, true);
  } else {
    for (Object* o : joining_) o->joined_ = true;
  }
  joining_.clear();
  newRoots_.clear();
  // What the destructors of the removed destroy goes in this flush too.
  while (!doomed_.empty()) removeDoomed();
  if (orderDirty_) rebuildOrder();
}

// Removes the objects destroyed so far. Their destructors may destroy others: those
// land in a fresh doomed_, not in the lists gone through here.
void Scene::removeDoomed() {
  removing_.swap(doomed_);
  std::vector<Object*>& gone = gone_;
  for (Object* d : removing_)
    if (!d->parent_ || !d->parent_->destroyed_) collectSubtree(*d, gone);  // else its ancestor does
  for (Object* o : gone) physics_->detach(*o);
  for (Object* d : removing_) {
    if (Object* p = d->parent_; p && !p->destroyed_) std::erase(p->children_, d);
  }
  std::erase_if(roots_, [](Object* r) { return r->destroyed_; });
  if (!orderDirty_) releaseFromOrder(gone);
  // Children before parents, so no object outlives the tree it hangs in.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    Object* o = *it;
    Slot& s = slots_[o->slot_];
    std::uint32_t slot = o->slot_;
    ++s.generation;
    s.object.reset();
    freeSlots_.push_back(slot);
    --liveObjects_;
  }
  gone.clear();
  removing_.clear();
}

}  // namespace ct
