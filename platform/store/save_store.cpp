#include "platform/store/save_store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/save_file.h"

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

// Opens the file at `path`, creating its folder when missing; `file` is set only on success.
SaveFile::Fault openFile(const std::string& path, const SaveFile::Loader& load,
                         std::unique_ptr<SaveFile>& file, std::string& error) {
  std::error_code ec;
  if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      error = ec.message();
      return SaveFile::Fault::unwritable;
    }
  }
  auto opened = std::make_unique<SaveFile>();
  const SaveFile::Fault fault = opened->open(path, load);
  if (fault == SaveFile::Fault::none)
    file = std::move(opened);
  else
    error = opened->error();
  return fault;
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return ".";
}

}  // namespace

SaveStore::SaveStore(std::string path, Log* log) : path_(std::move(path)), log_(log) {
  dirty_.reserve(64);
  open();
}

SaveStore::~SaveStore() { flush(); }

std::int32_t SaveStore::getInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second.value;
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
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
}

bool SaveStore::flush() {
  if (dirty_.empty()) return true;
  if (file_) {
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
      return false;
    }
    if (commitFailureReported_) report("the save file " + path_ + " is written again");
    commitFailureReported_ = false;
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

void SaveStore::open() {
  if (path_ == ":memory:") return;
  const SaveFile::Loader load = [this](std::string_view key, std::optional<std::int32_t> value) {
    if (value) {
      values_.emplace(std::string(key), Slot{*value, false});
    } else if (badValues_++ == 0) {
      firstBadKey_ = key;
    }
  };
  std::string error;
  SaveFile::Fault fault = openFile(path_, load, file_, error);
  if (fault == SaveFile::Fault::unreadable) {
    values_.clear();
    badValues_ = 0;
    if (!setAside(error)) return;
    fault = openFile(path_, load, file_, error);
  }
  // A save that cannot be written is still played from: its values are read without
  // writing anything beside it. What cannot be read that way reads 0.
  if (fault == SaveFile::Fault::unwritable && present(path_)) {
    values_.clear();
    badValues_ = 0;
    std::string ignored;
    if (SaveFile::readOnly(path_, load, ignored) != SaveFile::Fault::none) {
      values_.clear();
      badValues_ = 0;
    }
  }
  if (fault != SaveFile::Fault::none)
    report("cannot write the save file " + path_ + " (" + error + "); playing on without saving");
  if (badValues_ > 0)
    report("save file " + path_ + " holds " + std::to_string(badValues_) +
           " value(s) that are not integers (the first under \"" + firstBadKey_ +
           "\"); they read 0");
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

void SaveStore::report(const std::string& line) {
  if (log_)
    log_->line(line);
  else
    std::fprintf(stderr, "crosstown: %s\n", line.c_str());
}

}  // namespace ct
