/*
 * Draws components' memory from the object pool and hands their starts, waits and frame-step
 * opt-outs to the scene, reached through the owning object.
 */
#include "platform/core/component.h"

#include "platform/core/object.h"
#include "platform/core/object_memory.h"
#include "platform/core/scene.h"

namespace ct {

void* Component::operator new(std::size_t size) { return objectMemory().allocate(size); }
// The virtual destructor makes `size` that of the most derived type, even when deleting through a
// Component pointer.
void Component::operator delete(void* p, std::size_t size) { objectMemory().deallocate(p, size); }

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->engine(); }

// The base frame step does nothing; the scene drops the component from its frame steps.
void Component::update() {
  stepless_ = true;
  object_->scene().noteStepless();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshSteps();
  // Until start() has run, steps_ stays false even when enabled, so update() cannot come first.
  if (enabled && !started_) object_->scene().noteComponentNeedsStart();
}

void Component::startWait(float seconds, std::function<void()> then) {
  scene().addWait(*this, seconds, std::move(then));
}

}  // namespace ct
