#include "platform/core/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace ct {
namespace {

// The web build writes and reads numbers through the C library: it must give what the
// desktop's library gives, or a report or a script line reads differently there.
TEST(Decimal, CLibraryWritesTheLibrarysShortestForm) {
  for (double v : {0.0, -0.0, 1.0, 10.0, 2.5, -3.0, 0.1, 1.0 / 60, 0.0001, 0.001, 1e20, 1e21, 1e-7, 123456789.0,
                   1e15, 1e16, 1e17, 4.35, 5e-324, 1.7976931348623157e308, 300.0, 1234.5678})
    EXPECT_EQ(shortestDecimalC(v), shortestDecimal(v)) << v;
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (v != v || v - v != 0) continue;  // no NaN or infinity in a report
    EXPECT_EQ(shortestDecimalC(v), shortestDecimal(v)) << v;
    const float f = float(std::uniform_real_distribution<double>(-1000, 1000)(random));
    EXPECT_EQ(shortestDecimalC(f), shortestDecimal(f)) << f;
  }
}

TEST(Decimal, CLibraryReadsWhatTheLibraryReads) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c : {Case{"2.5", true}, {"-7", true}, {"1e3", true}, {"0.0166", true}, {".5", true},
                        {"+1", false}, {" 1", false}, {"1 ", false}, {"0x10", false}, {"1e", false}, {"", false},
                        {"abc", false}, {"1.2.3", false}, {"--1", false}}) {
    double a = -1, b = -1;
    EXPECT_EQ(parseDecimalC(c.text, a), c.ok) << c.text;
    EXPECT_EQ(parseDecimal(c.text, b), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a, b) << c.text;
    }
  }
}

}  // namespace
}  // namespace ct
