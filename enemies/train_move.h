#pragma once
// On "/GameManager": every 35 seconds of game time a new train is made at the train
// point, and the one before it goes, wherever it has rolled to.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace ct {

struct Template;

class TrainMove : public Component {
 public:
  static constexpr float kInterval = 35.0f;

  const Template* TrainPref = nullptr;
  ObjectRef TrainPos;
  float timer = 0;

 protected:
  void update() override;

 private:
  ObjectRef train;
};

}  // namespace ct
