#include "player/spent_cases.h"

#include <algorithm>

#include "flow/saved_keys.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "player/guns.h"

namespace ct {

// A discharge takes one bullet from the magazine while the spare bullets stay as
// they were (a reload takes from them, a kill adds to them).
void SpentCases::update() {
  const float dt = engine().time().deltaTime();
  const int magazine = guns->b, spare = guns->bs;
  if (magazine_ >= 0 && magazine < magazine_ && spare == spare_ &&
      std::find(keepCases.begin(), keepCases.end(), guns->g) == keepCases.end())
    for (int i = magazine; i < magazine_; ++i) eject();
  magazine_ = magazine;
  spare_ = spare;

  for (Case& c : cases_) {
    Object* o = c.object.get();
    if (!o) continue;
    if (c.lying > 0) {
      c.lying += dt;
      if (c.lying > kLieSeconds) scene().destroy(*o);
      continue;
    }
    c.velocity.y -= kGravity * dt;
    o->transform.position.x += c.velocity.x * dt;
    o->transform.position.y += c.velocity.y * dt;
    o->transform.euler.z += c.spin * dt;
    if (o->transform.position.y > groundY) continue;
    o->transform.position.y = groundY;
    if (c.bounced) {
      c.lying = dt;
    } else {
      c.bounced = true;
      c.velocity = {c.velocity.x * 0.4f, -c.velocity.y * 0.3f};
      c.spin *= 0.5f;
    }
  }
  std::erase_if(cases_, [](const Case& c) { return !c.object.get() || c.object->markedForDestruction(); });
}

void SpentCases::eject() {
  const Object* muzzle = guns->shownMuzzle();
  if (!shell || !muzzle) return;
  if (cases_.size() >= kMost) {
    if (Object* oldest = cases_.front().object.get()) scene().destroy(*oldest);
    cases_.erase(cases_.begin());
  }
  // Thrown backwards from the gun: away from the side the character faces.
  const float back = engine().store().getInt(saved::isLeft) == 1 ? 1.f : -1.f;
  Object& o = scene().instantiate(*shell, muzzle->worldPosition());
  cases_.push_back({o,
                    {back * random_.range(6.f, 12.f), random_.range(14.f, 22.f)},
                    random_.range(500.f, 900.f) * back});
}

}  // namespace ct
