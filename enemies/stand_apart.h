#pragma once
// On "/GameManager": attackers stand apart where the street allows, so that they can be
// counted. Each new enemy keeps the stop distance it drew unless another enemy on its
// side of the character already stops within a body's width of it; then it takes the
// nearest distance clear of them all, from the least its kind stops at (its weapon
// must reach past the character) to a little beyond the most, never beyond what the
// view shows (street::kViewReach). Without a clear one it takes the clearest.

#include <cstdint>
#include <set>

#include "platform/core/component.h"

namespace ct {

class Enemy;

class StandApart : public Component {
 public:
  static constexpr float kGap = 3.6f;      // about a body's width
  static constexpr float kFarthest = 22;   // the farthest any attacker stands
  static constexpr float kStep = 0.25f;    // the distances tried

  // The distance that `e` stops at, kept clear of `others` (the stop distances of the
  // enemies on its side).
  static float spaced(const Enemy& e, const std::set<float>& others);

 protected:
  void update() override;

 private:
  std::set<std::uint64_t> placed_;
};

}  // namespace ct
