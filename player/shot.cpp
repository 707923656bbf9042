#include "player/shot.h"

#include <cassert>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "player/guns.h"

namespace ct {

void Shot::start() {
  audioData = object().get<AudioSource>();
  Object* manager = scene().find("/GameManager");
  assert(manager && "the weapons sit on /GameManager");
  if (manager) guns_ = manager->get<Guns>();
}

void Shot::shot() {
  Guns& guns = *guns_;
  if (guns.b <= 0) return;
  assert(Bullet && "a gun has its bullet template");
  audioData->playOneShot(audioshot);
  scene().instantiate(*Bullet, BulletPos->worldPosition());
  guns.b -= 1;
}

void Shot::reload() { audioData->playOneShot(audioreloading); }

}  // namespace ct
