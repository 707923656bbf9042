// The street's counters: the score in its three places, the high score read at the
// start, the wallet and the free-coin offer.

#include <gtest/gtest.h>

#include "flow/score_manager.h"
#include "street_world.h"

namespace ct::test {
namespace {

void expectScore(Street& s, const std::string& text) {
  for (const char* label : {"pausescore", "score", "goscore"})
    EXPECT_EQ(s.text(label), text) << label;
}

TEST(ScoreManager, LabelsFollowTheKeys) {
  Street s;
  s.setKey("score", 777);  // left over from the last battle
  s.setKey("highscorevalue", 2500);
  s.setKey("coinvalue", 15000);
  s.frames(1);
  EXPECT_EQ(s.key("score"), 0);
  expectScore(s, "SCORE:0");
  EXPECT_EQ(s.text("freecoin"), "+300");
  EXPECT_EQ(s.text("coin"), "15000");
  EXPECT_EQ(s.text("Rewardingtext"), "YOU GOT 300 COINS FOR FREE");

  struct Case {
    int score;
    const char* free;
  };
  for (const Case& c : {Case{999, "+300"}, Case{1000, "+300"}, Case{1003, "+300"},
                        Case{1010, "+303"}, Case{1500, "+450"}, Case{3000, "+900"}}) {
    s.setKey("score", c.score);
    s.frames(1);
    expectScore(s, "SCORE:" + std::to_string(c.score));
    EXPECT_EQ(s.text("freecoin"), c.free) << c.score;
    EXPECT_EQ(s.text("highscore"), "HIGH SCORE:2500");  // read once, at the start
  }
  EXPECT_EQ(s.on<ScoreManager>("/ScoreManager").freec, 900);
}

TEST(ScoreManager, NewHighScoreShowsFromTheNextStart) {
  Street s;
  s.startBattle();
  EXPECT_EQ(s.text("highscore"), "HIGH SCORE:0");
  s.setKey("score", 3000);
  s.person().PlayerHP = 0;
  s.frames(2);
  EXPECT_EQ(s.text("highscore"), "HIGH SCORE:0");
  s.menu().restart();
  s.frames(2);
  EXPECT_EQ(s.text("highscore"), "HIGH SCORE:3000");
  expectScore(s, "SCORE:0");
}

}  // namespace
}  // namespace ct::test
