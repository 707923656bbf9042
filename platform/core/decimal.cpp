#include "platform/core/decimal.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <version>

namespace ct {

// The fewest digits that read back exactly, written plainly ("10", "2.5") or with an
// exponent ("1e+20"), whichever is shorter (plainly on a tie), as the library's
// shortest form is.
std::string shortestDecimalC(double v) {
  char scientific[40], plain[400];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, v);
    if (std::strtod(scientific, nullptr) == v) break;
  }
  for (int decimals = 0; decimals <= 340; ++decimals) {
    std::snprintf(plain, sizeof plain, "%.*f", decimals, v);
    if (std::strtod(plain, nullptr) == v) break;
  }
  return std::strlen(plain) <= std::strlen(scientific) ? plain : scientific;
}

bool parseDecimalC(std::string_view text, double& out) {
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

std::string shortestDecimal(double v) { return shortestDecimalC(v); }
bool parseDecimal(std::string_view text, double& out) { return parseDecimalC(text, out); }

#endif

}  // namespace ct
