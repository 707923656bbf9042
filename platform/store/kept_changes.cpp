#include "platform/store/kept_changes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace ct::kept {

namespace {

constexpr std::string_view kHeader = "crosstown kept changes 1\n";
constexpr std::string_view kEnd = "end\n";
// Far beyond what the game's keys take; anything larger is not ours.
constexpr off_t kLargest = 16 << 20;

// Takes a number and the one character behind it off the front of the text: "7 3 abc" with a space
// expected gives 7 and leaves "3 abc". On failure the text is not moved on.
bool number(std::string_view& text, long long& out, char after) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end == text.data() + text.size() || *end != after) return false;
  text.remove_prefix(std::size_t(end - text.data()) + 1);
  return true;
}

bool parse(std::string_view text, Changes& changes) {
  if (text.substr(0, kHeader.size()) != kHeader) return false;
  text.remove_prefix(kHeader.size());
  // The end mark must be all that is left, so a file cut short, or with bytes after the mark, is
  // bad.
  while (text != kEnd) {
    long long value = 0, length = 0;
    if (!number(text, value, ' ') || !number(text, length, ' ')) return false;
    // The length is tested before it is used as an index: with four bytes left, "abc" and a
    // newline, 3 lands on the newline and 4 is refused.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max() || length < 0 ||
        std::size_t(length) >= text.size() || text[std::size_t(length)] != '\n')
      return false;
    changes.emplace_back(std::string(text.substr(0, std::size_t(length))), std::int32_t(value));
    text.remove_prefix(std::size_t(length) + 1);
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace

Read read(const std::string& path, Changes& changes, std::string& error) {
  changes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return Read::absent;
  if (fd < 0) {
    error = errno == ELOOP ? "it is not a regular file" : std::strerror(errno);
    return Read::bad;
  }
  std::string text;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargest;
  if (ok) {
    text.resize(std::size_t(info.st_size));
    for (std::size_t got = 0; ok && got < text.size();) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) got += std::size_t(n);
    }
  }
  ::close(fd);
  if (!ok || !parse(text, changes)) {
    error = "it is not a list of kept changes";
    changes.clear();
    return Read::bad;
  }
  return Read::read;
}

bool write(const std::string& path, const Changes& changes, std::string& error) {
  std::string text(kHeader);
  for (const auto& [key, value] : changes) {
    text += std::to_string(value) + ' ' + std::to_string(key.size()) + ' ';
    text += key;
    text += '\n';
  }
  text += kEnd;
  // A name of this write's own, made new: whatever already lies there (a link above
  // all) is neither followed nor written.
  static std::atomic<unsigned> writes = 0;
  const std::string fresh = path + "." + std::to_string(getpid()) + "-" + std::to_string(++writes) + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + fresh + ": " + std::strerror(errno);
    return false;
  }
  // Synced before the rename, so a power cut leaves the old list or the new one whole.
  bool ok = writeAll(fd, text) && fsync(fd) == 0;
  const int failure = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(fresh.c_str(), path.c_str()) == 0) return true;
  error = "cannot write " + path + ": " + std::strerror(ok ? errno : failure);
  ::unlink(fresh.c_str());
  return false;
}

}  // namespace ct::kept
