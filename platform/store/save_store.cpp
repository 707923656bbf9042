#include "platform/store/save_store.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/kept_changes.h"
#include "platform/store/save_file.h"
#include "platform/store/save_lock.h"
#include "platform/store/setting.h"

namespace ct {

namespace fs = std::filesystem;

namespace {

// The files SQLite keeps beside a database; a bad save is moved aside with all of them.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

bool present(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

bool presentAny(const std::string& base) {
  return present(base) || std::any_of(std::begin(kSidecars), std::end(kSidecars),
                                      [&](const char* suffix) { return present(base + suffix); });
}

// "<path>.bad-<date>-<time>", with a count added when that name is taken.
std::string asideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".bad-" + stamp;
  std::string name = base;
  for (int n = 2; presentAny(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Every file of a save that something opens: the save, SQLite's, and the store's own.
constexpr const char* kAllFiles[] = {"", "-wal", "-shm", "-journal", "-lock", "-unsaved"};

// The first of a save's files that exists but is not a regular file (a named pipe would
// block the open, a device read anything, and writing through a link would change a file
// that is not the game's), or empty when there is none.
std::string notRegular(const std::string& path) {
  for (const char* suffix : kAllFiles) {
    struct stat info {};
    const std::string name = path + suffix;
    if (lstat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return name;
  }
  return {};
}

// A save path is a file name, never one of SQLite's "file:" URIs: it is made absolute
// once, with its links followed and its "." and ".." steps gone, so that the save, its
// lock and the files beside it are named alike however the path is spelled, and SQLite
// is handed a name that starts with "/", which it never reads as a URI.
std::string resolved(const std::string& path) {
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  if (ec) return path.starts_with('/') ? path : "./" + path;
  const fs::path real = fs::weakly_canonical(whole, ec);
  return (ec ? whole.lexically_normal() : real).string();
}

bool makeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) error = ec.message();
  }
  return !ec;
}

// Opens the file at `path`; `file` is set only on success.
SaveFile::Fault openFile(const std::string& path, std::chrono::milliseconds patience,
                         const std::function<void()>& onWait, const SaveFile::Loader& load,
                         std::unique_ptr<SaveFile>& file, std::string& error) {
  auto opened = std::make_unique<SaveFile>();
  opened->setPatience(patience, onWait);
  const SaveFile::Fault fault = opened->open(path, load);
  if (fault == SaveFile::Fault::none)
    file = std::move(opened);
  else
    error = opened->error();
  return fault;
}

// "5 s", or "250 ms" for waits under a second.
std::string duration(std::chrono::milliseconds wait) {
  if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
  return std::to_string(wait.count()) + " ms";
}

std::string counted(const std::vector<std::pair<std::string, std::int32_t>>& changes) {
  return std::to_string(changes.size()) + " change(s)";
}

// "coinvalue=5, gun=2" for the first few, and how many more.
std::string listed(const std::vector<std::pair<std::string, std::int32_t>>& changes) {
  constexpr std::size_t kShown = 12;
  std::string text;
  for (std::size_t i = 0; i < changes.size() && i < kShown; ++i)
    text += (i ? ", " : "") + changes[i].first + "=" + std::to_string(changes[i].second);
  if (changes.size() > kShown) text += " and " + std::to_string(changes.size() - kShown) + " more";
  return text;
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return ".";
}

}  // namespace

SaveStore::SaveStore(std::string path, Log* log, std::chrono::milliseconds patience,
                     std::optional<std::chrono::milliseconds> lockPatience)
    : path_(path == ":memory:" ? path : resolved(path)),
      log_(log),
      patience_(patience),
      lockPatience_(lockPatience.value_or(patience)) {
  dirty_.reserve(64);
  open();
}

SaveStore::~SaveStore() { close(); }

std::int32_t SaveStore::getInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second.value;
}

std::optional<std::int32_t> SaveStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second.value;
}

void SaveStore::setInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{value, false}).first;
  } else if (it->second.value == value) {
    return;
  } else {
    it->second.value = value;
  }
  markDirty(*it);
}

void SaveStore::markDirty(Values::value_type& entry) {
  if (entry.second.dirty) return;
  entry.second.dirty = true;
  dirty_.push_back(&entry);
}

bool SaveStore::flush() {
  if (dirty_.empty()) return true;
  if (closed_) return false;
  if (file_) {
    if (commitFailureReported_ && std::chrono::steady_clock::now() < retryAt_) return false;
    bool written = file_->begin();
    for (const auto* entry : dirty_)
      written = written && file_->put(entry->first, entry->second.value);
    written = written && file_->commit();
    if (!written) {
      file_->rollback();
      if (!commitFailureReported_)
        report("cannot write the save file " + path_ + " (" + file_->error() +
               "); keeping the changes and trying again");
      commitFailureReported_ = true;
      retryAt_ = std::chrono::steady_clock::now() + kRetryAfter;
      return false;
    }
    if (commitFailureReported_) report("the save file " + path_ + " is written again");
    commitFailureReported_ = false;
    if (keptPending_) forgetKeptChanges();
  } else if (path_ != ":memory:") {
    for (auto* entry : dirty_) entry->second.unsaved = true;
  }
  for (auto* entry : dirty_) entry->second.dirty = false;
  dirty_.clear();
  ++commits_;
  return true;
}

