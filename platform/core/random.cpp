#include "platform/core/random.h"

namespace ct {

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  std::uint64_t span = std::uint64_t(std::int64_t(hiExclusive) - lo);
  // Rejection sampling keeps every value equally likely and the sequence the same
  // on every standard library.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t v;
  do v = gen_(); while (v >= limit);
  return int(std::int64_t(lo) + std::int64_t(v % span));
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  // 24 random bits over [0, 1], both ends reachable.
  double u = double(gen_() >> 40) / double((1u << 24) - 1);
  return float(lo + (hi - lo) * u);
}

}  // namespace ct
