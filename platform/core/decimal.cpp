/*
 * Converts floating-point numbers to text and back along two paths. The C path tries rising
 * precision until the text reads back as the same value, and the library path uses to_chars and
 * from_chars. The feature macro decides which one the unsuffixed functions call, while the C
 * variants are built either way.
 */
#include "platform/core/decimal.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

namespace ct {

namespace {

// The unnamed second parameter only selects the overload, so a float is parsed by strtof without a
// double rounding in between.
double readBack(const char* text, double) { return std::strtod(text, nullptr); }
float readBack(const char* text, float) { return std::strtof(text, nullptr); }

// The fewest digits that read back exactly, written plainly ("10", "2.5") or with an
// exponent ("1e+20"), whichever is shorter (plainly on a tie), as the library's
// shortest form is.
template <class Real>
std::string shortestThroughC(Real v) {
  char scientific[40], plain[400];
  for (int digits = 1; digits <= 17; ++digits) {
    // The precision counts digits after the point, hence digits - 1: 2.5 fails as "2e+00" and
    // stops at "2.5e+00", then loses to the shorter plain "2.5".
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(v));
    if (readBack(scientific, v) == v) break;
  }
  for (int decimals = 0; decimals <= 340; ++decimals) {
    std::snprintf(plain, sizeof plain, "%.*f", decimals, double(v));
    if (readBack(plain, v) == v) break;
  }
  return std::strlen(plain) <= std::strlen(scientific) ? plain : scientific;
}

template <class Real>
bool parseThroughC(std::string_view text, Real& out) {
  // At most 64 characters, so the copy and its terminator fit buf; strtod needs the terminator,
  // which a string_view lacks.
  if (text.empty() || text.size() > 64) return false;
  // Keeps out what strtod would accept by itself: leading spaces, hexadecimal, "inf" and "nan".
  for (char c : text)
    if (!(c >= '0' && c <= '9') && c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+') return false;
  if (text.front() == '+') return false;
  char buf[65];
  text.copy(buf, text.size());
  buf[text.size()] = '\0';
  char* end = nullptr;
  if constexpr (std::is_same_v<Real, float>)
    out = std::strtof(buf, &end);
  else
    out = std::strtod(buf, &end);
  // A partial read fails: "1-2" stops at the minus, though out already holds 1.
  return end == buf + text.size();
}

}  // namespace

std::string shortestDecimalC(double v) { return shortestThroughC(v); }
std::string shortestDecimalC(float v) { return shortestThroughC(v); }
bool parseDecimalC(std::string_view text, double& out) { return parseThroughC(text, out); }
bool parseDecimalC(std::string_view text, float& out) { return parseThroughC(text, out); }

#if defined(__cpp_lib_to_chars)

namespace {

template <class Real>
std::string shortestThroughLibrary(Real v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

template <class Real>
bool parseThroughLibrary(std::string_view text, Real& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Leftover characters also mean failure here.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string shortestDecimal(double v) { return shortestThroughLibrary(v); }
std::string shortestDecimal(float v) { return shortestThroughLibrary(v); }
bool parseDecimal(std::string_view text, double& out) { return parseThroughLibrary(text, out); }
bool parseDecimal(std::string_view text, float& out) { return parseThroughLibrary(text, out); }

#else

std::string shortestDecimal(double v) { return shortestDecimalC(v); }
std::string shortestDecimal(float v) { return shortestDecimalC(v); }
bool parseDecimal(std::string_view text, double& out) { return parseDecimalC(text, out); }
bool parseDecimal(std::string_view text, float& out) { return parseDecimalC(text, out); }

#endif

}  // namespace ct
