#include "platform/harness/kept_replays.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ct {
namespace {

std::string lastName(int age) { return "last-" + std::to_string(age) + ".run"; }

}  // namespace

std::string KeptReplays::path(const std::string& savePath, int age) {
  return (std::filesystem::path(savePath).parent_path() / "replays" / lastName(age)).string();
}

KeptReplays::~KeptReplays() {
  drop();
  closeFolder();
}

std::FILE* KeptReplays::begin(const std::string& savePath, std::string& error) {
  folderPath_ = std::filesystem::path(path(savePath, 1)).parent_path().string();
  if (::mkdir(folderPath_.c_str(), 0755) != 0 && errno != EEXIST) {
    error = folderPath_ + ": " + std::strerror(errno);
    return nullptr;
  }
  folder_ = ::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_ < 0) {
    struct stat st {};
    const bool link = errno == ELOOP || (::lstat(folderPath_.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    error = link ? folderPath_ + " is a link, not a folder of the game's: no replay is kept through it"
                 : folderPath_ + ": " + std::strerror(errno);
    return nullptr;
  }
  const std::string name = ".new-" + std::to_string(::getpid()) + ".run";
  const int fd = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = folderPath_ + "/" + name + ": " + std::strerror(errno);
    closeFolder();
    return nullptr;
  }
  newName_ = name;
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) {
    error = newPath() + ": " + std::strerror(errno);
    ::close(fd);
    drop();
    closeFolder();
  }
  return file;
}

// Renamed within the folder: a link at any of the names is moved or replaced, never
// written through.
bool KeptReplays::keep(std::string& error) {
  if (!begun()) return false;
  for (int age = kKept - 1; age >= 1; --age)
    ::renameat(folder_, lastName(age).c_str(), folder_, lastName(age + 1).c_str());
  if (::renameat(folder_, newName_.c_str(), folder_, lastName(1).c_str()) != 0) {
    error = folderPath_ + "/" + lastName(1) + ": " + std::strerror(errno);
    drop();
    return false;
  }
  newName_.clear();
  return true;
}

void KeptReplays::drop() {
  if (!begun()) return;
  ::unlinkat(folder_, newName_.c_str(), 0);
  newName_.clear();
}

void KeptReplays::closeFolder() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

}  // namespace ct
