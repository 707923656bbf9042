#pragma once
// The SQLite side of the save store (private to save_store.cpp): one file holding one
// table of keys and integer values, marked as ours so another program's file is told apart.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ct {

class SaveFile {
 public:
  enum class Fault {
    none,
    unreadable,  // not a sound save of ours: keep it aside and start afresh
    unwritable,  // the place or the file cannot be used now: play on in memory
  };
  // Receives each stored row; `value` is empty when the stored value is not a 32-bit integer.
  using Loader = std::function<void(std::string_view key, std::optional<std::int32_t> value)>;

  SaveFile() = default;
  ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Opens (or creates) the file at `path`, which starts with "/" or "./" so that SQLite
  // never reads it as a URI; checks it, hands every row to `load`, readies writing.
  // While the file is busy (another program writing it) it waits as setPatience says.
  Fault open(const std::string& path, const Loader& load);
  // How long each step waits for a busy file before it fails; `onWait` (optional) is
  // called when a wait begins.
  void setPatience(std::chrono::milliseconds patience, std::function<void()> onWait = {});
  // SQLite's busy handler: true to try again after a short sleep.
  bool busyWait(int tries);
  // Reads every row of a save this process may not write, with nothing written beside
  // it: through its journal where SQLite can share it, else the file alone as it was
  // last tidied. Fault::none when the rows were handed to `load`.
  static Fault readOnly(const std::string& path, const Loader& load, std::string& error);
  // The library's text for the last failure.
  const std::string& error() const { return error_; }

  // One write transaction: begin, put each key, commit; rollback after any failure.
  bool begin();
  bool put(std::string_view key, std::int32_t value);
  bool commit();
  void rollback();

 private:
  Fault openReadOnly(const std::string& uri, const Loader& load);
  Fault checkLength(const std::string& path);
  Fault check(bool& fresh);
  Fault checkLayout();
  Fault loadRows(const Loader& load);
  Fault prepareWriting(bool fresh);
  bool prepare(const char* sql, sqlite3_stmt** stmt);
  bool run(sqlite3_stmt* stmt);
  // Takes the library's text; a plain SQL error counts as `otherwise`.
  Fault fail(int code, Fault otherwise = Fault::unreadable);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::string error_;
  std::chrono::milliseconds patience_{0};
  std::function<void()> onWait_;
  std::chrono::steady_clock::time_point busySince_;
};

}  // namespace ct
