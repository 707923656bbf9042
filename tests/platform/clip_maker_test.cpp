#include "platform/audio/clip_maker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/synth.h"

namespace ct {
namespace {

std::vector<ClipRef> waitingClips(int count) {
  SynthLayer hum;
  hum.freq = hum.freqEnd = 110;
  std::vector<ClipRef> clips;
  for (int i = 0; i < count; ++i) clips.push_back(synthesizeLater({"hum", {hum}, 0.2f, 1.f, unsigned(i + 1)}));
  return clips;
}

// Frames until every clip is made (the worker's pace), at most about five seconds.
bool madeWithinFrames(ClipMaker& maker, const std::vector<ClipRef>& clips) {
  for (int frame = 0; frame < 5000; ++frame) {
    bool all = true;
    for (const ClipRef& c : clips) all = all && c->made();
    if (all) return true;
    maker.afterFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Clips that wait when the first frame is shown are made, and so are those of a scene
// built later on, while the game's frames go on.
TEST(ClipMaker, MakesTheClipsOfEveryLaterSceneToo) {
  while (makeWaitingClip()) {
  }
  PhaseTimes phases;
  ClipMaker maker(&phases);
  std::vector<ClipRef> menu = waitingClips(3);
  EXPECT_TRUE(madeWithinFrames(maker, menu));
  std::vector<ClipRef> street = waitingClips(5);
  EXPECT_TRUE(madeWithinFrames(maker, street));
  EXPECT_EQ(clipsWaiting(), 0u);
  EXPECT_GT(phases.total(Phase::Synthesis), 0.0);
}

}  // namespace
}  // namespace ct
