#pragma once
// On "/GameManager", after Guns: every discharge throws a spent case out of the gun,
// up and back over the shoulder, to fall, bounce once on the pavement and lie there a
// moment. Shown only: the cases have no body, and their flight draws from a random
// stream of its own.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace ct {

struct Template;
class Guns;

class SpentCases : public Component {
 public:
  static constexpr float kGravity = 90;       // units a second a second: a quick fall
  static constexpr float kLieSeconds = 1.2f;  // on the pavement before it goes
  static constexpr std::size_t kMost = 24;    // the heavy gun's spray keeps no more

  Guns* guns = nullptr;
  const Template* shell = nullptr;
  float groundY = 10;
  // Guns that keep their cases (the revolver), by gun index.
  std::vector<int> keepCases;

 protected:
  void update() override;

 private:
  struct Case {
    ObjectRef object;
    Vec2 velocity;
    float spin = 0, lying = 0;
    bool bounced = false;
  };
  void eject();

  std::vector<Case> cases_;
  Random random_{0xca5e};
  int magazine_ = -1, spare_ = -1;
};

}  // namespace ct
