#pragma once
// The spawner, on "/GameManager": sends one enemy from the nine templates whenever its
// timer passes the interval of the score's band. The higher the score, the more kinds
// of enemy come, the faster they come, and from score 10001 on one in five comes from
// the second spawn point. It also holds the count of full-volume slots that the
// enemies share, which only the enemies touch.

#include <array>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

struct Template;

class EnemyMaker : public Component {
 public:
  static constexpr int kTemplateCount = 9;

  int enemycounterscene = 0;
  std::array<const Template*, kTemplateCount> enemy{};
  ObjectRef EnemyPos;
  ObjectRef EnemyPos2;
  float timer = 0;
  int score = 0;
  int i = 0;
  int k = 0;
  // Moves a new enemy from its spawn point to where it comes in (the scene's view
  // knows where its edges are); none leaves it at the point.
  std::function<void(Object&)> placed;

 protected:
  void update() override;

 private:
  ObjectRef train;

  bool spawnInterval(float& seconds) const;
  void chooseEnemy(int& index, ObjectRef*& at);
};

}  // namespace ct
