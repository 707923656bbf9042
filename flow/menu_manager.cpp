#include "flow/menu_manager.h"

#include <cassert>

#include "enemies/enemy_maker.h"
#include "enemies/train_move.h"
#include "flow/free_coins.h"
#include "flow/label_text.h"
#include "flow/saved_keys.h"
#include "flow/wallet.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "player/guns.h"
#include "player/person.h"

namespace ct {

void MenuManager::start() {
  person_ = object().get<Person>();
  guns_ = object().get<Guns>();
  trainMove_ = object().get<TrainMove>();
  enemyMaker_ = object().get<EnemyMaker>();
  assert(person_ && guns_ && trainMove_ && enemyMaker_ && "the battle sits on /GameManager");
  gameOverAnimator_ = GameOvermenu->get<Animator>();
  coverAnimator_ = scenechange->get<Animator>();
  gameoverParam_ = gameOverAnimator_->parameterIndex("Gameover");

  SaveStore& store = engine().store();
  store.setInt(saved::rew, 0);
  setBattleEnabled(false);
  Pause->setActive(false);
  GameOvermenu->setActive(false);
  ControlButton->setActive(false);
  ChooseGender->setActive(false);
  StartMenu->setActive(true);
  setUpHealingPanel();
  if (store.getInt(saved::restart) == 1) {
    engine().time().setTimeScale(1);
    TapToStart();
    store.setInt(saved::restart, 0);
  }
}

void MenuManager::update() {
  scorevalue = engine().store().getInt(saved::score);
  setCounterText(*Rewardingtext, "YOU GOT ", freeCoinAmount(scorevalue), " COINS FOR FREE");
  countDownPainkiller();
}

// The four battle components, always in this order: the character first, so the
// weapons and the enemies find it started.
void MenuManager::setBattleEnabled(bool enabled) {
  person_->setEnabled(enabled);
  guns_->setEnabled(enabled);
  trainMove_->setEnabled(enabled);
  enemyMaker_->setEnabled(enabled);
}

void MenuManager::click() { buttonsource->playOneShot(buttonsound); }

void MenuManager::TapToStart() {
  city->setBool("city", true);
  StartMenu->setActive(false);
  ControlButton->setActive(true);
  setBattleEnabled(true);
}

void MenuManager::Choosegender() {
  click();
  StartMenu->setActive(false);
  ChooseGender->setActive(true);
}

void MenuManager::Choosegendermen() {
  click();
  engine().store().setInt(saved::gender, 0);
  ChooseGender->setActive(false);
  StartMenu->setActive(true);
}

void MenuManager::Choosegenderwomen() {
  click();
  engine().store().setInt(saved::gender, 1);
  ChooseGender->setActive(false);
  StartMenu->setActive(true);
}

void MenuManager::GamePause() {
  click();
  engine().time().setTimeScale(0);
  Pause->setActive(true);
  ControlButton->setActive(false);
}

void MenuManager::Continue() {
  click();
  engine().time().setTimeScale(1);
  Pause->setActive(false);
  ControlButton->setActive(true);
}

// Closes the cover; its end event loads `goscene`. Time runs again, also when the
// button was pressed while paused or behind the stopped game-over menu.
void MenuManager::leaveFor(int scene) {
  click();
  coverAnimator_->setBool("scenein", false);
  coverAnimator_->setBool("sceneout", true);
  goscene = scene;
  engine().time().setTimeScale(1);
}

void MenuManager::PauseGoHome() { leaveFor(0); }
void MenuManager::PausegoShop() { leaveFor(1); }
void MenuManager::goinventory() { leaveFor(2); }
void MenuManager::coinpluss() { leaveFor(3); }

void MenuManager::restart() {
  click();
  engine().store().setInt(saved::restart, 1);
  engine().scenes().load(0);
}

// Runs in every frame after the death, so the high score follows a score that still
// grows (a kill by a bullet already in flight). A pause tapped in the frame of the
// death gives way to the game over: its panel would lie under the game-over menu's
// dimmer, out of reach, with the menu frozen before it drops in.
void MenuManager::GameOver() {
  if (Pause->activeSelf()) {
    Pause->setActive(false);
    engine().time().setTimeScale(1);
  }
  GameOvermenu->setActive(true);
  ControlButton->setActive(false);
  gameOverAnimator_->setBool(gameoverParam_, true);
  SaveStore& store = engine().store();
  const int score = store.getInt(saved::score);
  if (score > store.getInt(saved::highscorevalue)) store.setInt(saved::highscorevalue, score);
}

void MenuManager::Rewarding() { RewardButton->setActive(true); }

// Pays the free coins once per battle; a second reward only shows the button again.
void MenuManager::rewardingbutton() {
  if (!rew) {
    const int amount = freeCoinAmount(scorevalue);
    if (scorevalue >= 1000) freec = amount;
    SaveStore& store = engine().store();
    store.setInt(saved::rew, amount);
    payIntoWallet(store, amount);
    rew = true;
    if (buttonsource) buttonsource->playOneShot(claimsound);
  }
  RewardButton->setActive(false);
}

}  // namespace ct
