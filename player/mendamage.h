#pragma once
// On each character body ("/Men/Menanim", "/Women/Womenanim"): turns enemy bullets and
// blows into lost health with blood splashes, plays the footsteps and the death sound
// that the body's animations ask for, and counts the battle's coins, which the death
// animation pays into the wallet.

#include <array>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace ct {

class ImpactSounds;
class Person;

class Mendamage : public Component {
 public:
  std::array<ObjectRef, 3> blood;
  Ref<AudioSource> feetsource;
  ClipRef leftsound;
  ClipRef rightsound;
  ClipRef deadsound;
  Ref<Label> gocoin;
  int coin = 0;
  int score = 0;

  // Blows of the enemies: a policeman's and a hooligan's.
  void polic();
  void hulig();
  // Events of the body's animations.
  void dead();
  void deadaudio();
  void leftaudio();
  void rightaudio();

  // Health lost to a bullet of this tag; 0 for tags that do no damage.
  static float bulletDamage(std::string_view tag);

 protected:
  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;

 private:
  void showBlood(int splash);

  Ref<Person> person_;
  Ref<ImpactSounds> impacts_;  // null in a street without them
};

}  // namespace ct
