#include "player/screen_shake.h"

#include <algorithm>
#include <cassert>

#include "flow/saved_keys.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/store/save_store.h"
#include "player/person.h"

namespace ct {

void ScreenShake::start() {
  camera_ = object().get<Camera>();
  assert(camera_ && person && "the shake moves the street's camera at the character's blows");
  health_ = person->PlayerHP;
  score_ = engine().store().getInt(saved::score);
}

void ScreenShake::kick(float share) {
  if (wanted && !wanted()) return;
  if (share < share_ && left_ > 0) return;  // a stronger shake is running
  share_ = share;
  left_ = kSeconds;
}

// Counted in frame time, so a shake that a pause catches dies away behind the panel.
void ScreenShake::update() {
  const long long score = engine().store().getInt(saved::score);
  const float health = person->PlayerHP;
  if (person->enabled()) {
    if (health_ - health >= kHeavyBlow) kick(kBlowShare);
    else if (score > score_) kick(kKillShare);
  }
  health_ = health;
  score_ = score;

  left_ = std::max(0.f, left_ - engine().time().frameTime());
  const float reach = share_ * camera_->height * (left_ / kSeconds);
  camera_->shake = left_ > 0 ? Vec2{random_.range(-reach, reach), random_.range(-reach, reach)} : Vec2{};
}

}  // namespace ct
