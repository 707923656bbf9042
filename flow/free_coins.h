#pragma once
// The free coins a rewarded video pays for a battle: 300 up to a score of 1000, else
// 30 % of the score, truncated (1003 gives 300, 1010 gives 303).

#include <cstdint>

namespace ct {

constexpr int freeCoinAmount(int score) {
  if (score <= 1000) return 300;
  return static_cast<int>(std::int64_t(score) * 30 / 100);
}

}  // namespace ct
