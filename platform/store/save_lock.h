#pragma once
// One writer per save (private to save_store.cpp): a lock on a small file beside the
// save ("<save>-lock"), held from the start of a session to its end. The system frees it
// however the game ends, killed or not, so it never goes stale; it is apart from
// SQLite's own locks, so the save can still be read while a copy plays on it.
//
// The lock file also holds a reserve of disk room, made while there is room, that the
// store gives back at exit when the last changes must be kept and the disk is full.

#include <chrono>
#include <functional>
#include <string>

namespace ct {

class SaveLock {
 public:
  enum class State {
    held,
    heldByAnother,  // another copy of the game plays on this save
    unavailable,    // no lock file can be had here: see error()
  };

  SaveLock() = default;
  ~SaveLock() { release(); }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Tries until `patience` has passed (a copy that is closing frees it in a moment);
  // `onWait` is called once when it has to wait.
  State take(const std::string& savePath, std::chrono::milliseconds patience,
             const std::function<void()>& onWait);
  const std::string& error() const { return error_; }
  // Gives the reserve of room back to the disk.
  void freeReserve();
  void release();

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace ct
