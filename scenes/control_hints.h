#pragma once
// What a new player is told of the controls. On a desktop a small key cap beside each of
// the battle's controls names its key (its gamepad input once a gamepad is played with)
// until the player has used that control by a key or a gamepad, which the save's
// settings remember ("settings.hint.fire"); on touch, the walk and fire buttons say to
// hold them, until each is held, in the battles before the first score. On a desktop
// the start menu's TAP TO START has its key beside it. The hints only show: a finger's
// use (the bot's too) writes nothing.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/store/setting.h"
#include "platform/ui/ui.h"

namespace ct {

namespace settings::hint {
inline constexpr Setting walkLeft{"settings.hint.walkLeft", 0, 1, 0};  // 1: used by its key or gamepad input
inline constexpr Setting walkRight{"settings.hint.walkRight", 0, 1, 0};
inline constexpr Setting fire{"settings.hint.fire", 0, 1, 0};
inline constexpr Setting reload{"settings.hint.reload", 0, 1, 0};
inline constexpr Setting pause{"settings.hint.pause", 0, 1, 0};
inline constexpr Setting painkiller{"settings.hint.painkiller", 0, 1, 0};
inline constexpr Setting adrenaline{"settings.hint.adrenaline", 0, 1, 0};
inline constexpr Setting firstAid{"settings.hint.firstAid", 0, 1, 0};
}  // namespace settings::hint

class ControlHints : public Component {
 public:
  struct Hint {
    ObjectRef chip;
    Ref<Label> text;
    std::vector<int> actions;          // the bindings' actions it names, the first with a key or input shown
    const Setting* learned = nullptr;  // none: shown on a desktop for good
    Ref<HoldControl> held;             // on touch: the control it says to hold (none: no word on touch)
    bool heldHere = false;             // held since the scene began
  };
  std::vector<Hint> hints;
  // Keys and gamepad inputs teach a control only while this shows (the battle's controls):
  // the input that hides it (Esc pausing) counts still. None: always.
  ObjectRef teachesWhile;

 protected:
  void update() override;

 private:
  void learn();
  bool taught_ = false;  // `teachesWhile` showed at the end of the frame before
};

// A key cap on `parent` (anchored there, its `pivot` at `offset`) that names the
// actions' key, kept in `hints`.
void addHint(Scene& s, ControlHints& hints, Object& parent, Vec2 anchor, Vec2 offset, Vec2 pivot,
             std::vector<int> actions, const Setting* learned = nullptr, HoldControl* held = nullptr);

}  // namespace ct
