#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "bot/bot.h"
#include "bot/eyes.h"
#include "player/view_fit.h"
#include "street_world.h"

namespace ct::test {
namespace {

constexpr int kNever = -1;
// Frames watched: long enough for a late answer, short of the 0.8 s that a band 1
// striker stands still when it comes.
constexpr int kWatch = 45;

bool facingLeft(Street& s) { return std::abs(s.find("/Men/Menanim").transform.euler.y) > 90; }

// One moment of a battle and the frames each bot takes to answer it (kNever: not while
// watched). The expert answers at once; the novice 0.4 s (24 frames) late, and not at all
// to what a new player does not do: fire at what does not show, reload a magazine that
// is not empty, heal.
struct Case {
  const char* what;
  std::function<void(Street&, float left, float right)> set;  // the view's edges around it
  std::function<bool(Street&)> answered;
  int expert, novice;
};

int answerFrames(Bot::Skill skill, const Case& c) {
  Street s(7, ":memory:", street::Art::Drawn);
  for (const char* key : {"fakb", "f"}) s.setKey(key, 1);  // a big first-aid kit to hand
  Bot bot(s.engine, 7, skill);
  s.engine.setBeforeFrame([&] { bot.beforeFrame(); });
  s.startBattle();
  s.quietSpawner();
  s.frames(60);  // the scene's cover has gone; nothing in the street yet
  const float camera = s.find("/Main Camera").worldPosition().x;
  const float half = s.on<ViewFit>("/Main Camera").halfWidth();
  c.set(s, camera - half, camera + half);
  int answered = kNever;
  for (int frame = 1; frame <= kWatch && answered == kNever; ++frame) {
    s.frames(1);
    if (c.answered(s)) answered = frame;
  }
  s.engine.setBeforeFrame(nullptr);
  return answered;
}

TEST(Novice, AnswersLateAndOnlyAsANewPlayerWould) {
  auto firing = [](Street& s) { return s.guns().sh; };
  auto reloading = [](Street& s) { return s.guns().reload; };
  // A band 1 striker, where it was put.
  auto standing = [](Street& s, float x, bool shows) {
    Object& o = s.enemy(0, x).object();
    s.frames(1);
    EXPECT_EQ(eyes::inView(s.engine, o), shows) << x;
  };
  const Case cases[] = {
      {"an enemy shows ahead", [&](Street& s, float, float right) { standing(s, right - 10, true); }, firing, 1,
       24},
      {"an enemy shows behind", [&](Street& s, float left, float) { standing(s, left + 10, true); },
       [](Street& s) { return facingLeft(s); }, 1, 24},
      {"an enemy near but beyond the view's edge",
       [&](Street& s, float left, float) { standing(s, left - 8, false); }, [](Street& s) { return facingLeft(s); },
       1, kNever},
      {"an empty magazine", [](Street& s, float, float) { s.guns().b = 0; }, reloading, 1, 25},
      {"a magazine half full", [](Street& s, float, float) { s.guns().b = 6; }, reloading, kNever, kNever},
      {"health low", [](Street& s, float, float) { s.person().PlayerHP = 30; },
       [](Street& s) { return s.person().PlayerHP > 30; }, 1, kNever},
  };
  for (const Case& c : cases) {
    const int expert = answerFrames(Bot::Skill::Expert, c), novice = answerFrames(Bot::Skill::Novice, c);
    if (c.expert == kNever) EXPECT_EQ(expert, kNever) << c.what;
    else EXPECT_LE(expert, c.expert + 2) << c.what;
    if (c.novice == kNever) EXPECT_EQ(novice, kNever) << c.what;
    else EXPECT_NEAR(novice, c.novice, 2) << c.what;
  }
}

}  // namespace
}  // namespace ct::test
