#pragma once
// The weapons of a battle, on "/GameManager": shows the equipped gun and head wear on
// the chosen character, counts the magazine and the spare bullets, and runs the fire
// and reload buttons with the reload wait. The spare bullets live in the "Bullets"
// key for the whole battle, since kills add to it; `bs` is its copy of this frame.
//
// A gun index outside the fourteen leaves the character unarmed: no gun is shown and
// the counter reads 0/0.

#include <array>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace ct {

class Shot;

class Guns : public Component {
 public:
  static constexpr int kGunCount = 14;
  static constexpr int kHeadWearCount = 6;

  Ref<Label> Bullets;
  std::array<ObjectRef, kGunCount> gunman;
  std::array<ObjectRef, kGunCount> gunwoman;
  std::array<ObjectRef, kHeadWearCount> helmetman;
  std::array<ObjectRef, kHeadWearCount> helmetwomen;
  std::array<int, kGunCount> BulletM{};
  std::array<int, kGunCount> BulletCount{};
  int g = 0;
  int a = 0;
  int h = 0;
  int b = 0;
  int bs = 0;
  std::array<float, kGunCount> reloadtime{};
  Ref<Animator> gunanimator;
  ObjectRef ShotButton;
  bool reload = false;
  Ref<AudioSource> audioData;
  bool sh = false;
  ClipRef nobullet;
  float timerreloading = 0;

  void OnPointerDownShot();
  void OnPointerUpShot();
  void OnPointerDownReload();
  void OnPointerUpReload();
  // The reload wait: keeps the fire button away for the gun's reload time.
  void Example();
  void GameOvergunsenable();
  // Where the shown gun's bullets leave; none when unarmed.
  const Object* shownMuzzle() const;

 protected:
  void start() override;
  void update() override;

 private:
  bool armed() const { return g >= 0 && g < kGunCount; }
  int magazine() const { return armed() ? BulletM[std::size_t(g)] : 0; }
  ObjectRef& shownGun() { return a == 0 ? gunman[std::size_t(g)] : gunwoman[std::size_t(g)]; }
  void setPair(int on, int off);
  void showCounter(int inMagazine, int spare);

  Shot* shot_ = nullptr;  // on the shown gun
  bool waitingToShoot_ = false;  // held while the gun was not ready: fires when it is
  int isShooting_ = -1, isStending_ = -1;
  int isReloading_ = -1, isReloadingSteding_ = -1;
};

}  // namespace ct
