// The game's music: the two loops as made, and the music as the street and the screens
// play it, through the recording output.

#include "scenes/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scenes/sounds.h"
#include "scenes/street_tuning.h"
#include "street_world.h"

namespace ct {
namespace {

using test::Street;

// Each loop is a few whole bars, sits under the effects (its peak is half theirs, so it
// never clips beside them), and its end joins its start as smoothly as any two samples
// inside join: the seam's step and bend are no bigger than the largest inside.
TEST(Music, BothLoopsAreAFewBarsThatJoinWithoutAClick) {
  for (music::Loop loop : {music::Loop::Menu, music::Loop::Battle}) {
    ClipRef clip = music::made(loop);
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name);
    const auto& s = clip->samples;
    const std::size_t n = s.size();
    EXPECT_EQ(n, std::size_t(std::lround(music::seconds(loop) * 44100.f)));
    EXPECT_GE(clip->seconds(), 4.f);
    EXPECT_LE(clip->seconds(), 16.f);
    float peak = 0, step = 0, bend = 0;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(s[i]));
    for (std::size_t i = 2; i < n; ++i) {
      step = std::max(step, std::fabs(s[i] - s[i - 1]));
      bend = std::max(bend, std::fabs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    EXPECT_NEAR(peak, 0.89f * 0.5f, 1e-3f);
    EXPECT_LE(std::fabs(s[0] - s[n - 1]), step);
    EXPECT_LE(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), bend);
    EXPECT_LE(std::fabs(s[1] - 2 * s[0] + s[n - 1]), bend);
  }
  EXPECT_EQ(music::made(music::Loop::Menu)->name, "music.menu");
  EXPECT_EQ(music::made(music::Loop::Battle)->name, "music.battle");
}

// The player's fire ducks the music, every take of every gun; the enemies' fire across
// the street, a knife thrown or a click does not.
TEST(Music, ThePlayersFireDucksTheMusicAndNothingElseDoes) {
  for (std::size_t g = 0; g < street::kGuns.size(); ++g)
    for (const ClipRef& take : sounds::gunShots(g).clips) EXPECT_TRUE(take->ducksMusic) << take->name << " " << g;
  for (const char* weapon : {"pistol", "shotgun", "rifle", "knife"})
    for (const ClipRef& take : sounds::enemyShots(weapon).clips) EXPECT_FALSE(take->ducksMusic) << weapon;
  EXPECT_FALSE(sounds::get("buttonsound")->ducksMusic);
}

int trackOf(const NullAudioOutput& out, const char* loop) {
  for (int t = 0; t < AudioOutput::kMusicTracks; ++t)
    if (out.track(t).loop == loop) return t;
  return -1;
}

// The start menu plays the menus' loop; the tap that begins the battle fades over to
// the battle's, and the character's shots dip it; the shop, reached through the pause
// panel, fades back to the menus' loop.
TEST(Music, TheMusicFollowsTheStartMenuTheBattleAndTheShop) {
  ClipRef menu = music::made(music::Loop::Menu), battle = music::made(music::Loop::Battle);
  NullAudioOutput out;  // outlives the street, whose sources stop their voices as they go
  Street s;
  s.engine.audio().setOutput(&out);
  s.frames(31);
  EXPECT_EQ(s.engine.audio().music(), menu);
  ASSERT_GE(trackOf(out, "music.menu"), 0);
  EXPECT_FLOAT_EQ(out.track(trackOf(out, "music.menu")).level, 1.f);

  s.menu().TapToStart();
  s.quietSpawner();
  s.frames(31);
  EXPECT_EQ(s.engine.audio().music(), battle);
  EXPECT_EQ(trackOf(out, "music.menu"), -1);
  const int t = trackOf(out, "music.battle");
  ASSERT_GE(t, 0);
  EXPECT_FLOAT_EQ(out.track(t).level, 1.f);

  s.guns().OnPointerDownShot();
  s.frames(5);
  EXPECT_GE(s.plays("audioshot.pistol"), 1);
  EXPECT_NEAR(out.track(t).level, AudioSystem::kDuckLevel, 1e-4f);
  s.guns().OnPointerUpShot();

  ASSERT_TRUE(s.click("GamePause"));
  ASSERT_TRUE(s.click("PausegoShop"));
  for (int i = 0; i < 120 && s.engine.scenes().currentNumber() != 1; ++i) s.frames(1);
  ASSERT_EQ(s.engine.scenes().currentNumber(), 1);
  s.frames(31);
  EXPECT_EQ(s.engine.audio().music(), menu);
  EXPECT_EQ(trackOf(out, "music.battle"), -1);
  EXPECT_EQ(out.musicPlays(), (std::vector<std::string>{"music.menu", "music.battle", "music.menu"}));
}

}  // namespace
}  // namespace ct
