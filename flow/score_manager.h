#pragma once
// The street scene's counters: sets the battle's score back to 0 when the scene starts
// and writes the score, the high score, the wallet and the free-coin offer into their
// labels in every frame, also while time stands still.

#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace ct {

class ScoreManager : public Component {
 public:
  int highscorevalue = 0;
  int scorevalue = 0;
  int coinvalue = 0;
  int freec = 0;
  Ref<Label> highscore;
  Ref<Label> pausescore;
  Ref<Label> score;
  Ref<Label> goscore;
  Ref<Label> coin;
  Ref<Label> freecoin;

 protected:
  void start() override;
  void update() override;
};

}  // namespace ct
