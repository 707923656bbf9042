#include "platform/store/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace ct {

namespace {

// Room for the kept changes of every key the game has, many times over.
constexpr off_t kReserve = 32 * 1024;

}  // namespace

SaveLock::State SaveLock::take(const std::string& savePath, std::chrono::milliseconds patience,
                               const std::function<void()>& onWait) {
  release();
  const std::string path = savePath + "-lock";
  // Never through a link: the reserve and its release would grow and then empty the
  // file at the far end. A lock file that cannot be written (a read-only folder) still
  // locks; when there is none either, the first refusal says why (a read-only disk).
  constexpr int kFlags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  int failure = errno;
  if (fd_ < 0 && (failure == EACCES || failure == EROFS)) {
    fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd_ < 0 && errno != ENOENT) failure = errno;
  }
  if (fd_ < 0) {
    error_ = failure == ELOOP ? path + " is not a regular file"
                              : "cannot open " + path + ": " + std::strerror(failure);
    return State::unavailable;
  }
  // A second name for the file (a hard link) would be grown and emptied as well.
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1) {
    error_ = path + (info.st_nlink > 1 ? " has another name on the disk" : " is not a regular file");
    release();
    return State::unavailable;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  bool waited = false;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      error_ = "cannot lock " + path + ": " + std::strerror(errno);
      release();
      return State::unavailable;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      release();
      return State::heldByAnother;
    }
    if (!waited && onWait) onWait();
    waited = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Without room the reserve is simply not made; the disk is full at start anyway.
  (void)posix_fallocate(fd_, 0, kReserve);
  return State::held;
}

void SaveLock::freeReserve() {
  if (fd_ >= 0) (void)ftruncate(fd_, 0);
}

void SaveLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing frees the lock
  fd_ = -1;
}

}  // namespace ct
