#pragma once
// The game's log: one line at a time, to standard error, and kept for tests.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

class Log {
 public:
  void line(std::string_view text);
  // Lines written so far (copies, safe from any thread).
  std::vector<std::string> lines() const;
  void setEcho(bool echo) { echo_ = echo; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  bool echo_ = true;
};

}  // namespace ct
