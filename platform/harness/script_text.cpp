#include "platform/harness/script_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/utf8.h"

namespace ct::script {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Plain reads, so a read that fails (a folder opens, but cannot be read) is told apart
// from a file that has simply ended.
bool readFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text.append(chunk, got);
  if (std::ferror(file.get())) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::optional<NotText> findNotText(std::string_view text) {
  int line = 1;
  while (!text.empty()) {
    if (text[0] == '\0') return NotText{line, "a NUL byte"};
    const std::size_t length = utf8::sequenceLength(text);
    if (length == 0) return NotText{line, "bytes that are not UTF-8"};
    if (text[0] == '\n') ++line;
    text.remove_prefix(length);
  }
  return std::nullopt;
}

}  // namespace ct::script
