/*
 * Joins prefix, number and suffix in a fixed buffer, cutting overlong text instead of overflowing.
 */
#include "flow/label_text.h"

#include <algorithm>
#include <charconv>

#include "platform/ui/ui.h"

namespace ct {

void setCounterText(Label& label, std::string_view prefix, long long value,
                    std::string_view suffix) {
  char buf[96];
  char* const end = buf + sizeof buf;
  // Caps the prefix at 72 bytes: the 24 left hold any 64-bit value, at most 20 characters.
  char* at = std::copy_n(prefix.data(), std::min(prefix.size(), sizeof buf - 24), buf);
  at = std::to_chars(at, end, value).ptr;
  const auto room = static_cast<std::size_t>(end - at);
  at = std::copy_n(suffix.data(), std::min(suffix.size(), room), at);
  label.setText(std::string_view(buf, static_cast<std::size_t>(at - buf)));
}

}  // namespace ct
