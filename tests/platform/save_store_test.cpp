#include "platform/store/save_store.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "tests/temp_folder.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// A plain SQLite connection beside the store, to shape and inspect its file.
class Raw {
 public:
  // Opening creates the file if there is none. A Raw made as a temporary is closed at the end of
  // its statement, so it holds no lock on the file afterwards.
  explicit Raw(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~Raw() { sqlite3_close(db_); }
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  std::string first(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text = "<none>";
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class SaveStoreTest : public testing::Test {
 protected:
  void SetUp() override { log_.setEcho(false); }

  test::TempFolder folder_;
  const std::string dir_ = folder_.path().string();
  const std::string path_ = folder_ / "save.db";
  Log log_;
};

TEST_F(SaveStoreTest, ValuesSurviveReopening) {
  // Listed in byte order, capitals before small letters and the non-ASCII key last, because the
  // comparison with all() below also checks the order.
  const std::vector<std::pair<std::string, std::int32_t>> saved = {
      {"", 3},          {"Bullets", 0},     {"PlayerHP", 150},  {"bullets", -42},
      {"coinvalue", 1}, {"max", INT32_MAX}, {"min", INT32_MIN}, {"ключ", 7},
  };
  {
    SaveStore store(path_, &log_);
    for (const auto& [key, value] : saved) store.setInt(key, value);
    store.setInt("coinvalue", 99);
    EXPECT_TRUE(store.flush());
    store.setInt("coinvalue", 1);  // left to the closing flush
  }
  SaveStore store(path_, &log_);
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.all(), saved);
  // Keys differ by case: "BULLETS" was not written, and must not answer with the -42 of "bullets".
  EXPECT_EQ(store.getInt("BULLETS"), 0);
  EXPECT_EQ(store.getInt("never written"), 0);
  EXPECT_TRUE(log_.lines().empty());
  // WAL mode is recorded in the database file, so a new connection that never asked for it sees it
  // too.
  EXPECT_EQ(Raw(path_).first("PRAGMA journal_mode"), "wal");
}

TEST_F(SaveStoreTest, OnlyChangesAreWritten) {
  SaveStore store(path_, &log_);
  store.setInt("gun", 4);
  ASSERT_TRUE(store.flush());
  // The value equals the stored one, so the key does not become dirty and a flush would have
  // nothing to write.
  store.setInt("gun", 4);
  EXPECT_FALSE(store.hasDirtyKeys());
  store.setInt("helmet", 0);  // absent before: a real write even though it reads the same
  EXPECT_TRUE(store.hasDirtyKeys());
}

// A start that changes nothing writes nothing: no journal to sync at its close, and the
// file keeps its bytes. The next start still reads it whole.
TEST_F(SaveStoreTest, ARunThatChangesNothingLeavesTheFileAsItWas) {
  // The temporary store is closed at the end of this statement, which writes the value, so the
  // bytes read next are those of a finished save.
  SaveStore(path_, &log_).setInt("coinvalue", 250);
  const std::string before = readFile(path_);
  {
    SaveStore store(path_, &log_);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("coinvalue"), 250);
    // Checked while the store is open: the journal file is there, but nothing has been put into
    // it.
    EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
  }
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not two binary
  // files.
  EXPECT_TRUE(readFile(path_) == before) << "the file was written";
  SaveStore again(path_, &log_);
  EXPECT_TRUE(again.persistent());
  EXPECT_EQ(again.getInt("coinvalue"), 250);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveStoreTest, FreshSaveStartsQuietly) {
  const std::vector<std::string> places = {dir_ + "/not/yet/made/save.db", dir_ + "/empty.db"};
  writeFile(places[1], "");
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    {
      SaveStore store(place, &log_);
      EXPECT_TRUE(store.persistent());
      store.setInt("score", 12);
    }
    EXPECT_EQ(SaveStore(place, &log_).getInt("score"), 12);
  }
  EXPECT_TRUE(log_.lines().empty());

  SaveStore memory(":memory:", &log_);
  memory.setInt("score", 5);
  EXPECT_TRUE(memory.flush());
  EXPECT_EQ(memory.getInt("score"), 5);
  EXPECT_FALSE(memory.persistent());
  memory.setInt("score", 6);  // not flushed: nothing is lost of a store in memory
  EXPECT_EQ(memory.close(), SaveStore::Outcome::saved);
  EXPECT_FALSE(fs::exists(":memory:"));
  EXPECT_TRUE(log_.lines().empty());
}

// A save of many keys, spread over many pages.
void bigSave(const std::string& path) {
  SaveStore store(path);
  for (int i = 0; i < 3000; ++i) store.setInt("key" + std::to_string(i), i);
}

// Like the other makers here, leaves a bad file at the path and returns its exact bytes, which the
// test later looks for in the copy set aside.
std::string truncatedSave(const std::string& path) {
  bigSave(path);
  fs::resize_file(path, fs::file_size(path) / 2);
  return readFile(path);
}

