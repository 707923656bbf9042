#pragma once
// What must hold after every frame, whatever a player does: the wallet never goes
// below zero and falls only by the prices of what was bought in that frame, so every
// owned item was paid for exactly once; the magazine stays between empty and full; no
// second painkiller starts while one runs; time runs or stands still, nothing between.
// It reads the saved keys and the street's components; it changes nothing.

#include <array>
#include <cstdint>
#include <string>

namespace ct {

class Engine;

class Invariants {
 public:
  explicit Invariants(Engine& engine);

  // Checks the frame just run; false with `why` set at the first broken rule.
  bool check(std::string& why);

 private:
  static constexpr std::size_t kItems = 24;  // every item the shop sells

  bool wallet(std::string& why);
  bool battle(std::string& why);

  Engine& engine_;
  bool seen_ = false;          // a frame has been checked: the values below are last frame's
  bool walletBeganNegative_ = false;  // saved so: then only a fall is looked for
  std::int32_t coins_ = 0;
  std::array<bool, kItems> owned_{};
  bool painkillerRunning_ = false;
  float painkillerTimer_ = 0;
};

}  // namespace ct
