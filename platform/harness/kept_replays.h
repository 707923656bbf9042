#pragma once
// The replays a save keeps beside it: replays/last-1.run in the save's folder (the
// newest), then last-2.run to last-5.run. A session's replay is written to a file of its
// own in that folder, made new (a name with the game's process id, never a file that
// was there), and takes last-1's place only once it is whole: the older ones move one
// place down and the oldest goes. One cut short (a full disk) is removed, and the kept
// ones stay as they were. The folder is opened once and every file in it is made and
// renamed through it, so no link there makes the game write elsewhere; a folder that is
// itself a link keeps no replay.

#include <cstdio>
#include <string>

namespace ct {

class KeptReplays {
 public:
  static constexpr int kKept = 5;
  // replays/last-AGE.run beside the save at `savePath`; age 1 is the newest.
  static std::string path(const std::string& savePath, int age);

  KeptReplays() = default;
  ~KeptReplays();  // a new replay neither kept nor dropped is dropped
  KeptReplays(const KeptReplays&) = delete;
  KeptReplays& operator=(const KeptReplays&) = delete;

  // Opens the folder (made when missing) and makes the new replay's file in it, open for
  // writing (the caller closes it). Null, with why in `error`, when it cannot.
  std::FILE* begin(const std::string& savePath, std::string& error);
  bool begun() const { return !newName_.empty(); }
  // Where the new replay is written while the session plays.
  std::string newPath() const { return folderPath_ + "/" + newName_; }
  // The new replay, closed whole, becomes last-1. False with why when it cannot be moved
  // in (it is removed then).
  bool keep(std::string& error);
  // The new replay is not whole: it is removed.
  void drop();

 private:
  void closeFolder();

  int folder_ = -1;
  std::string folderPath_, newName_;
};

}  // namespace ct
