#pragma once
// The monkey: seeded random hands on the screen. Each frame it may tap a visible
// control or any point, put a finger down on a hold control or anywhere and lift it a
// while later, swipe, press and let go of a key or a gamepad button (the game's bound
// ones and others, through the game's bindings), or move the gamepad's stick and
// trigger. Sometimes a finger, a key or a button goes down and up in one frame, as an
// impatient player's do. It goes wherever its taps lead (every scene, the menus, the
// shop's buttons, the video's close button), so together with the invariants it tries
// what no script thought of. It never quits: asked on the start menu, it plays on.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/harness/fingers.h"
#include "platform/core/math.h"
#include "platform/ui/input.h"

namespace ct {

class Engine;

class Monkey {
 public:
  Monkey(Engine& engine, std::uint64_t seed);

  // Acts at the start of every frame (the engine's before-frame hook).
  void beforeFrame();

 private:
  struct Finger {
    int id;
    Vec2 at;
    long long liftAt;
  };
  struct Key {
    std::string name;  // empty: the gamepad input
    PadInput pad;
    long long liftAt;
  };

  Vec2 anywhere();
  bool someControl(Vec2& at, bool holdOnly);
  void putFingerDown(Vec2 at);
  void pressSomeKey();
  void moveSomeAxis();
  void send(const Key& k, bool down);
  int frames(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draws_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(draws_) < p; }

  Engine& engine_;
  Fingers fingers_;
  std::mt19937_64 draws_;
  long long frame_ = 0;
  std::vector<Finger> down_;
  std::vector<Key> keys_;
  std::vector<std::string> keyNames_;  // the game's bound keys, and some it leaves alone
  std::vector<Vec2> spots_;  // this frame's reachable controls
  int nextFinger_ = 2000;
};

}  // namespace ct
