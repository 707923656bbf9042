#include "flow/device_watch.h"

#include <cassert>

#include "flow/saved_keys.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "player/person.h"

namespace ct {

namespace {

// A hit is felt, a kill only noticed.
constexpr float kHitStrength = 0.7f, kHitSeconds = 0.18f;
constexpr float kKillStrength = 0.35f, kKillSeconds = 0.06f;

}  // namespace

// Leaving the street (to a screen, or a new battle) lets the screen sleep.
DeviceWatch::~DeviceWatch() {
  // Null if start never ran.
  if (device_) device_->keepAwake(false);
}

void DeviceWatch::start() {
  device_ = &engine().device();
  person_ = object().get<Person>();
  assert(person_ && "the battle's character sits on /GameManager");
  score_ = engine().store().getInt(saved::score);
  health_ = person_ ? person_->PlayerHP : 0;
  fullscreen_ = device_->fullscreen();
}

void DeviceWatch::update() {
  const bool battle = (ControlButton && ControlButton->activeSelf()) || (Pause && Pause->activeSelf());
  device_->keepAwake(battle);
  if (device_->fullscreen() != fullscreen_) {
    fullscreen_ = !fullscreen_;
    if (fullscreenSeen) fullscreenSeen(fullscreen_);
  }

  const int score = engine().store().getInt(saved::score);
  const float health = person_ ? person_->PlayerHP : 0;
  const bool hit = battle && health < health_;
  const bool kill = battle && score > score_;
  health_ = health;
  score_ = score;
  if (!(hit || kill) || !vibrationWanted || !vibrationWanted()) return;
  if (hit) device_->vibrate(kHitStrength, kHitSeconds);
  else device_->vibrate(kKillStrength, kKillSeconds);
}

}  // namespace ct
