#include <gtest/gtest.h>

#include "bot/bot.h"
#include "flow/saved_keys.h"
#include "scenes/street_tuning.h"
#include "street_world.h"

namespace ct::test {
namespace {

// The bot's first battle on a new save, watched to its end: the log's figures agree
// with what the game itself kept. The whole health bar is lost by the fall, so the
// losses it wrote down add up to one bar; the coins are the wallet's; every hit needs
// a shot; the spare bullets were seen every five seconds.
TEST(BattleLog, TellsTheFirstBattleAsTheGameKeptIt) {
  Street street(7);
  Bot bot(street.engine, 7);
  street.engine.setBeforeFrame([&] { bot.beforeFrame(); });
  int frames = 0;
  while (bot.battles() == 0 && frames < 60 * 60 * 10) {
    street.frames(1);
    ++frames;
  }
  ASSERT_EQ(bot.battles(), 1);
  street.frames(200);  // the death pays the coins
  const nlohmann::json log = bot.battleLog().report();
  street.engine.setBeforeFrame(nullptr);
  ASSERT_GE(log.size(), 1u);
  const nlohmann::json& b = log[0];
  EXPECT_TRUE(b["finished"].get<bool>());
  EXPECT_EQ(b["score"].get<long long>(), street.store.getInt(saved::highscorevalue));
  EXPECT_GT(b["score"].get<long long>(), 0);
  EXPECT_EQ(b["coins"].get<long long>(),
            street.store.getInt(saved::coinvalue) - street.store.getInt(saved::rew));
  const double seconds = b["seconds"].get<double>();
  EXPECT_GT(seconds, 10);
  EXPECT_LT(seconds, frames / 60.0);
  EXPECT_NEAR(double(b["spare"].size()), seconds / 5, 1.5);
  EXPECT_GT(b["shots"].get<long long>(), 0);
  EXPECT_GT(b["hits"].get<long long>(), 0);
  EXPECT_LE(b["hits"].get<long long>(), b["shots"].get<long long>());  // the starting pistol fires one bullet a shot
  EXPECT_GT(b["reloads"].get<long long>(), 0);
  // The bot reloads only an empty magazine, so each reload hides the fire button for the
  // pistol's whole wait; the fall may cut the last one short.
  const double waits = double(b["reloads"].get<long long>()) * street::kGuns[0].reloadSeconds;
  EXPECT_LE(b["reload_seconds"].get<double>(), waits + 0.1);
  EXPECT_GE(b["reload_seconds"].get<double>(), waits - street::kGuns[0].reloadSeconds - 0.1);
  double lost = 0;
  for (const auto& d : b["damage"]) {
    lost += d[2].get<double>();
    EXPECT_NE(d[1].get<std::string>(), "unseen") << "a hit with no enemy in the street";
  }
  EXPECT_NEAR(lost, 1.0, 0.02);
}

}  // namespace
}  // namespace ct::test
