#pragma once
// On "/GameManager", after the battle's components: a figure that takes a hit flashes
// red for a moment, the character's head snaps back, and an enemy that falls shows the
// score it paid rising from where it stood. Shown only: it reads health, deaths and the
// camera, and changes nothing the battle reads (pictures' tints, the head, which no
// animation and no bullet uses, and labels of its own).

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class Label;
class Person;

class HitFlash : public Component {
 public:
  static constexpr float kFlashSeconds = 0.14f;
  static constexpr Color kFlash{1, 0.35f, 0.3f, 1};
  static constexpr float kHeadKick = 16;  // degrees back at the hit
  static constexpr float kRiseSeconds = 0.9f, kRise = 160;  // reference pixels
  static constexpr float kLabelWidth = 300;                 // of the score labels

  Person* person = nullptr;
  std::array<ObjectRef, 2> heads;  // of the man and the woman, by gender
  ObjectRef scores;                // UI object that fills the screen: the kills' scores go in it
  std::vector<Ref<Label>> scoreLabels;  // reused in turn

 protected:
  void start() override;
  void update() override;

 private:
  struct Flash {
    ObjectRef root;
    float left;
  };
  struct Rising {
    float left = 0;
    Vec2 from;  // reference pixels from the bottom left
  };
  void flash(Object& root);
  void riseFrom(const Object& enemy, int score);
  void character();
  void enemies();

  std::vector<Flash> flashes_;
  std::map<std::uint64_t, float> enemyHealth_;  // by creation index, the enemies standing
  std::vector<Rising> rising_;
  std::size_t nextLabel_ = 0;
  float health_ = 0;
  float headLeft_ = 0;
  int headOf_ = 0;
};

}  // namespace ct
