#pragma once
// The saved state: 32-bit integers under string keys, kept in a SQLite file.
//
// Reads answer from memory. Every write that changes a value marks its key dirty;
// flush() writes all dirty keys in one transaction (WAL journal), so the writes of one
// frame land whole or not at all. The engine flushes once per frame and again at pause,
// focus loss and exit.
//
// Bad input loses nothing and stops nothing: a file that is corrupt or unreadable is
// moved aside under a new name and play goes on with a fresh store; a place that
// cannot be written plays on in memory from the values it could read; a stored value
// that is not an integer reads 0; a failed commit keeps its keys dirty and is tried
// again at the next flush. Each of these is reported once, as one clear line in the log.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ct {

class Log;
class SaveFile;

class SaveStore {
 public:
  // Opens or creates the store at `path`; ":memory:" keeps it in memory only.
  // `log` (optional) receives the one-line messages; without one they go to stderr.
  explicit SaveStore(std::string path, Log* log = nullptr);
  ~SaveStore();  // flushes
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The value last written under `key`, 0 when it was never written.
  std::int32_t getInt(std::string_view key) const;
  void setInt(std::string_view key, std::int32_t value);

  // Writes the dirty keys in one transaction; false when that failed (they stay dirty).
  bool flush();
  bool hasDirtyKeys() const { return !dirty_.empty(); }
  // Flushes that wrote something (to the file, or in memory only), since opening.
  std::uint64_t commits() const { return commits_; }
  // False when the store plays on in memory (":memory:", or the file could not be used).
  bool persistent() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  // Where a bad file was moved, empty if none was.
  const std::string& setAsidePath() const { return setAside_; }
  // Every key and value, sorted by key (for reports).
  std::vector<std::pair<std::string, std::int32_t>> all() const;

  // Default file: $XDG_DATA_HOME/crosstown/save.db, else ~/.local/share/crosstown/save.db.
  static std::string defaultPath();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Slot {
    std::int32_t value = 0;
    bool dirty = false;
  };
  using Values = std::unordered_map<std::string, Slot, Hash, std::equal_to<>>;

  void open();
  bool setAside(const std::string& error);
  void report(const std::string& line);

  std::string path_;
  Log* log_;
  Values values_;
  // The dirty entries of values_ (node pointers stay valid as the map grows), so a
  // flush walks only what changed and a steady frame allocates nothing.
  std::vector<Values::value_type*> dirty_;
  int badValues_ = 0;
  std::string firstBadKey_;
  std::string setAside_;
  std::unique_ptr<SaveFile> file_;
  bool commitFailureReported_ = false;
  std::uint64_t commits_ = 0;
};

}  // namespace ct