// A sound SQLite database, so it can be told from a save only by its tables.
std::string otherProgramsFile(const std::string& path) {
  Raw(path).exec(
      "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
  return readFile(path);
}

std::string randomBytes(const std::string& path) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 rng(1);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  writeFile(path, bytes);
  return bytes;
}

// Scrambles the key index, which reading the values alone would never notice.
std::string damagedIndex(const std::string& path) {
  bigSave(path);
  std::size_t page = 0, size = 0;
  {
    // The block closes the connection before the file is changed behind SQLite's back.
    Raw raw(path);
    page = std::stoul(raw.first("SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
    size = std::stoul(raw.first("PRAGMA page_size"));
  }
  std::string bytes = readFile(path);
  // Pages count from 1, so the index page begins at (page - 1) * size. With page 3 of 4096 bytes,
  // offsets 8200 to 12287 are overwritten and the first 8 bytes of the page stay as they were.
  for (std::size_t i = 8; i < size; ++i) bytes[(page - 1) * size + i] = static_cast<char>(i * 131);
  writeFile(path, bytes);
  return bytes;
}

// SQLite reads a file shorter than its first page as an empty database.
std::string oneByte(const std::string& path) {
  writeFile(path, "x");
  return "x";
}

// A save of ours in all but its layout: what it adds would run or answer in place of
// the store's own statements.
std::string withSchemaAdded(const std::string& path, const char* sql) {
  {
    SaveStore store(path);
    store.setInt("coinvalue", 900);
    store.setInt("gun", 3);
  }
  Raw(path).exec(sql);
  // Moves whatever the write-ahead log still holds into the main file, so the bytes read next
  // contain the added schema.
  Raw(path).exec("PRAGMA wal_checkpoint(TRUNCATE)");
  return readFile(path);
}

std::string withTrigger(const std::string& path) {
  // If it were left in place, the store's next update of a value would empty the whole table.
  return withSchemaAdded(path, "CREATE TRIGGER wipe AFTER UPDATE ON store BEGIN DELETE FROM store; END");
}

std::string withView(const std::string& path) {
  return withSchemaAdded(path, "CREATE VIEW store_view AS SELECT key FROM store");
}

std::string withIndex(const std::string& path) {
  return withSchemaAdded(path, "CREATE INDEX by_value ON store(value)");
}

std::string withOtherTable(const std::string& path) {
  // The table has the expected name and columns but is declared without any key constraint, so a
  // check by name alone would accept it.
  return withSchemaAdded(path, "DROP TABLE store; CREATE TABLE store(key TEXT, value INTEGER)");
}

TEST_F(SaveStoreTest, BadFileIsKeptAsideAndAFreshSaveStarts) {
  const std::vector<std::pair<const char*, std::string (*)(const std::string&)>> cases = {
      {"random bytes", randomBytes},
      {"truncated", truncatedSave},
      {"another program's database", otherProgramsFile},
      {"damaged index", damagedIndex},
      {"one byte", oneByte},
      {"a trigger", withTrigger},
      {"a view", withView},
      {"an index of its own", withIndex},
      {"its table laid out otherwise", withOtherTable},
  };
  std::vector<std::string> asides;
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Clears what the case before left behind, so that each maker starts without a save.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);
    const std::string bytes = make(path_);
    // Written after the bytes were taken: the journal beside a bad save has to move away with it,
    // or it would lie next to the fresh database.
    writeFile(path_ + "-wal", "stale journal");
    const std::size_t before = log_.lines().size();
    {
      SaveStore store(path_, &log_);
      EXPECT_TRUE(store.persistent());
      // Nothing is taken over from the bad file, not even the 900 that the cases with an added
      // schema hold.
      EXPECT_EQ(store.getInt("coinvalue"), 0);
      store.setInt("coinvalue", 77);
      asides.push_back(store.setAsidePath());
    }
    const std::string& aside = asides.back();
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(aside.rfind(path_ + ".bad-", 0), 0u) << aside;
    EXPECT_EQ(readFile(aside), bytes);
    EXPECT_EQ(readFile(aside + "-wal"), "stale journal");
    const std::vector<std::string> lines = log_.lines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().rfind("save file " + path_ + " was unreadable (", 0), 0u)
        << lines.back();
    EXPECT_NE(lines.back().find("); kept it as " + aside + " and started a fresh save"),
              std::string::npos)
        << lines.back();
    // Reopening proves that the replacement is a sound save: the value is there and no further
    // line is logged.
    SaveStore reopened(path_, &log_);
    EXPECT_EQ(reopened.getInt("coinvalue"), 77);
    EXPECT_EQ(log_.lines().size(), before + 1);
  }
  // unique finds equal neighbours only, so the names are sorted first. No repeat means that no
  // later bad file overwrote one kept earlier.
  std::sort(asides.begin(), asides.end());
  EXPECT_EQ(std::unique(asides.begin(), asides.end()), asides.end());
}

