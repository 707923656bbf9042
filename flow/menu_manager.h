#pragma once
// The street scene's driver, on "/GameManager": the start menu and the character
// choice, the start of a battle, pause, game over with the high score, the immediate
// restart and the ways out through the cover. It also carries the healing items used
// in a battle and the claim of free coins after a rewarded video.
//
// It must be added to "/GameManager" before Person: its painkiller countdown then puts
// the held health back before the character's death check of the same frame.

#include <array>

#include "flow/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace ct {

class Person;
class Guns;
class TrainMove;
class EnemyMaker;

class MenuManager : public Component {
 public:
  ObjectRef RewardButton;
  ClipRef buttonsound;
  ClipRef claimsound;  // the free coins paid
  Ref<AudioSource> buttonsource;
  Ref<Animator> city;
  ObjectRef ControlButton;
  ObjectRef StartMenu;
  ObjectRef GameOvermenu;
  ObjectRef ChooseGender;
  ObjectRef Pause;
  ObjectRef scenechange;
  ObjectRef add;
  ObjectRef Pkline;
  ObjectRef Painkill;
  std::array<ObjectRef, 3> mpk;
  std::array<ObjectRef, 3> madr;
  std::array<ObjectRef, 3> mfak;
  int goscene = 0;
  bool painkiller = false;
  float timer = 0;
  float php = 0;
  Ref<Label> Rewardingtext;

  // Start of a battle, character choice, pause.
  void TapToStart();
  void Choosegender();
  void Choosegendermen();
  void Choosegenderwomen();
  void GamePause();
  void Continue();

  // Ways out: through the cover, or the immediate restart.
  void PauseGoHome();
  void PausegoShop();
  void goinventory();
  void coinpluss();
  void restart();

  // The death step of Person calls this in every frame while health is gone.
  void GameOver();

  // Healing items.
  void pk();
  void pkx2();
  void adr();
  void adrx2();
  void fak();
  void fakbig();

  // Free coins after a rewarded video.
  void Rewarding();
  void rewardingbutton();

 protected:
  void start() override;
  void update() override;

 private:
  int scorevalue = 0;
  int freec = 0;
  bool rew = false;

  void click();
  void leaveFor(int scene);
  void setBattleEnabled(bool enabled);
  void setUpHealingPanel();
  void countDownPainkiller();
  void takePainkiller(float seconds, SavedKey ownershipKey, int button);
  void heal(float amount, SavedKey ownershipKey, SavedKey slotKey, const ObjectRef& button);

  Person* person_ = nullptr;
  Guns* guns_ = nullptr;
  TrainMove* trainMove_ = nullptr;
  EnemyMaker* enemyMaker_ = nullptr;
  Ref<Animator> gameOverAnimator_;
  Ref<Animator> coverAnimator_;
  int gameoverParam_ = -1;
};

}  // namespace ct
