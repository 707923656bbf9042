#include "player/impact_sounds.h"

#include "flow/saved_choices.h"
#include "platform/engine.h"

namespace ct {

namespace {

constexpr float kGivenVolume = 0.8f, kKillVolume = 0.55f, kTakenVolume = 0.9f, kBlowVolume = 0.9f;
// How far an enemy's side of the screen moves its hit and its blow towards that side: a
// blow lands on the character, so it comes from between the two.
constexpr float kGivenPlacement = 0.8f, kBlowPlacement = 0.5f;

}  // namespace

void ImpactSounds::start() { gender_ = savedGender(engine().store()); }

void ImpactSounds::hitGiven(const Object& enemy, bool killed) {
  AudioSystem& audio = engine().audio();
  const float pan = kGivenPlacement * screenSide(enemy);
  audio.playTake(given, givenTurn_, kGivenVolume, pan);
  if (killed && kill) audio.play(*kill, kKillVolume, false, pan);
}

void ImpactSounds::hitTaken() { engine().audio().playTake(taken[std::size_t(gender_)], takenTurn_, kTakenVolume); }

void ImpactSounds::blowLanded(const Object& enemy) {
  engine().audio().playTake(blow, blowTurn_, kBlowVolume, kBlowPlacement * screenSide(enemy));
}

}  // namespace ct
