#pragma once
// Decimal numbers to and from text, for reports and run scripts: the library's own
// conversions where it has them for floating point, the C library's where it does not
// (the web build's), with the same results for the numbers a script or a report holds.

#include <string>
#include <string_view>

namespace ct {

// The shortest text that reads back as exactly `v` ("10", "2.5", "0.016666666666666666").
std::string shortestDecimal(double v);
// The whole of `text` as a decimal number (no sign "+", no spaces, no hexadecimal);
// false when it is not one.
bool parseDecimal(std::string_view text, double& out);

// The same for single precision: the shortest text that reads back as exactly `v` as
// a float, and reading a float straight (not through a double), so a recorded value
// reads back bit for bit.
std::string shortestDecimal(float v);
bool parseDecimal(std::string_view text, float& out);

// The same through the C library alone (what the web build uses).
std::string shortestDecimalC(double v);
bool parseDecimalC(std::string_view text, double& out);
std::string shortestDecimalC(float v);
bool parseDecimalC(std::string_view text, float& out);

}  // namespace ct
