#include "scenes/settings.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/store/save_store.h"

namespace ct {
namespace {

// The effects volume the player set is in force from the start; a value no volume
// can be falls back to the full volume, and says so.
TEST(Settings, EffectsVolumeTakesEffectFromTheSave) {
  const struct {
    std::int32_t stored;
    float volume;
    bool said;
  } cases[] = {{30, 0.3f, false}, {0, 0.f, false}, {300, 1.f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SaveStore store(":memory:");
    store.setInt("settings.effectsVolume", c.stored);
    Engine engine(store, 1);
    engine.log().setEcho(false);
    settings::apply(engine);
    EXPECT_FLOAT_EQ(engine.audio().effectsVolume(), c.volume);
    EXPECT_EQ(engine.log().lines().size(), c.said ? 1u : 0u);
  }
  SaveStore fresh(":memory:");
  Engine engine(fresh, 1);
  settings::apply(engine);
  EXPECT_FLOAT_EQ(engine.audio().effectsVolume(), 1.f);
}

}  // namespace
}  // namespace ct
