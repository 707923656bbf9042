#pragma once
// Makes the sounds that wait to be made (synthesizeLater) while the game plays, so that
// no clip is made in the way of the first frame and few at their first play: on a
// worker of its own, started once a frame is shown; in a build without threads (a
// page), one clip after each frame shown, between the browser's frames. A clip played
// before its turn is made then (AudioClip::make), once either way.

#include <atomic>

#include "platform/core/phase_times.h"
#include "platform/core/worker.h"

namespace ct {

class ClipMaker {
 public:
  // What making the clips costs goes into `phases` (null: not timed).
  explicit ClipMaker(PhaseTimes* phases) : phases_(phases) {}
  // Stops after the clip being made; the others wait for their first play.
  ~ClipMaker();
  ClipMaker(const ClipMaker&) = delete;
  ClipMaker& operator=(const ClipMaker&) = delete;

  // After each frame shown.
  void afterFrame();

 private:
  PhaseTimes* phases_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> stopping_{false};
  Worker worker_;  // last: it finishes its job before the flags go
};

}  // namespace ct
