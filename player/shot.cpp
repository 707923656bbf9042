#include "player/shot.h"

#include <cassert>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/core/scene.h"
#include "player/guns.h"

namespace ct {

void Shot::start() {
  audioData = object().get<AudioSource>();
  Object* manager = scene().find("/GameManager");
  assert(manager && "the weapons sit on /GameManager");
  if (manager) guns_ = manager->get<Guns>();
}

void Shot::update() { sinceShot_ += engine().time().deltaTime(); }

// A quarter of a frame's slack: the animation's passes add up frame times that the
// clock sums in another order.
bool Shot::ready() const { return sinceShot_ >= period - 0.25f / 60; }

void Shot::shot() {
  Guns& guns = *guns_;
  if (guns.b <= 0) return;
  assert(Bullet && "a gun has its bullet template");
  audioData->playOneShot(audioshot);
  scene().instantiate(*Bullet, BulletPos->worldPosition());
  guns.b -= 1;
  sinceShot_ = 0;
}

void Shot::reload() { audioData->playOneShot(audioreloading); }

}  // namespace ct
