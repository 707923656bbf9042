#pragma once
// Private to the physics module: the contacts that began during a step, kept until the
// step is over and then handed out in a fixed order, so a seeded run replays exactly.
// Box2D calls BeginContact while the world is locked; nothing game-side may run then.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"

namespace ct::physics {

// Two objects whose colliders began to touch, the earlier-created one first.
struct ContactPair {
  std::uint64_t firstIndex;
  std::uint64_t secondIndex;
  ObjectRef first;
  ObjectRef second;
};

class ContactRecorder final : public b2ContactListener {
 public:
  ContactRecorder();
  void BeginContact(b2Contact* contact) override;

  void clear() { pairs_.clear(); }
  // By the creation order of the first object, then of the second.
  void sort();
  const std::vector<ContactPair>& pairs() const { return pairs_; }

 private:
  std::vector<ContactPair> pairs_;
};

}  // namespace ct::physics
