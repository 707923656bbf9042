#include "platform/core/decimal.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <version>

namespace ct {

#if defined(__cpp_lib_to_chars)

std::string shortestDecimal(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

bool parseDecimal(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

#else

// The fewest significant digits that read back exactly, as the library's shortest form.
std::string shortestDecimal(double v) {
  char buf[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

bool parseDecimal(std::string_view text, double& out) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text)
    if (!(c >= '0' && c <= '9') && c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+') return false;
  if (text.front() == '+') return false;
  char buf[65];
  text.copy(buf, text.size());
  buf[text.size()] = '\0';
  char* end = nullptr;
  out = std::strtod(buf, &end);
  return end == buf + text.size();
}

#endif

}  // namespace ct
