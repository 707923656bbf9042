#pragma once
// The saved state: 32-bit integers under string keys, kept in a SQLite file.
//
// Reads answer from memory. Every write that changes a value marks its key dirty;
// flush() writes all dirty keys in one transaction (WAL journal), so the writes of one
// frame land whole or not at all. The engine flushes once per frame and again at pause,
// focus loss and exit.
//
// One copy of the game writes a save: a second copy on the same save plays on from
// its progress without saving, and says so. A file another program holds busy is
// waited for a few seconds at start and at exit, a moment in a frame.
//
// Bad input loses nothing and stops nothing: a file that is corrupt, too short or not
// laid out as a save is moved aside under a new name and play goes on with a fresh
// store; a place that cannot be written (or anything but a regular file there, a link
// at one of the files beside the save included) plays on in memory from the values it
// could read; a stored value that is not an integer reads as never written (0, or a
// setting's default); a failed commit keeps its keys dirty and is tried again at the
// next flush.
// Each of these is reported once, as one clear line in the log. Whatever is still
// unwritten at close is kept beside the save for the next start to write in where that
// is safe (see close()), and said.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ct {

class Log;
class SaveFile;
class SaveLock;

class SaveStore {
 public:
  // How long a busy save (or another copy that is closing) is waited for at start and
  // at exit; a frame waits only kFrameWait.
  static constexpr std::chrono::milliseconds kPatience{5000};
  static constexpr std::chrono::milliseconds kFrameWait{4};
  // After a failed flush the next ones wait this long before they try the file again.
  static constexpr std::chrono::milliseconds kRetryAfter{250};
  // The wait at start for another copy that plays on the save, when a window must open
  // at once: long enough for one that is closing.
  static constexpr std::chrono::milliseconds kQuickLockWait{500};

  // Opens or creates the store at `path`, a file name (never a URI) that is resolved
  // once, see path(); ":memory:" keeps it in memory only.
  // `log` (optional) receives the one-line messages; without one they go to stderr.
  // `lockPatience`: how long another copy that plays on the save is waited for at start
  // (none: `patience`).
  explicit SaveStore(std::string path, Log* log = nullptr, std::chrono::milliseconds patience = kPatience,
                     std::optional<std::chrono::milliseconds> lockPatience = {});
  ~SaveStore();  // closes
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The value last written under `key`, 0 when it was never written.
  std::int32_t getInt(std::string_view key) const;
  // The value under `key`, or nothing when it was never written or the save holds no
  // integer there (for values whose default is not 0).
  std::optional<std::int32_t> find(std::string_view key) const;
  void setInt(std::string_view key, std::int32_t value);

  // Writes the dirty keys in one transaction; false when that failed (they stay dirty)
  // or when an earlier one failed less than kRetryAfter ago.
  bool flush();

  enum class Outcome {
    saved,  // every change is in the save (or the store lives in memory only)
    kept,   // some could not be written and wait beside the save for the next start
    lost,   // some are lost: the session could not save, nor keep them safely
  };
  // The last flush, waiting for a busy file as long as at start. What still cannot be
  // written is kept in "<path>-unsaved" when this copy holds the save and played from
  // what it holds (so every kept value is its key's latest), else it is lost; either is
  // said with the keys. Changes an earlier session kept that could not be written over
  // still wait in that file, and are said as kept. The first call decides; the store
  // then writes nothing more.
  Outcome close();
  bool hasDirtyKeys() const { return !dirty_.empty(); }
  // Flushes that wrote something (to the file, or in memory only), since opening.
  std::uint64_t commits() const { return commits_; }
  // False when the store plays on in memory (":memory:", or the file could not be used).
  bool persistent() const { return file_ != nullptr; }
  // Another copy of the game holds the save: this one never writes it.
  bool heldByAnotherCopy() const { return heldByAnother_; }
  // The save's absolute path with its links followed, which names the files beside it.
  const std::string& path() const { return path_; }
  // Where a bad file was moved, empty if none was.
  const std::string& setAsidePath() const { return setAside_; }
  // Every key and value, sorted by key (for reports).
  std::vector<std::pair<std::string, std::int32_t>> all() const;
  // True the first time in this store's life that a bad value under `key` is noticed,
  // so that each is said once a run however often it is read.
  bool firstNotice(std::string_view key) const;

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
    bool unsaved = false;  // changed while the store cannot write its file
    mutable bool noticed = false;  // its bad value has been said
  };
  using Values = std::unordered_map<std::string, Slot, Hash, std::equal_to<>>;
  using Changes = std::vector<std::pair<std::string, std::int32_t>>;

  void open();
  bool takeLock();
  void markDirty(Values::value_type& entry);
  void loadRow(std::string_view key, std::optional<std::int32_t> value);
  void forgetValues();
  void reportBadValues();
  bool loadReadOnly();
  std::string keptPath() const;
  void mergeKeptChanges();
  void forgetKeptChanges();
  bool setAside(const std::string& error);
  Changes pending() const;
  void reportUnkept(const Changes& changes, const std::string& reason);
  void report(const std::string& line);

  std::string path_;
  Log* log_;
  Values values_;
  // The dirty entries of values_ (node pointers stay valid as the map grows), so a
  // flush walks only what changed and a steady frame allocates nothing.
  std::vector<Values::value_type*> dirty_;
  int badValues_ = 0;
  std::string firstBadKey_;
  bool badKeys_ = false, badSettings_ = false;  // what kinds of keys the bad values are under
  std::string setAside_;
  std::chrono::milliseconds patience_, lockPatience_;
  std::unique_ptr<SaveLock> lock_;
  std::unique_ptr<SaveFile> file_;
  std::string notSaving_;     // why the store cannot write its file, when it cannot
  bool heldByAnother_ = false;
  bool mayKeep_ = false;      // holds the lock and plays from what the save holds
  bool keptPending_ = false;  // kept changes were merged and are not yet written
  Changes keptEarlier_;       // those changes, as the earlier session's file holds them
  bool closed_ = false;
  Outcome outcome_ = Outcome::saved;
  bool commitFailureReported_ = false;  // the file fails: flushes try again from retryAt_
  std::chrono::steady_clock::time_point retryAt_;
  std::uint64_t commits_ = 0;
};

}  // namespace ct
