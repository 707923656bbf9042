#include "enemies/stand_apart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/enemy.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

namespace {

float clearance(float d, const std::set<float>& others) {
  float least = 1e9f;
  for (float o : others) least = std::min(least, std::fabs(d - o));
  return least;
}

}  // namespace

float StandApart::spaced(const Enemy& e, const std::set<float>& others) {
  const float least = e.distance0;
  const float most = std::max(least, std::min(kFarthest, e.distance1 + (e.distance1 - e.distance0)));
  if (clearance(e.distance, others) >= kGap) return e.distance;
  float best = e.distance, bestClearance = clearance(e.distance, others);
  // Outwards from the drawn distance, nearer first: the first clear one wins.
  for (float step = kStep; step <= most - least; step += kStep) {
    for (float d : {e.distance - step, e.distance + step}) {
      if (d < least || d > most) continue;
      const float c = clearance(d, others);
      if (c >= kGap) return d;
      if (c > bestClearance) {
        best = d;
        bestClearance = c;
      }
    }
  }
  return best;
}

// A new enemy has drawn its distance in its start step, which ran before this frame's
// steps; its first walk comes after this one.
void StandApart::update() {
  const Object* character = nullptr;
  for (const char* path : {"/Men", "/Women"})
    if (const Object* c = scene().find(path); c && c->activeInHierarchy()) character = c;
  if (!character) return;
  const float middle = character->worldPosition().x;
  auto fromRight = [middle](const Enemy* e) { return e->object().worldPosition().x > middle; };
  std::vector<Enemy*> fresh;
  std::set<float> right, left;
  std::set<std::uint64_t> live;
  for (Object* o : scene().roots()) {
    if (!o->hasTag("Enemy") || o->markedForDestruction()) continue;
    Enemy* e = o->get<Enemy>();
    if (!e || e->dead || !e->started()) continue;
    live.insert(o->creationIndex());
    if (!placed_.count(o->creationIndex())) {
      fresh.push_back(e);
      continue;
    }
    (fromRight(e) ? right : left).insert(e->distance);
  }
  for (Enemy* e : fresh) {
    std::set<float>& side = fromRight(e) ? right : left;
    e->distance = spaced(*e, side);
    side.insert(e->distance);
    placed_.insert(e->object().creationIndex());
  }
  std::erase_if(placed_, [&](std::uint64_t i) { return !live.count(i); });
}

}  // namespace ct
