#pragma once
// On the street's camera: the street shakes a little when an enemy falls and more when
// a heavy blow lands on the character, if the player wants it. Only the drawing moves
// (Camera::shake); the camera, the spawn points and everything the battle reads stay
// where they are, and the shake draws from a random stream of its own.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/random.h"

namespace ct {

class Camera;
class Person;

class ScreenShake : public Component {
 public:
  // A blow that takes at least this much health is heavy: a striker's, a rifle round,
  // the biggest man's shot.
  static constexpr float kHeavyBlow = 20;
  // How far the street moves, as a share of the view's height, and for how long.
  static constexpr float kKillShare = 0.004f, kBlowShare = 0.009f;
  static constexpr float kSeconds = 0.22f;

  Person* person = nullptr;
  // Whether the player wants the street to shake, asked when it would.
  std::function<bool()> wanted;

 protected:
  void start() override;
  void update() override;

 private:
  void kick(float share);

  Camera* camera_ = nullptr;
  Random random_{0x5ea7};
  float health_ = 0;
  long long score_ = 0;
  float share_ = 0, left_ = 0;
};

}  // namespace ct
