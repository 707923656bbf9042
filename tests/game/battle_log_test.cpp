#include <gtest/gtest.h>

#include "bot/bot.h"
#include "enemies/enemy.h"
#include "flow/saved_keys.h"
#include "player/guns.h"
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
  EXPECT_GT(b["kills"].get<long long>(), 0);
  EXPECT_LE(b["kills"].get<long long>(), b["hits"].get<long long>());
}

// A kill is out of view when no picture of the enemy is on the screen as it falls
// (drawn street: the bare one shows no pictures).
TEST(BattleLog, CountsTheKillsOfEnemiesOutOfView) {
  for (const auto& [beyondTheView, outOfView] : {std::pair{0.f, 0}, std::pair{300.f, 1}}) {
    Street s(7, ":memory:", street::Art::Drawn);
    BattleLog log(s.engine);
    s.engine.setBeforeFrame([&] { log.look(); });
    s.startBattle();
    Object* enemy = nullptr;
    for (int i = 0; i < 60 * 20 && !enemy; ++i) {
      s.frames(1);
      for (Object* o : s.scene().roots())
        if (o->hasTag("Enemy") && o->get<Enemy>()) enemy = o;
    }
    ASSERT_TRUE(enemy);
    s.frames(2);  // seen standing
    enemy->transform.position.x = s.find("/Main Camera").worldPosition().x + beyondTheView;
    enemy->get<Enemy>()->enemyHP = 0;
    s.frames(3);
    const nlohmann::json b = log.report()[0];
    s.engine.setBeforeFrame(nullptr);
    EXPECT_EQ(b["kills"].get<long long>(), 1) << beyondTheView;
    EXPECT_EQ(b["kills_out_of_view"].get<long long>(), outOfView) << beyondTheView;
  }
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

// A player who stands at the start holding fire, reloading whenever the magazine runs
// dry, kills what walks in; the enemies show as they come, so the kills it could not
// see are few.
TEST(BattleLog, AStreetSprayedBlindKillsFewUnseen) {
  Street s(7, ":memory:", street::Art::Drawn);
  BattleLog log(s.engine);
  s.engine.setBeforeFrame([&] { log.look(); });
  s.setKey("gun", 6);
  s.startBattle();
  s.setKey("score", 11000);  // a steady crowd from both sides
  Guns& guns = s.on<Guns>("/GameManager");
  for (int i = 0; i < 60 * 120; ++i) {
    s.person().PlayerHP = 1e6f;
    if (guns.b == 0 && !guns.reload) {
      guns.OnPointerUpShot();
      s.frames(15);
      guns.OnPointerDownReload();
      guns.OnPointerUpReload();
    }
    if (!guns.reload && !guns.sh) guns.OnPointerDownShot();
    s.frames(1);
  }
  const nlohmann::json b = log.report()[0];
  s.engine.setBeforeFrame(nullptr);
  EXPECT_GT(b["kills"].get<long long>(), 20);
  EXPECT_LE(b["kills_out_of_view"].get<long long>() * 20, b["kills"].get<long long>()) << b.dump();
}

}  // namespace
}  // namespace ct::test
