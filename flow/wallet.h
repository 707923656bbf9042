#pragma once
// Coins paid into the wallet (the `coinvalue` key): the coins of a battle and the free
// coins of a video. A wallet that would pass the most a saved value holds stays full
// instead of turning negative.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "flow/saved_keys.h"
#include "platform/store/save_store.h"

namespace ct {

inline void payIntoWallet(SaveStore& store, std::int32_t coins) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
  const std::int64_t sum = std::int64_t(store.getInt(saved::coinvalue)) + coins;
  store.setInt(saved::coinvalue, static_cast<std::int32_t>(std::clamp(sum, kLeast, kMost)));
}

}  // namespace ct
