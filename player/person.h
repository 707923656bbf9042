#pragma once
// The player's character in a battle, on "/GameManager": shows the chosen man or
// woman, walks the root while a walk button is held, turns the body to the walking
// side and records the facing for new bullets, holds the health and draws its bar, and
// starts the death step once health is gone (in every frame from then on).

#include <array>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

class MenuManager;
class Guns;

class Person : public Component {
 public:
  std::array<ObjectRef, 2> mainperson;
  std::array<ObjectRef, 2> mainpersonmove;
  ObjectRef LeftButton;
  ObjectRef RightButton;
  ObjectRef HPline;
  ObjectRef Hp;
  // The bar's part beyond the character's own maximum, sized at the start.
  ObjectRef HPbeyond;
  float speed = 0;
  Ref<Animator> personanimator;
  bool right = false;
  bool left = false;
  bool isLeft = false;
  int a = 0;
  int h = 0;
  float PlayerHP = 0;
  int maxHP = 0;

  void OnPointerDownRight();
  void OnPointerUpRight();
  void OnPointerDownLeft();
  void OnPointerUpLeft();
  void Flip();
  void Hpcontroler();

  // The walking range of the root, in the street's world units.
  static constexpr float kRightBound = 569;
  static constexpr float kLeftBound = -45;

 protected:
  void start() override;
  void update() override;

 private:
  void pressWalkRight();
  void releaseWalkRight();
  void setWalking(bool walking);

  MenuManager* menu_ = nullptr;
  Guns* guns_ = nullptr;
  Ref<Animator> hpAnimator_;
  int isWalking_ = -1, isStending_ = -1, dead_ = -1;
  int hpblink_ = -1, hpblinkout_ = -1;
};

}  // namespace ct