TEST_F(SaveStoreTest, ValueThatIsNotAnIntegerReadsZero) {
  SaveStore(path_).setInt("a", 1);
  // The last value is an integer, but 2 to the power 40 does not fit into 32 bits, so it is
  // counted with the other three.
  Raw(path_).exec(
      "INSERT INTO store VALUES('text', 'lots'), ('blob', x'00ff'), ('real', 2.5),"
      " ('huge', 1099511627776)");
  {
    SaveStore store(path_, &log_);
    EXPECT_TRUE(store.persistent());
    // Odd values alone do not condemn the file: it stays in use, and those keys are just left out
    // of all().
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_EQ(store.all(), (std::vector<std::pair<std::string, std::int32_t>>{{"a", 1}}));
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find("holds 4 value(s) that are not integers"), std::string::npos)
        << log_.lines()[0];
    // The keys count as absent, so even a 0 is a real change. Closing the store writes it over the
    // odd values, and the next start has nothing to report.
    for (const char* key : {"text", "blob", "real", "huge"}) store.setInt(key, 0);
  }
  SaveStore repaired(path_, &log_);
  EXPECT_EQ(log_.lines().size(), 1u);
}

// A setting reads its default where the save holds no integer, and the line says so.
TEST_F(SaveStoreTest, WhatValuesThatAreNotIntegersReadIsSaid) {
  const struct {
    const char* rows;
    const char* said;
  } cases[] = {
      {"('gun', 'lots')", "(the first under \"gun\"); they read 0"},
      {"('settings.musicVolume', 'loud')",
       "(the first under \"settings.musicVolume\"); they read their settings' defaults"},
      {"('settings.musicVolume', 2.5), ('gun', x'00')",
       "; the game's keys read 0 and the settings their defaults"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    fs::remove(path_);
    SaveStore(path_).setInt("a", 1);
    Raw(path_).exec((std::string("INSERT INTO store VALUES") + c.rows).c_str());
    Log log;
    log.setEcho(false);
    SaveStore store(path_, &log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].ends_with(c.said)) << log.lines()[0];
  }
}

// Runs in a child process, without root's right to write anywhere: the store must play
// on in memory with one message, keeping what it could read. Exits 0 when it did.
[[noreturn]] void playOnInMemory(const std::string& path, std::int32_t readable) {
  // The group is changed first, since after setuid the process would no longer have the right to
  // do it. Status 3 marks a failed setup, apart from the 1 of a failed check.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
  Log log;
  log.setEcho(false);
  SaveStore store(path, &log);
  store.setInt("score", 5);
  // flush() reports success in memory, as there is nothing left to try; persistent() is what tells
  // that the values will not last.
  const bool ok = !store.persistent() && store.flush() && store.getInt("score") == 5 &&
                  store.getInt("coinvalue") == readable && log.lines().size() == 1;
  // EXPECT_EXIT matches its pattern against the child's stderr, so the log has to be printed
  // there.
  for (const std::string& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
  _exit(ok ? 0 : 1);
}

TEST_F(SaveStoreTest, UnwritablePlacePlaysOnInMemory) {
  fs::permissions(dir_, fs::perms::all);
  const std::string lockedDir = dir_ + "/locked", lockedFile = dir_ + "/open/save.db";
  fs::create_directories(dir_ + "/open");
  SaveStore(lockedFile).setInt("coinvalue", 30);
  fs::permissions(lockedFile,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_ + "/open", fs::perms::all);
  fs::create_directories(lockedDir);
  SaveStore(lockedDir + "/kept.db").setInt("coinvalue", 30);  // readable, with no room for a journal
  fs::permissions(lockedDir, fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  const struct {
    std::string place;
    std::int32_t readable;
    std::string why;
  } places[] = {
      {"/proc/crosstown/save.db", 0, "No such file or directory"},
      // The first refusal, not the missing file a read-only try then finds.
      {lockedDir + "/save.db", 0, "cannot open " + lockedDir + "/save.db-lock: Permission denied"},
      {lockedDir + "/deeper/save.db", 0, "Permission denied"},
      {lockedDir + "/kept.db", 30, "attempt to write a readonly database"},
      {lockedFile, 30, "the file is read-only"},
  };
  for (const auto& [place, readable, why] : places) {
    SCOPED_TRACE(place);
    EXPECT_EXIT(playOnInMemory(place, readable), testing::ExitedWithCode(0),
                "cannot write the save file " + place + " \\(" + why + "\\); playing on without saving");
  }
}

// Mounts a read-only disk over `dir`, in a mount namespace of the child's own that goes
// with it, and starts a save there: exits 0 when the line names the read-only disk, 77
// when the system lets it mount nothing.
[[noreturn]] void onAReadOnlyDisk(const std::string& dir) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", dir.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
    _exit(77);
  Log log;
  log.setEcho(false);
  const std::string path = dir + "/save.db";
  const SaveStore store(path, &log);
  const std::vector<std::string> lines = log.lines();
  for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
  _exit(!store.persistent() && lines.size() == 1 &&
                lines[0] == "cannot write the save file " + path + " (cannot open " + path +
                                "-lock: Read-only file system); playing on without saving"
            ? 0
            : 1);
}

TEST_F(SaveStoreTest, ReadOnlyDiskIsNamed) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) onAReadOnlyDisk(dir_);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no read-only disk can be mounted here (it takes the right to mount)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SaveStoreTest, FailedCommitKeepsItsKeysAndIsTriedAgain) {
  SaveStore store(path_, &log_);
  store.setInt("coinvalue", 100);
  ASSERT_TRUE(store.flush());
  {
    Raw other(path_);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
    store.setInt("coinvalue", 40);
    store.setInt("mini", 1);
    EXPECT_FALSE(store.flush());
    // The second attempt fails as well but adds no line to the log, which still holds one below.
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.hasDirtyKeys());
    EXPECT_EQ(store.getInt("coinvalue"), 40);
    // The other connection still reads the old value, so no part of the failed commit reached the
    // file, while the store answers with the new one.
    EXPECT_EQ(other.first("SELECT value FROM store WHERE key = 'coinvalue'"), "100");
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(
        log_.lines()[0].rfind("cannot write the save file " + path_ + " (database is locked)", 0),
        0u)
        << log_.lines()[0];
    other.exec("ROLLBACK");
  }
  EXPECT_FALSE(store.flush());  // too soon after the failure to try the file again
  std::this_thread::sleep_for(SaveStore::kRetryAfter);
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.hasDirtyKeys());
  EXPECT_EQ(Raw(path_).first("SELECT group_concat(key || '=' || value) FROM store"),
            "coinvalue=40,mini=1");
}

