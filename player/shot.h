#pragma once
// On each gun object. The gun's own animations call it: each discharge event of the
// shooting animation fires one bullet from the muzzle (so the animation sets the rate
// of fire), and the reloading animation plays the reload sound. It also times the
// discharges, so that a fresh press can wait until the gun is ready again: tapping
// never fires faster than holding.

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

struct Template;
class Guns;

class Shot : public Component {
 public:
  const Template* Bullet = nullptr;
  ObjectRef BulletPos;
  Ref<AudioSource> audioData;
  ClipTakes audioshot;
  ClipRef audioreloading;
  // The least time between two discharges, in seconds of game time: one pass of the
  // shooting animation.
  float period = 0;

  void shot();
  void reload();
  // A discharge now would keep to the gun's rate of fire.
  bool ready() const;

 protected:
  void start() override;
  void update() override;

 private:
  Ref<Guns> guns_;
  float sinceShot_ = 1e9f;
};

}  // namespace ct
