#pragma once
// On the character-choice panel: Esc goes back to the start menu, as from every menu,
// keeping the character chosen before. It presses that character's own button, so the
// way back clicks and returns as a choice does.

#include "flow/saved_keys.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui.h"

namespace ct {

class ChoiceBack : public Component {
 protected:
  void update() override {
    if (!engine().input().keyWentDown("escape")) return;
    scene().canvas().clickByOperation(engine().store().getInt(saved::gender) == 1 ? "Choosegenderwomen"
                                                                              : "Choosegendermen");
  }
};

}  // namespace ct