std::vector<std::pair<std::string, std::int32_t>> SaveStore::all() const {
  std::vector<std::pair<std::string, std::int32_t>> pairs;
  pairs.reserve(values_.size());
  for (const auto& [key, slot] : values_) pairs.emplace_back(key, slot.value);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

std::string SaveStore::defaultPath() {
  // The data home must be absolute to count; a relative one is ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return std::string(data) + "/crosstown/save.db";
  return homeDirectory() + "/.local/share/crosstown/save.db";
}

SaveStore::Outcome SaveStore::close() {
  if (closed_) return outcome_;
  if (file_) {
    file_->setPatience(patience_, [this] {
      report("the save file " + path_ + " is busy; waiting up to " + duration(patience_) +
             " to write the last changes");
    });
    retryAt_ = {};
  }
  flush();  // without a file it marks what stays unsaved, which in memory is nothing
  closed_ = true;
  std::string reason = file_ ? file_->error() : notSaving_;
  file_.reset();
  const Changes changes = pending();
  if (!changes.empty()) {
    std::string error;
    if (mayKeep_) lock_->freeReserve();  // the room the kept changes need on a full disk
    if (mayKeep_ && kept::write(keptPath(), changes, error)) {
      outcome_ = Outcome::kept;
      report(counted(changes) + " could not be written to the save file " + path_ + " (" + reason +
             "): kept them in " + keptPath() + ", which the next start writes in: " + listed(changes));
    } else {
      if (!error.empty()) reason += "; " + error;
      reportUnkept(changes, reason);
    }
  }
  lock_.reset();
  return outcome_;
}

// The list an earlier session kept is still beside the save when a new one could not
// be written over it: its changes that this session did not change again stay kept.
void SaveStore::reportUnkept(const Changes& changes, const std::string& reason) {
  Changes stillKept, lost;
  for (const auto& change : changes)
    (std::find(keptEarlier_.begin(), keptEarlier_.end(), change) != keptEarlier_.end() ? stillKept : lost)
        .push_back(change);
  if (!stillKept.empty())
    report(counted(stillKept) + " could not be written to the save file " + path_ + " (" + reason +
           "): they stay kept in " + keptPath() + ", which the next start writes in: " + listed(stillKept));
  if (!lost.empty())
    report(counted(lost) + " could not be saved to " + path_ + " (" + reason + ") and are lost: " +
           listed(lost));
  outcome_ = lost.empty() ? Outcome::kept : Outcome::lost;
}

SaveStore::Changes SaveStore::pending() const {
  Changes changes;
  for (const auto& [key, slot] : values_)
    if (slot.dirty || slot.unsaved) changes.emplace_back(key, slot.value);
  std::sort(changes.begin(), changes.end());
  return changes;
}

void SaveStore::open() {
  if (path_ == ":memory:") return;
  std::string error;
  if (const std::string odd = notRegular(path_); !odd.empty()) {
    notSaving_ = odd + " is not a regular file";
    report("cannot use the save file " + path_ + " (" + notSaving_ + "); playing on without saving");
    return;
  }
  if (!makeFolder(path_, error)) {
    notSaving_ = error;
    report("cannot write the save file " + path_ + " (" + error + "); playing on without saving");
    return;
  }
  if (!takeLock()) return;
  const SaveFile::Loader load = [this](std::string_view key, std::optional<std::int32_t> value) {
    loadRow(key, value);
  };
  bool waitReported = false;
  const auto onWait = [this, &waitReported] {
    if (!waitReported)
      report("the save file " + path_ + " is busy; waiting up to " + duration(patience_) + " for it");
    waitReported = true;
  };
  SaveFile::Fault fault = openFile(path_, patience_, onWait, load, file_, error);
  if (fault == SaveFile::Fault::unreadable) {
    forgetValues();
    if (!setAside(error)) {
      notSaving_ = "it is unreadable and could not be kept aside";
      return;
    }
    fault = openFile(path_, patience_, onWait, load, file_, error);
  }
  // A save that cannot be written is still played from: its values are read without
  // writing anything beside it. What cannot be read that way reads 0.
  mayKeep_ = fault == SaveFile::Fault::none;
  if (fault == SaveFile::Fault::unwritable) {
    notSaving_ = error;
    mayKeep_ = !present(path_) || loadReadOnly();
  }
  if (fault != SaveFile::Fault::none)
    report("cannot write the save file " + path_ + " (" + error + "); playing on without saving");
  if (badValues_ > 0) reportBadValues();
  if (file_) file_->setPatience(kFrameWait);
  // Kept changes go in over what was read; with nothing read they wait for a start that can.
  if (mayKeep_) mergeKeptChanges();
}

void SaveStore::loadRow(std::string_view key, std::optional<std::int32_t> value) {
  if (value) {
    values_.emplace(std::string(key), Slot{*value, false});
    return;
  }
  if (badValues_++ == 0) firstBadKey_ = key;
  (key.starts_with(Setting::kPrefix) ? badSettings_ : badKeys_) = true;
}

void SaveStore::forgetValues() {
  values_.clear();
  badValues_ = 0;
  badKeys_ = badSettings_ = false;
}

// Says what the bad values read: nothing is stored under them, so a game key reads 0
// and a setting its default.
void SaveStore::reportBadValues() {
  const char* reads = badKeys_ && badSettings_ ? "the game's keys read 0 and the settings their defaults"
                      : badSettings_           ? "they read their settings' defaults"
                                               : "they read 0";
  report("save file " + path_ + " holds " + std::to_string(badValues_) +
         " value(s) that are not integers (the first under \"" + firstBadKey_ + "\"); " + reads);
}

bool SaveStore::loadReadOnly() {
  forgetValues();
  std::string ignored;
  const SaveFile::Loader load = [this](std::string_view key, std::optional<std::int32_t> value) {
    loadRow(key, value);
  };
  if (SaveFile::readOnly(path_, load, ignored) == SaveFile::Fault::none) return true;
  forgetValues();
  return false;
}

// One copy writes a save. A second one plays from what the first has saved so far and
// writes nothing, so it can never lower the first one's progress.
bool SaveStore::takeLock() {
  lock_ = std::make_unique<SaveLock>();
  bool waited = false;
  const SaveLock::State state = lock_->take(path_, lockPatience_, [this, &waited] {
    report("another copy of the game is playing on the save file " + path_ + "; waiting up to " +
           duration(lockPatience_) + " for it to close");
    waited = true;
  });
  if (state == SaveLock::State::held) {
    if (waited) report("the other copy has closed the save file " + path_ + "; this copy saves");
    return true;
  }
  notSaving_ = lock_->error();
  lock_.reset();
  if (present(path_)) loadReadOnly();
  if (state == SaveLock::State::heldByAnother) {
    heldByAnother_ = true;
    notSaving_ = "another copy of the game is playing on it";
    report("another copy of the game is playing on the save file " + path_ +
           "; this copy plays on from its progress without saving");
  } else {
    report("cannot write the save file " + path_ + " (" + notSaving_ + "); playing on without saving");
  }
  return false;
}

std::string SaveStore::keptPath() const { return path_ + "-unsaved"; }

// Changes kept by a session that could not write them are the latest values of their
// keys: they go in over what the file holds, and the list goes once they are written.
void SaveStore::mergeKeptChanges() {
  kept::Changes changes;
  std::string error;
  switch (kept::read(keptPath(), changes, error)) {
    case kept::Read::absent:
      return;
    case kept::Read::bad: {
      const std::string aside = asideName(keptPath());
      std::error_code ec;
      fs::rename(keptPath(), aside, ec);
      report("the changes kept in " + keptPath() + " are unreadable (" + error + ")" +
             (ec ? "" : "; kept the file as " + aside));
      return;
    }
    case kept::Read::read:
      break;
  }
  for (const auto& [key, value] : changes) {
    setInt(key, value);
    markDirty(*values_.find(key));
  }
  keptEarlier_ = std::move(changes);
  keptPending_ = true;
  report("writing in " + counted(keptEarlier_) + " kept in " + keptPath() +
         " by an earlier session");
  flush();
}

void SaveStore::forgetKeptChanges() {
  std::error_code ec;
  fs::remove(keptPath(), ec);
  if (ec) report("cannot remove " + keptPath() + " (" + ec.message() + "), which is written in");
  keptEarlier_.clear();
  keptPending_ = false;
}

// Moves the bad file and its sidecars out of the way, the sidecars first so a stale
// journal is never read into the fresh save. False (and reported) when it cannot.
bool SaveStore::setAside(const std::string& error) {
  const std::string aside = asideName(path_);
  std::error_code ec;
  for (const char* suffix : kSidecars)
    if (!ec && present(path_ + suffix)) fs::rename(path_ + suffix, aside + suffix, ec);
  if (!ec) fs::rename(path_, aside, ec);
  if (ec) {
    report("save file " + path_ + " was unreadable (" + error + ") and could not be kept aside (" +
           ec.message() + "); playing on without saving");
    return false;
  }
  setAside_ = aside;
  report("save file " + path_ + " was unreadable (" + error + "); kept it as " + aside +
         " and started a fresh save");
  return true;
}

bool SaveStore::firstNotice(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.noticed) return false;
  it->second.noticed = true;
  return true;
}

void SaveStore::report(const std::string& line) {
  if (log_)
    log_->line(line);
  else
    std::fprintf(stderr, "crosstown: %s\n", line.c_str());
}

}  // namespace ct
