#pragma once
// What must hold after every frame, whatever a player does: the wallet never goes
// below zero and falls only by the prices of what was bought in that frame, so every
// owned item was paid for exactly once; the magazine stays between empty and full; no
// second painkiller starts while one runs; time runs or stands still, nothing between;
// a rewarded video pays at most once, and the free coins are claimed at most once a
// battle. It reads the saved keys, the street's components and the video's notices; it
// changes nothing.

#include <array>
#include <cstdint>
#include <string>

#include "platform/ads/ads.h"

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
  bool videos(std::string& why);

  Engine& engine_;
  bool seen_ = false;          // a frame has been checked: the values below are last frame's
  bool walletBeganNegative_ = false;  // saved so: then only a fall is looked for
  std::int32_t coins_ = 0;
  std::array<bool, kItems> owned_{};
  bool painkillerRunning_ = false;
  float painkillerTimer_ = 0;
  AdSubscription rewards_;      // counts the video's reward notices
  int rewarded_ = 0;            // reward notices heard
  int shown_ = 0;               // videos that began to play
  bool playing_ = false;        // a video's picture was up last frame
  const void* street_ = nullptr;  // the street scene of the battle being watched
  int claims_ = 0;              // free coins claimed in it
  std::int32_t claimed_ = 0;    // the `rew` key last frame
};

}  // namespace ct
