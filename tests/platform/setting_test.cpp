#include "platform/store/setting.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "tests/temp_folder.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// Bounds 0 and 100, then the default. Default and upper bound are equal, so only a low value such
// as -1 reading 100 tells the default from clamping.
constexpr Setting kVolume{"settings.effectsVolume", 0, 100, 100};

class SettingTest : public testing::Test {
 protected:
  void SetUp() override { log_.setEcho(false); }

  test::TempFolder folder_;
  const std::string path_ = folder_ / "save.db";
  Log log_;
};

TEST_F(SettingTest, SurvivesARelaunchBesideTheGamesKeys) {
  {
    // The inner scope closes this store, so the next one must load from disk.
    SaveStore store(path_);
    store.setInt("coinvalue", 7);
    kVolume.write(store, 40);
  }
  SaveStore store(path_, &log_);
  EXPECT_EQ(kVolume.read(store, &log_), 40);
  EXPECT_EQ(store.getInt("coinvalue"), 7);
  EXPECT_EQ(store.all(), (std::vector<std::pair<std::string, std::int32_t>>{
                             {"coinvalue", 7}, {"settings.effectsVolume", 40}}));
  EXPECT_TRUE(log_.lines().empty());
}

// What the save holds under the setting's name, and what the game reads from it.
TEST_F(SettingTest, MissingOrBadValuesReadTheDefault) {
  struct Case {
    const char* stored;  // SQL value, or nullptr for no row
    std::int32_t reads;
    bool said;           // the bad value is named in the log
  } cases[] = {
      {nullptr, 100, false}, {"0", 0, false},       {"100", 100, false}, {"55", 55, false},
      {"-1", 100, true},     {"101", 100, true},    {"-2147483648", 100, true},
      {"'loud'", 100, false},  // not a number at all: the store itself says so
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no value");
    fs::remove(path_);
    // The temporary store creates the table and closes at the semicolon, before SQLite opens the
    // file directly.
    SaveStore(path_).setInt("coinvalue", 1);
    if (c.stored) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
      const std::string sql = std::string("INSERT INTO store VALUES('settings.effectsVolume', ") + c.stored + ")";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      sqlite3_close(db);
    }
    Log log;
    log.setEcho(false);
    SaveStore store(path_, &log);
    // Counted after opening, so lines the store logs while loading are left out.
    const std::size_t before = log.lines().size();
    EXPECT_EQ(kVolume.read(store, &log), c.reads);
    ASSERT_EQ(log.lines().size(), before + (c.said ? 1 : 0));
    if (c.said) {
      EXPECT_NE(log.lines().back().find("the setting settings.effectsVolume holds"), std::string::npos)
          << log.lines().back();
      EXPECT_NE(log.lines().back().find("using 100"), std::string::npos) << log.lines().back();
    }
    EXPECT_EQ(store.getInt("coinvalue"), 1);
  }
}

// The panel and the engine read a setting many times a run; its bad value is said once.
TEST_F(SettingTest, AValueOutOfRangeIsSaidOnceARun) {
  SaveStore(path_).setInt("settings.effectsVolume", 250);
  for (int run = 0; run < 2; ++run) {
    Log log;
    log.setEcho(false);
    SaveStore store(path_, &log);
    for (int read = 0; read < 5; ++read) EXPECT_EQ(kVolume.read(store, &log), 100);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(SettingTest, WritesAreBroughtIntoRange) {
  SaveStore store(":memory:");
  kVolume.write(store, 150);
  EXPECT_EQ(store.getInt("settings.effectsVolume"), 100);
  kVolume.write(store, -5);
  EXPECT_EQ(kVolume.read(store), 0);
}

}  // namespace
}  // namespace ct
