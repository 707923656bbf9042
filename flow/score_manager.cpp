#include "flow/score_manager.h"

#include "flow/free_coins.h"
#include "flow/label_text.h"
#include "flow/saved_keys.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"

namespace ct {

// The high score is read once: it shows the best of earlier battles, and a new one
// appears from the next start of the street scene.
void ScoreManager::start() {
  SaveStore& store = engine().store();
  store.setInt(saved::score, 0);
  highscorevalue = store.getInt(saved::highscorevalue);
}

void ScoreManager::update() {
  const SaveStore& store = engine().store();
  scorevalue = store.getInt(saved::score);
  setCounterText(*pausescore, "SCORE:", scorevalue);
  setCounterText(*score, "SCORE:", scorevalue);
  setCounterText(*goscore, "SCORE:", scorevalue);
  coinvalue = store.getInt(saved::coinvalue);
  setCounterText(*highscore, "HIGH SCORE:", highscorevalue);
  coin->setInt(coinvalue);
  const int amount = freeCoinAmount(scorevalue);
  setCounterText(*freecoin, "+", amount);
  if (scorevalue >= 1000) freec = amount;
}

}  // namespace ct