// A child writes frames of several keys (frame n writes n to every key, one flush each)
// and is killed at a random moment; every frame must be found whole or not at all.
TEST_F(SaveStoreTest, KilledGameLeavesWholeFrames) {
  static constexpr const char* kKeys[] = {"coinvalue", "gun", "helmet", "PlayerHP", "h2", "score"};
  std::mt19937 rng(2024);
  std::int32_t last = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The kernel kills the child if the parent dies first, so an aborted test leaves no endless
      // writer behind.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      SaveStore store(path_);
      // Goes on from the frame the last round left, so the numbers rise through all rounds and the
      // parent can check for progress.
      const std::int32_t start = store.getInt("coinvalue") + 1;
      for (std::int32_t frame = start; frame < start + 10'000'000; ++frame) {
        for (const char* key : kKeys) store.setInt(key, frame);
        store.flush();
        // Sent after the first flush, so the parent never kills a child that has not yet finished
        // a frame; this is what lets it expect a higher number in each round.
        if (frame == start && write(ready[1], "r", 1) != 1) _exit(2);
      }
      _exit(1);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 and does not leave it waiting.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    // A delay from 0 to just under 30 ms, so the kill falls at varying points of the writing.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30'000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that ended by itself, with status 1 or 2, would not have been killed in the middle
    // of its work, so the round would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(Raw(path_).first("PRAGMA integrity_check"), "ok");
    SaveStore store(path_, &log_);
    const std::int32_t frame = store.getInt("coinvalue");
    // All keys got the same number in one flush, so a differing key would show a frame that was
    // written in part.
    for (const char* key : kKeys) EXPECT_EQ(store.getInt(key), frame) << key;
    EXPECT_GT(frame, last);
    last = frame;
  }
  EXPECT_TRUE(log_.lines().empty());
}

