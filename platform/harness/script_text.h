#pragma once
// What a run script must be before its lines are read: text. A script is text when it
// holds no NUL byte and is well-formed UTF-8 (no stray continuation bytes, no truncated,
// overlong or surrogate sequences, nothing above U+10FFFF). A UTF-8 byte-order mark at
// its very start, as some editors write, is not part of the first line.

#include <optional>
#include <string>
#include <string_view>

namespace ct::script {

// Reads the whole file at `path` into `text`. False, with why in `error` ("Is a
// directory", "No such file or directory"), when it cannot be read to its end.
bool readFile(const std::string& path, std::string& text, std::string& error);

// The text without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

// Where text stops being text: the 1-based line and what was found there.
struct NotText {
  int line = 0;
  std::string_view found;  // "a NUL byte", "bytes that are not UTF-8"
};

// Nothing when `text` is text.
std::optional<NotText> findNotText(std::string_view text);

}  // namespace ct::script
