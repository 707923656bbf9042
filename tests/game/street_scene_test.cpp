// The street scene as a player meets it: menus, a battle, and its end.

#include <gtest/gtest.h>

#include "player/person.h"
#include "street_world.h"

namespace ct {
namespace {

using test::Street;

TEST(StreetScene, OpensOnTheStartMenuAndATapBeginsABattle) {
  Street s;
  s.frames(2);
  EXPECT_TRUE(s.shown("StartMenu"));
  EXPECT_FALSE(s.shown("ControlButton"));
  EXPECT_EQ(s.text("highscore"), "HIGH SCORE:0");
  ASSERT_TRUE(s.click("TapToStart"));
  s.frames(2);
  EXPECT_FALSE(s.shown("StartMenu"));
  EXPECT_TRUE(s.shown("ControlButton"));
  EXPECT_TRUE(s.shown("/Men/Menanim"));
  EXPECT_EQ(s.text("Bullets"), "12/90");
  EXPECT_EQ(s.key("PlayerHP"), 100);
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// Drawn as the game draws it, and bare as the tests play it.
TEST(StreetScene, EveryAnimationFindsItsPartsAndEveryEventItsOperation) {
  for (street::Art art : {street::Art::Drawn, street::Art::Bare}) {
    Street s(7, ":memory:", art);
    s.frames(1);
    ASSERT_TRUE(s.click("TapToStart"));
    s.frames(120);
    for (const std::string& line : s.engine.log().lines()) ADD_FAILURE() << line;
  }
}

}  // namespace
}  // namespace ct
