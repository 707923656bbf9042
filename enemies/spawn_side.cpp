#include "enemies/spawn_side.h"

#include <cmath>

#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"

namespace ct {

// Drawn anew every frame, as the spawner draws its own variant: whichever frame the
// spawner sends an enemy in, it comes from the left with the given share. The view
// places the point on the right again after the spawner has run.
void SpawnSide::update() {
  Object* at = point.get();
  if (!at) return;
  const bool left = engine().store().getInt(saved::score) <= kLastScore &&
                    engine().random().range(0.f, 1.f) < leftShare;
  const float x = std::abs(at->transform.position.x);
  at->transform.position.x = left ? -x : x;
}

}  // namespace ct