// A child process that holds the save until told to let go (its end of `go` closes):
// it writes coinvalue = `coins` first, and says so on `ready`.
pid_t holdSave(const std::string& path, std::int32_t coins, int& release) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(ready[0]);
    // The child must drop its own copy of the write end, or the read below would never see the
    // pipe close.
    close(go[1]);
    Log quiet;
    quiet.setEcho(false);
    SaveStore store(path, &quiet);
    store.setInt("coinvalue", coins);
    const bool flushed = store.flush() && store.persistent();
    if (write(ready[1], flushed ? "y" : "n", 1) != 1) _exit(2);
    char c;
    // Blocks until the parent closes its end of the pipe; read then returns 0 and the child
    // leaves. Its value is already flushed, so _exit may skip the store's destructor.
    while (read(go[0], &c, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(go[0]);
  char said = 0;
  if (child < 0 || read(ready[0], &said, 1) != 1 || said != 'y') return -1;
  close(ready[0]);
  // The caller now owns this descriptor: closing it lets the child go, and ended() should be
  // called after that, as it would wait forever before.
  release = go[1];
  return child;
}

// Waits for the child and collects it, and is true only when it exited by itself with status 0.
bool ended(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveStoreTest, SecondCopyPlaysOnFromTheSaveWithoutWritingIt) {
  int release = -1;
  const pid_t first = holdSave(path_, 500, release);
  ASSERT_GT(first, 0);
  {
    // The first copy does not let go, so the constructor waits out its 200 ms and then goes on
    // without saving.
    SaveStore second(path_, &log_, std::chrono::milliseconds(200));
    EXPECT_TRUE(second.heldByAnotherCopy());
    EXPECT_FALSE(second.persistent());
    EXPECT_EQ(second.getInt("coinvalue"), 500);  // plays from the first copy's progress
    second.setInt("coinvalue", 20);
    second.setInt("highscorevalue", 70);
    // Succeeds because this copy does not save at all; the loss of the two changes is told by
    // close().
    EXPECT_TRUE(second.flush());
    EXPECT_EQ(second.close(), SaveStore::Outcome::lost);
  }
  close(release);
  ASSERT_TRUE(ended(first));
  EXPECT_EQ(Raw(path_).first("SELECT group_concat(key || '=' || value) FROM store"), "coinvalue=500");
  // No changes are kept beside the save, so the next start cannot lay them over the first copy's
  // progress.
  EXPECT_FALSE(fs::exists(path_ + "-unsaved"));
  const std::vector<std::string> lines = log_.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "another copy of the game is playing on the save file " + path_ +
                          "; waiting up to 200 ms for it to close");
  EXPECT_EQ(lines[1], "another copy of the game is playing on the save file " + path_ +
                          "; this copy plays on from its progress without saving");
  EXPECT_EQ(lines[2], "2 change(s) could not be saved to " + path_ +
                          " (another copy of the game is playing on it) and are lost: "
                          "coinvalue=20, highscorevalue=70");
}

// A window's copy waits for another only its own short while; the busy file it still
// waits for as long as ever.
TEST_F(SaveStoreTest, AnotherCopyIsWaitedForAsLongAsTheLockPatienceSays) {
  int release = -1;
  const pid_t first = holdSave(path_, 500, release);
  ASSERT_GT(first, 0);
  {
    SaveStore second(path_, &log_, std::chrono::seconds(30), std::chrono::milliseconds(100));
    EXPECT_TRUE(second.heldByAnotherCopy());
    EXPECT_EQ(second.getInt("coinvalue"), 500);
  }
  close(release);
  ASSERT_TRUE(ended(first));
  ASSERT_FALSE(log_.lines().empty());
  EXPECT_EQ(log_.lines()[0], "another copy of the game is playing on the save file " + path_ +
                                 "; waiting up to 100 ms for it to close");
}

TEST_F(SaveStoreTest, CopyThatIsClosingIsWaitedFor) {
  int release = -1;
  const pid_t first = holdSave(path_, 500, release);
  ASSERT_GT(first, 0);
  // The release has to come from another thread, because the constructor of the second store
  // blocks this one until the first copy is gone.
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    close(release);
  });
  {
    SaveStore second(path_, &log_);
    EXPECT_TRUE(second.persistent());
    EXPECT_EQ(second.getInt("coinvalue"), 500);
    second.setInt("coinvalue", 510);
  }
  // Joined before ended(), so the pipe is surely closed when the test waits for the child.
  closer.join();
  ASSERT_TRUE(ended(first));
  EXPECT_EQ(SaveStore(path_, &log_).getInt("coinvalue"), 510);
  ASSERT_EQ(log_.lines().size(), 2u);
  EXPECT_EQ(log_.lines()[1], "the other copy has closed the save file " + path_ + "; this copy saves");
}

TEST_F(SaveStoreTest, BusyFileAtStartIsWaitedFor) {
  SaveStore(path_).setInt("coinvalue", 100);
  // A plain connection holds the write lock here, not another copy of the game, so the message
  // speaks of a busy file. It is declared outside the block because the thread still uses it.
  Raw other(path_);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.exec("ROLLBACK");
  });
  {
    SaveStore store(path_, &log_);
    EXPECT_TRUE(store.persistent());
    store.setInt("coinvalue", 40);
  }
  releaser.join();
  EXPECT_EQ(SaveStore(path_, &log_).getInt("coinvalue"), 40);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0], "the save file " + path_ + " is busy; waiting up to 5 s for it");
}

