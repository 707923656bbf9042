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

// The music volume likewise, with 70 % when none was set or the value is bad.
TEST(Settings, MusicVolumeTakesEffectFromTheSave) {
  const struct {
    bool set;
    std::int32_t stored;
    float volume;
  } cases[] = {{true, 40, 0.4f}, {true, 0, 0.f}, {true, 100, 1.f}, {false, 0, 0.7f}, {true, -5, 0.7f}, {true, 300, 0.7f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SaveStore store(":memory:");
    if (c.set) store.setInt("settings.musicVolume", c.stored);
    Engine engine(store, 1);
    engine.log().setEcho(false);
    settings::apply(engine);
    EXPECT_FLOAT_EQ(engine.audio().musicVolume(), c.volume);
  }
}

}  // namespace
}  // namespace ct
