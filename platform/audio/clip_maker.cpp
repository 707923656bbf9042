#include "platform/audio/clip_maker.h"

#include "platform/audio/synth.h"

namespace ct {

namespace {

// Without threads a job runs at once, on the game thread, in the browser's frame: one
// clip then, the next after the next frame.
#ifdef CROSSTOWN_NO_THREADS
constexpr bool kOneAFrame = true;
#else
constexpr bool kOneAFrame = false;
#endif

}  // namespace

ClipMaker::~ClipMaker() { stopping_ = true; }

// New clips wait whenever a scene is built: a job for all that wait, once the last job
// is done.
void ClipMaker::afterFrame() {
  if (busy_ || clipsWaiting() == 0) return;
  busy_ = true;
  worker_.post([this] {
    while (!stopping_ && makeWaitingClip(phases_)) {
      if (kOneAFrame) break;
    }
    busy_ = false;
  });
}

}  // namespace ct
