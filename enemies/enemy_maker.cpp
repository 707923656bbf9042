#include "enemies/enemy_maker.h"

#include <cassert>

#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct {

namespace {

// Integer drawn uniformly from lo to hi, both included.
int draw(Random& random, int lo, int hi) { return random.range(lo, hi + 1); }

}  // namespace

// The band's interval, in seconds that the timer must exceed; false for a score in no
// band (a negative one), which brings no enemy. Band 2 waits longer than its neighbours.
bool EnemyMaker::spawnInterval(float& seconds) const {
  if (score < 0) return false;
  if (score <= 1500) seconds = 1.5f;
  else if (score <= 3500) seconds = 2.0f;
  else if (score <= 10000) seconds = 1.5f;
  else if (score <= 25000) seconds = 1.5f;
  else seconds = 1.0f;
  return true;
}

// `k` == 1 picks the band's variant: template 2 in the first band, the second spawn
// point in the two highest, and there also the lighter templates 1 to 6.
void EnemyMaker::chooseEnemy(int& index, ObjectRef*& at) {
  Random& random = engine().random();
  at = &EnemyPos;
  if (score <= 1500) {
    i = draw(random, 0, 1);
    index = k == 1 ? 2 : i;
  } else if (score <= 3500) {
    index = draw(random, 0, 3);
  } else if (score <= 10000) {
    index = draw(random, 0, 5);
  } else if (score <= 25000) {
    index = draw(random, 1, 6);
    if (k == 1) at = &EnemyPos2;
  } else {
    index = k == 1 ? draw(random, 1, 6) : draw(random, 2, 8);
    if (k == 1) at = &EnemyPos2;
  }
}

// The timer restarts from 0, not from its excess, and a change of band keeps it.
void EnemyMaker::update() {
  k = draw(engine().random(), 0, 4);
  timer += engine().time().deltaTime();
  score = engine().store().getInt(saved::score);
  float interval = 0;
  if (!spawnInterval(interval) || !(timer > interval)) return;
  int index = 0;
  ObjectRef* at = nullptr;
  chooseEnemy(index, at);
  const Template* recipe = enemy[std::size_t(index)];
  assert(recipe && "the street fills the nine enemy templates");
  Object& made = scene().instantiate(*recipe, (*at)->worldPosition());
  if (placed) placed(made);
  train = made;
  timer = 0;
}

}  // namespace ct
