#pragma once
// The run's random numbers: one seed for a whole run, so a seeded run replays exactly.

#include <cstdint>
#include <random>

namespace ct {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform integer in [lo, hiExclusive); lo when the range is empty.
  int range(int lo, int hiExclusive);
  // Uniform real in [lo, hi], both ends included.
  float range(float lo, float hi);

 private:
  std::mt19937_64 gen_;
};

}  // namespace ct
