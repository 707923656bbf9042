#pragma once
// On "/GameManager", just before the spawner: until the score reaches the band in which
// the second spawn point sends its share of the enemies, the main spawn point, which the
// view keeps beyond its right edge, stands beyond the left edge instead now and then.
// So enemies come from both sides from the first second, and no end of the street is a
// safe place to stand and hold the trigger.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

class SpawnSide : public Component {
 public:
  // From this score on the second spawn point brings the enemies from the left.
  static constexpr int kLastScore = 10000;

  ObjectRef point;         // the main spawn point, a child of the camera
  float leftShare = 0.f;   // of the enemies it sends, the share that comes from the left

 protected:
  void update() override;
};

}  // namespace ct