// Whatever the file cannot take at exit waits beside it, and the next start writes it
// in over what the file holds: it is the latest value of its key, even when lower.
TEST_F(SaveStoreTest, ChangesTheFileCannotTakeAtExitAreKeptForTheNextStart) {
  {
    SaveStore store(path_, &log_, std::chrono::milliseconds(100));
    store.setInt("coinvalue", 100);
    store.setInt("gun", 1);
    ASSERT_TRUE(store.flush());
    Raw other(path_);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store.setInt("coinvalue", 40);  // spent on a purchase
    store.setInt("p9g", 1);
    EXPECT_FALSE(store.flush());
    // The other connection still holds its lock, so close() waits its 100 ms in vain and puts the
    // changes in the file beside the save.
    EXPECT_EQ(store.close(), SaveStore::Outcome::kept);
    EXPECT_EQ(other.first("SELECT value FROM store WHERE key = 'coinvalue'"), "100");
  }
  const std::string kept = path_ + "-unsaved";
  ASSERT_TRUE(fs::exists(kept));
  const std::vector<std::string> lines = log_.lines();
  // The first line is from the failed flush, the next two from close(): the wait and then where
  // the changes went.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "the save file " + path_ + " is busy; waiting up to 100 ms to write the last changes");
  EXPECT_EQ(lines[2], "2 change(s) could not be written to the save file " + path_ +
                          " (database is locked): kept them in " + kept +
                          ", which the next start writes in: coinvalue=40, p9g=1");
  {
    SaveStore next(path_, &log_);
    // The kept 40 wins over the 100 in the file, while gun, which was not among the kept changes,
    // comes from the file itself.
    EXPECT_EQ(next.getInt("coinvalue"), 40);
    EXPECT_EQ(next.getInt("p9g"), 1);
    EXPECT_EQ(next.getInt("gun"), 1);
    // The constructor has already written the changes in and removed the file, so a later start
    // cannot apply them again.
    EXPECT_FALSE(next.hasDirtyKeys());
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(log_.lines().back(), "writing in 2 change(s) kept in " + kept + " by an earlier session");
  }
  EXPECT_EQ(Raw(path_).first("SELECT group_concat(key || '=' || value) FROM store"),
            "coinvalue=40,gun=1,p9g=1");
}

// A session on a disk that stays full (no file may grow by a byte): exits 0 when its
// changes are kept, 1 when some are lost, saying what it says.
[[noreturn]] void onAFullDisk(const std::string& path, bool changesMore) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit full{0, RLIM_INFINITY}, room{RLIM_INFINITY, RLIM_INFINITY};
  if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(3);
  Log log;
  log.setEcho(false);
  SaveStore store(path, &log, std::chrono::milliseconds(50));
  if (changesMore) store.setInt("gun", 2);
  const SaveStore::Outcome outcome = store.close();
  setrlimit(RLIMIT_FSIZE, &room);  // for what the test reads of its lines
  for (const std::string& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
  _exit(outcome == SaveStore::Outcome::kept ? 0 : outcome == SaveStore::Outcome::lost ? 1 : 2);
}

// The list an earlier session kept stays until a start can write it in: a session that
// cannot write it in, nor a new list, says those changes are still kept; only what it
// changed itself is lost.
TEST_F(SaveStoreTest, KeptChangesAStartCannotWriteInStayKept) {
  const std::string kept = path_ + "-unsaved";
  for (const bool changesMore : {false, true}) {
    SCOPED_TRACE(changesMore ? "with a change of its own" : "changing nothing");
    {
      SaveStore store(path_, &log_, std::chrono::milliseconds(50));
      store.setInt("coinvalue", 1111);
      Raw other(path_);
      ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
      ASSERT_EQ(store.close(), SaveStore::Outcome::kept);
    }
    const std::string list = readFile(kept);
    const std::string stayKept = "1 change\\(s\\) could not be written to the save file " + path_ +
                                 " \\(.+\\): they stay kept in " + kept +
                                 ", which the next start writes in: coinvalue=1111\n";
    if (changesMore)
      EXPECT_EXIT(onAFullDisk(path_, true), testing::ExitedWithCode(1),
                  stayKept + "1 change\\(s\\) could not be saved to " + path_ + " \\(.+\\) and are lost: gun=2\n$");
    else
      EXPECT_EXIT(onAFullDisk(path_, false), testing::ExitedWithCode(0), stayKept + "$");
    EXPECT_EQ(readFile(kept), list);
    SaveStore withRoom(path_, &log_);
    EXPECT_EQ(withRoom.getInt("coinvalue"), 1111);
    EXPECT_EQ(withRoom.getInt("gun"), 0);
    EXPECT_FALSE(fs::exists(kept));
    withRoom.setInt("coinvalue", 0);
  }
}

TEST_F(SaveStoreTest, UnreadableKeptChangesAreKeptAside) {
  SaveStore(path_).setInt("coinvalue", 100);
  const std::string kept = path_ + "-unsaved";
  // The first text lacks its closing line, the second gives 99 where the key has 9 letters, and
  // the third is a single stray byte.
  for (const std::string& bytes :
       {std::string("crosstown kept changes 1\n5 9 coinvalue\n"),  // cut short
        std::string("crosstown kept changes 1\n5 99 coinvalue\nend\n"), std::string("\xff")}) {
    SCOPED_TRACE(bytes);
    writeFile(kept, bytes);
    SaveStore store(path_, &log_);
    EXPECT_EQ(store.getInt("coinvalue"), 100);
    EXPECT_FALSE(fs::exists(kept));
    ASSERT_FALSE(log_.lines().empty());
    const std::string line = log_.lines().back();
    // The message ends with the new path, so the path is what follows the last space.
    const std::string aside = line.substr(line.rfind(' ') + 1);
    EXPECT_EQ(line.rfind("the changes kept in " + kept + " are unreadable (", 0), 0u) << line;
    EXPECT_EQ(readFile(aside), bytes);
  }
}

