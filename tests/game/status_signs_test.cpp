// The signs over every scene: the muted speaker shows while the sound is muted, on the
// street and on every screen, and goes with the sound's return; a store that saves
// shows no banner.

#include <gtest/gtest.h>

#include "street_world.h"

namespace ct::test {
namespace {

TEST(StatusSigns, TheMutedSpeakerShowsOnEverySceneWhileMuted) {
  Street s;
  s.frames(2);
  for (int scene : {0, 1, 2, 3, 4, 0}) {
    SCOPED_TRACE(scene);
    s.engine.scenes().openNow(scene);
    s.frames(2);
    EXPECT_FALSE(s.shown("Muted"));
    s.engine.audio().output().setMuted(true);
    s.frames(1);
    EXPECT_TRUE(s.shown("Muted"));
    EXPECT_FALSE(s.shown("NotSaving")) << "this store saves";
    s.engine.audio().output().setMuted(false);
    s.frames(1);
    EXPECT_FALSE(s.shown("Muted"));
  }
  // Muted in a battle, and so through the pause.
  s.startBattle();
  s.engine.audio().output().setMuted(true);
  ASSERT_TRUE(s.click("GamePause"));
  s.frames(1);
  EXPECT_TRUE(s.shown("Muted"));
}

}  // namespace
}  // namespace ct::test
