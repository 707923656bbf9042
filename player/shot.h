#pragma once
// On each gun object. The gun's own animations call it: each discharge event of the
// shooting animation fires one bullet from the muzzle (so the animation sets the rate
// of fire), and the reloading animation plays the reload sound.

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
  ClipRef audioshot;
  ClipRef audioreloading;

  void shot();
  void reload();

 protected:
  void start() override;

 private:
  Ref<Guns> guns_;
};

}  // namespace ct