// The padding makes a key at least 64 bytes long, so 50 of them add over 3 KB a frame and 64 KB
// are passed well within 100 frames.
std::string longKey(int n) { return "key" + std::to_string(n) + std::string(60, 'k'); }

// The save keeps growing past a file size limit; the game ignores SIGXFSZ (as the game
// does at start), so the write fails as on a full disk. Exits 0 when the store kept
// what it could not write.
[[noreturn]] void pastTheSizeLimit(const std::string& path) {
  signal(SIGXFSZ, SIG_IGN);
  Log log;
  log.setEcho(false);
  SaveStore store(path, &log, std::chrono::milliseconds(50));
  // Set only after the store has opened its file, so the limit strikes during play and not at the
  // start.
  const rlimit limit{64 * 1024, 64 * 1024};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
  bool failed = false;
  for (int frame = 0; frame < 100 && !failed; ++frame) {
    for (int key = 0; key < 50; ++key) store.setInt(longKey(frame * 50 + key), frame);
    store.setInt("frame", frame);
    // Stops at the first failed flush, so "frame" holds the number of the frame that did not reach
    // the file.
    failed = !store.flush();
  }
  // Changed after the failure, so it has to be kept together with the keys of the failed frame.
  store.setInt("coinvalue", 7);
  const bool kept = failed && store.close() == SaveStore::Outcome::kept;
  // A line may list a whole frame of long keys; its first 200 characters are enough for the test
  // to match.
  for (const std::string& line : log.lines()) std::fprintf(stderr, "%s\n", line.substr(0, 200).c_str());
  _exit(kept ? 0 : 1);
}

TEST_F(SaveStoreTest, FileSizeLimitIsTakenAsAFullDisk) {
  EXPECT_EXIT(pastTheSizeLimit(path_), testing::ExitedWithCode(0), "kept them in " + path_ + "-unsaved");
  // The limit ended with the child, so this start can write the kept changes in.
  SaveStore store(path_, &log_);
  EXPECT_EQ(store.getInt("coinvalue"), 7);
  const std::int32_t frame = store.getInt("frame");  // the frame whose write failed
  EXPECT_GT(frame, 0);
  // The last key set in the failed frame: for frame 20 that is number 20 * 50 + 49 = 1049.
  EXPECT_EQ(store.getInt(longKey(frame * 50 + 49)), frame);
  EXPECT_FALSE(fs::exists(path_ + "-unsaved"));
}

// Opening a named pipe blocks until something writes into it: the store must refuse it
// at once. Runs in a child with an alarm, so a hang fails instead of stalling.
[[noreturn]] void refuseNotRegular(const std::string& path) {
  // If the constructor hangs, the alarm's signal ends the child, which is then not an exit with
  // status 0.
  alarm(10);
  Log log;
  log.setEcho(false);
  SaveStore store(path, &log);
  store.setInt("coinvalue", 5);
  const bool ok = !store.persistent() && store.getInt("coinvalue") == 5 && log.lines().size() == 1;
  for (const std::string& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
  _exit(ok ? 0 : 1);
}

TEST_F(SaveStoreTest, AnythingButARegularFileIsRefused) {
  SaveStore(path_).setInt("coinvalue", 100);
  const std::string other = dir_ + "/other.db";
  ASSERT_EQ(mkfifo((dir_ + "/pipe.db").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((other + "-wal").c_str(), 0644), 0);
  fs::create_directory(dir_ + "/folder.db");
  // Each save path is paired with the file the message has to name. They differ in the second
  // case, where the save does not exist and the odd file is at its journal's place.
  for (const auto& [save, odd] : std::vector<std::pair<std::string, std::string>>{
           {dir_ + "/pipe.db", dir_ + "/pipe.db"},
           {other, other + "-wal"},
           {dir_ + "/folder.db", dir_ + "/folder.db"},
           {"/dev/null", "/dev/null"}}) {
    SCOPED_TRACE(save);
    EXPECT_EXIT(refuseNotRegular(save), testing::ExitedWithCode(0),
                "cannot use the save file " + save + " \\(" + odd +
                    " is not a regular file\\); playing on without saving");
  }
}

// A link (or a second name) planted at one of the store's own files beside the save,
// before the game starts or while it plays; the session ends with the save busy, so
// that its last changes are kept. The file planted at is never written, and a refusal
// is said in one line.
TEST_F(SaveStoreTest, LinksBesideTheSaveAreNeverFollowed) {
  struct Case {
    const char* planted;  // after the save's name
    bool hardLink;
    bool whilePlaying;
    const char* refusal;  // what the start says of the planted name, or nullptr
  } cases[] = {
      {"-lock", false, false, " is not a regular file"},
      {"-lock", true, false, " has another name on the disk"},
      {"-unsaved", false, false, " is not a regular file"},
      {"-unsaved.new", false, false, nullptr},
      {"-lock", false, true, nullptr},
      {"-unsaved", false, true, nullptr},
  };
  const std::string victim = dir_ + "/victim.txt";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.planted) + (c.hardLink ? ", a hard link" : "") +
                 (c.whilePlaying ? ", while playing" : ""));
    const std::string save = dir_ + "/" + std::to_string(++n) + ".db", planted = save + c.planted;
    SaveStore(save).setInt("coinvalue", 100);
    writeFile(victim, "victim\n");
    const auto plant = [&] {
      fs::remove(planted);
      c.hardLink ? fs::create_hard_link(victim, planted) : fs::create_symlink(victim, planted);
    };
    if (!c.whilePlaying) plant();
    Log log;
    log.setEcho(false);
    {
      SaveStore store(save, &log, std::chrono::milliseconds(50));
      if (c.whilePlaying) plant();
      store.setInt("coinvalue", 40);
      Raw other(save);
      ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
      EXPECT_EQ(store.close(), c.refusal ? SaveStore::Outcome::lost : SaveStore::Outcome::kept);
    }
    EXPECT_EQ(readFile(victim), "victim\n");
    const bool keptOverIt = c.planted == std::string("-unsaved") && c.whilePlaying;
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(planted)), !c.hardLink && !keptOverIt);
    const std::vector<std::string> lines = log.lines();
    if (c.refusal) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_NE(lines[0].find(" the save file " + save + " (" + planted + c.refusal + "); playing on without saving"),
                std::string::npos)
          << lines[0];
      EXPECT_NE(lines[1].find("are lost: coinvalue=40"), std::string::npos) << lines[1];
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save + "-unsaved")));
      EXPECT_NE(readFile(save + "-unsaved").find("\n40 9 coinvalue\n"), std::string::npos);
    }
  }
}

