#pragma once
// On the street's GameManager: the sounds of hits, heard beside the rules' own sounds
// and changing nothing in the battle. The components that handle a hit raise them: a
// player's bullet landing on an enemy (and a tick when it fells it), heard from where
// the enemy is on the screen; an enemy's bullet hitting the character, a thud and a
// grunt of the character's voice, in the middle; an enemy's blow landing, a swoosh from
// the enemy's side and a thud.

#include <array>
#include <cstddef>

#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace ct {

class ImpactSounds : public Component {
 public:
  ClipTakes given;
  ClipRef kill;
  std::array<ClipTakes, 2> taken;  // the man's voice, the woman's
  ClipTakes blow;

  void hitGiven(const Object& enemy, bool killed);
  void hitTaken();
  void blowLanded(const Object& enemy);

 protected:
  void start() override;

 private:
  int gender_ = 0;
  std::size_t givenTurn_ = 0, takenTurn_ = 0, blowTurn_ = 0;
};

}  // namespace ct
