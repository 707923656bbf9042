#include "platform/store/save_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <climits>
#include <cstring>
#include <iterator>
#include <limits>
#include <thread>

namespace ct {

namespace {

// Marks a file as this game's save ("CTsv"), with the version of its layout beside it.
constexpr int kApplicationId = 0x43547376;
constexpr int kLayoutVersion = 1;

// Everything a save holds, as SQLite lists it: the table and the index of its keys.
struct SchemaObject {
  const char* type;
  const char* name;
  const char* sql;  // null for the index SQLite makes itself
};
constexpr SchemaObject kLayout[] = {
    {"index", "sqlite_autoindex_store_1", nullptr},
    {"table", "store", "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"},
};

// Waits for a busy file a few milliseconds at a time, up to the file's patience.
int waitWhileBusy(void* file, int tries) {
  return static_cast<SaveFile*>(file)->busyWait(tries) ? 1 : 0;
}

// A statement that lives for one query at open.
class Query {
 public:
  Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Steps to the next row; false at the end or on failure (then rc() is not SQLITE_OK).
  bool next() {
    if (rc_ == SQLITE_OK || rc_ == SQLITE_ROW) rc_ = sqlite3_step(stmt_);
    return rc_ == SQLITE_ROW;
  }
  int rc() const { return rc_ == SQLITE_DONE || rc_ == SQLITE_ROW ? SQLITE_OK : rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  std::string_view text(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string_view(text, sqlite3_column_bytes(stmt_, column)) : std::string_view();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

}  // namespace

SaveFile::~SaveFile() {
  for (sqlite3_stmt* stmt : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

SaveFile::Fault SaveFile::open(const std::string& path, const Loader& load) {
  assert(!db_);
  assert(path.starts_with('/') || path.starts_with("./"));
  if (Fault fault = checkLength(path); fault != Fault::none) return fault;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
    error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return Fault::unwritable;
  }
  sqlite3_busy_handler(db_, waitWhileBusy, this);
  // Until the file proves sound, closing it must leave its journal as it is, so that a
  // bad save is kept aside whole.
  if (sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr)) !=
      SQLITE_OK)
    return fail(sqlite3_errcode(db_), Fault::unwritable);
  bool fresh = false;
  Fault fault = check(fresh);
  if (fault == Fault::none && !fresh) fault = loadRows(load);
  if (fault == Fault::none) fault = prepareWriting(fresh);
  // A sound save is tidied at close again; should this fail, the journal merely stays.
  if (fault == Fault::none)
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
  return fault;
}

void SaveFile::setPatience(std::chrono::milliseconds patience, std::function<void()> onWait) {
  patience_ = patience;
  onWait_ = std::move(onWait);
}

bool SaveFile::busyWait(int tries) {
  using namespace std::chrono;
  if (tries == 0) {
    busySince_ = steady_clock::now();
    if (onWait_ && patience_ > milliseconds(0)) onWait_();
  }
  if (steady_clock::now() - busySince_ >= patience_) return false;
  std::this_thread::sleep_for(std::min<steady_clock::duration>(milliseconds(2), patience_));
  return true;
}

// SQLite takes a file shorter than its first page for an empty database, and would
// write a fresh save over it: such a file is no save.
SaveFile::Fault SaveFile::checkLength(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fault::none;  // missing (a new save), or left to SQLite to judge
  struct stat info {};
  unsigned char header[18] = {};
  const bool sized = fstat(fd, &info) == 0;
  const ssize_t got = sized && info.st_size > 0 ? ::read(fd, header, sizeof header) : 0;
  ::close(fd);
  if (!sized || info.st_size == 0) return Fault::none;
  long page = 512;  // the smallest page there is
  if (got == ssize_t(sizeof header) && std::memcmp(header, "SQLite format 3", 16) == 0) {
    const long stated = header[16] << 8 | header[17];
    page = stated == 1 ? 65536 : std::max(stated, page);
  }
  if (info.st_size >= page) return Fault::none;
  error_ = "it is " + std::to_string(info.st_size) + " byte(s) long, too short for a save";
  return Fault::unreadable;
}

// A file name as a URI path: letters, digits, "/" and "-._~" stand, the rest is escaped.
std::string uriOf(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

SaveFile::Fault SaveFile::readOnly(const std::string& path, const Loader& load, std::string& error) {
  // "immutable" reads without the shared journal index, which a folder the game cannot
  // write has no room for; the journal's last frames are then not seen.
  Fault fault = Fault::unwritable;
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    SaveFile file;
    fault = file.openReadOnly(uriOf(path) + mode, load);
    error = file.error();
    if (fault != Fault::unwritable) break;
  }
  return fault;
}

SaveFile::Fault SaveFile::openReadOnly(const std::string& uri, const Loader& load) {
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (int rc = sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
    error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return Fault::unwritable;
  }
  bool fresh = false;
  Fault fault = check(fresh);
  if (fault == Fault::none && !fresh) fault = loadRows(load);
  return fault;
}

// A sound file is either ours or a blank database (a new or empty file). The full check
// also compares the key index with the rows: a save whose index has lost a key would
// take that key's next write as a second row, and read the old one back.
SaveFile::Fault SaveFile::check(bool& fresh) {
  {
    Query check(db_, "PRAGMA integrity_check");
    if (check.next() && check.text(0) != "ok") {
      error_ = check.text(0);
      return Fault::unreadable;
    }
    if (check.rc() != SQLITE_OK) return fail(check.rc());
  }
  Query marks(db_,
              "SELECT (SELECT application_id FROM pragma_application_id),"
              " (SELECT user_version FROM pragma_user_version),"
              " (SELECT count(*) FROM sqlite_master)");
  if (!marks.next()) return fail(marks.rc());
  const int id = sqlite3_column_int(marks.get(), 0);
  const int version = sqlite3_column_int(marks.get(), 1);
  const int objects = sqlite3_column_int(marks.get(), 2);
  if (id == kApplicationId && version == kLayoutVersion) return checkLayout();
  if (id == 0 && version == 0 && objects == 0) {
    fresh = true;
    return Fault::none;
  }
  error_ = "it holds other data than this game's save";
  return Fault::unreadable;
}

// A save holds its table and its index, exactly, and nothing else: a trigger or a view
// would run or answer in place of the game's own statements.
SaveFile::Fault SaveFile::checkLayout() {
  Query objects(db_, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
  std::size_t matched = 0;
  while (objects.next()) {
    const std::string_view type = objects.text(0), name = objects.text(1);
    const bool hasSql = sqlite3_column_type(objects.get(), 2) != SQLITE_NULL;
    const SchemaObject* expected = matched < std::size(kLayout) ? &kLayout[matched] : nullptr;
    if (expected && type == expected->type && name == expected->name &&
        hasSql == (expected->sql != nullptr) && (!hasSql || objects.text(2) == expected->sql)) {
      ++matched;
      continue;
    }
    error_ = "it holds a " + std::string(type) + " \"" + std::string(name) +
             "\" that is not a save's";
    return Fault::unreadable;
  }
  if (objects.rc() != SQLITE_OK) return fail(objects.rc());
  if (matched == std::size(kLayout)) return Fault::none;
  error_ = "it lacks the save's " + std::string(kLayout[matched].type) + " \"" +
           kLayout[matched].name + "\"";
  return Fault::unreadable;
}

SaveFile::Fault SaveFile::loadRows(const Loader& load) {
  Query rows(db_, "SELECT key, value FROM store");
  while (rows.next()) {
    std::optional<std::int32_t> value;
    if (sqlite3_column_type(rows.get(), 1) == SQLITE_INTEGER) {
      const sqlite3_int64 stored = sqlite3_column_int64(rows.get(), 1);
      if (stored >= std::numeric_limits<std::int32_t>::min() &&
          stored <= std::numeric_limits<std::int32_t>::max())
        value = static_cast<std::int32_t>(stored);
    }
    load(rows.text(0), value);
  }
  return rows.rc() == SQLITE_OK ? Fault::none : fail(rows.rc());
}

SaveFile::Fault SaveFile::prepareWriting(bool fresh) {
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error_ = "the file is read-only";
    return Fault::unwritable;
  }
  {
    Query journal(db_, "PRAGMA journal_mode = WAL");
    if (!journal.next()) return fail(journal.rc(), Fault::unwritable);
    if (journal.text(0) != "wal") {
      error_ = "cannot keep a write-ahead journal beside it";
      return Fault::unwritable;
    }
  }
  // In WAL mode every commit is atomic whatever the sync level: a killed or crashed
  // game leaves either all of a frame's writes or none, and the file always opens.
  // NORMAL skips the disk sync at each commit (FULL would pay one every frame that
  // writes); only a power cut can then drop the last few frames, never split one, and
  // the checkpoint at a normal close syncs everything.
  // A fresh file gets the save's table and marks. A save (check() found them exactly) is
  // not written again: a run that changes nothing leaves the journal empty and its close
  // has nothing to sync. Either way the write lock is taken and given back, so that a
  // copy in the middle of a write is waited for here, before the game begins.
  std::string setup = "PRAGMA synchronous = NORMAL;"
                      "BEGIN IMMEDIATE;";
  if (fresh) {
    setup += "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
             "PRAGMA application_id = " +
             std::to_string(kApplicationId) +
             ";"
             "PRAGMA user_version = " +
             std::to_string(kLayoutVersion) + ";";
  }
  setup += "COMMIT;";
  if (int rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    Fault fault = fail(rc, Fault::unwritable);
    rollback();
    return fault;
  }
  const bool prepared = prepare("BEGIN IMMEDIATE", &begin_) &&
                        prepare(
                            "INSERT INTO store(key, value) VALUES(?1, ?2)"
                            " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            &upsert_) &&
                        prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_);
  return prepared ? Fault::none : Fault::unwritable;
}

bool SaveFile::begin() { return run(begin_); }

bool SaveFile::put(std::string_view key, std::int32_t value) {
  assert(key.size() <= INT_MAX);
  // The key outlives the step that reads it, so SQLite need not copy it.
  if (sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) !=
          SQLITE_OK ||
      sqlite3_bind_int(upsert_, 2, value) != SQLITE_OK) {
    error_ = sqlite3_errmsg(db_);
    return false;
  }
  return run(upsert_);
}

bool SaveFile::commit() { return run(commit_); }

// Keeps error() on the failure that led here.
void SaveFile::rollback() {
  if (sqlite3_get_autocommit(db_)) return;
  if (rollback_) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  } else {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool SaveFile::prepare(const char* sql, sqlite3_stmt** stmt) {
  if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) == SQLITE_OK) return true;
  error_ = sqlite3_errmsg(db_);
  return false;
}

bool SaveFile::run(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

// Only a file that SQLite itself finds damaged or foreign is moved aside; one that is
// locked, missing or out of reach is left as it is, and play goes on without saving.
SaveFile::Fault SaveFile::fail(int code, Fault otherwise) {
  error_ = sqlite3_errmsg(db_);
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Fault::unreadable;
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
      return otherwise;
    default:
      return Fault::unwritable;
  }
}

}  // namespace ct