// Restores the working folder when it goes.
class InFolder {
 public:
  explicit InFolder(const std::string& dir) : was_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(was_); }

 private:
  fs::path was_;
};

// A first copy holds two.db; a second one starts on another spelling of a path. It is
// either the same save, and then waits behind the first one's lock, or a file of its
// own, named literally (never read as a SQLite URI); the first one's save keeps its value.
TEST_F(SaveStoreTest, EverySpellingOfASavePathNamesOneFile) {
  const InFolder here(dir_);
  fs::create_directory("sub");
  fs::create_symlink("two.db", "link.db");
  const struct {
    std::string spelled, file;
    bool sameSave;
  } cases[] = {
      {"file:two.db", dir_ + "/file:two.db", false},
      {"file:" + dir_ + "/two.db", dir_ + "/file:" + dir_ + "/two.db", false},
      {"file:two.db?mode=memory", dir_ + "/file:two.db?mode=memory", false},
      {"sub/../two.db", dir_ + "/two.db", true},
      {"link.db", dir_ + "/two.db", true},
      {dir_ + "/./sub/../two.db", dir_ + "/two.db", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelled);
    Log quiet;
    quiet.setEcho(false);
    {
      SaveStore first("two.db", &quiet);
      first.setInt("coinvalue", 100);
      ASSERT_TRUE(first.flush());
      SaveStore second(c.spelled, &quiet, std::chrono::milliseconds(50));
      EXPECT_EQ(second.path(), c.file);
      EXPECT_EQ(second.heldByAnotherCopy(), c.sameSave);
      EXPECT_EQ(second.persistent(), !c.sameSave);
      second.setInt("coinvalue", 5);
      second.close();
    }
    EXPECT_EQ(Raw(dir_ + "/two.db").first("SELECT value FROM store WHERE key = 'coinvalue'"), "100");
    if (!c.sameSave) {
      EXPECT_EQ(Raw(c.file).first("SELECT value FROM store WHERE key = 'coinvalue'"), "5");
      EXPECT_TRUE(fs::exists(c.file + "-lock"));
    }
  }
}

TEST(SaveStorePath, FollowsTheDataHome) {
  // The values are copied into strings because the pointers from getenv need not stay valid once
  // setenv changes the variables.
  const std::pair<const char*, std::string> saved[] = {
      {"HOME", std::getenv("HOME") ? std::getenv("HOME") : ""},
      {"XDG_DATA_HOME", std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : ""},
  };
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(SaveStore::defaultPath(), "/data/crosstown/save.db");
  // A relative data home is ignored, and the path falls back to the one under HOME, just as when
  // the variable is not set.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(SaveStore::defaultPath(), "/home/player/.local/share/crosstown/save.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SaveStore::defaultPath(), "/home/player/.local/share/crosstown/save.db");
  // Puts the environment back for the tests that follow in this process; an empty saved value
  // stands for a variable that was not set.
  for (const auto& [name, value] : saved)
    value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
}

}  // namespace
}  // namespace ct
