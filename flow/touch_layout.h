#pragma once
// The battle's touch controls placed as the player set them: walking bottom left and
// firing bottom right, or the other way round for a left hand (each pair keeps its own
// order: the left walk button stays left of the right one); all of them larger or
// smaller, kept as far from the corners as their size asks; and see-through as much as
// the player likes. In force when the battle's interface first shows, and again
// whenever the settings change.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace ct {

class TouchLayout : public Component {
 public:
  struct Choice {
    bool leftHanded = false;
    float size = 1;        // times the usual size
    float opacity = 0.8f;  // of the controls' pictures
  };
  // Where a control sits, as its UiRect's anchor and offset, for either hand.
  struct Spot {
    ObjectRef control;
    Vec2 anchor, offset;          // right-handed, as built
    Vec2 leftAnchor, leftOffset;  // left-handed
  };
  std::vector<Spot> spots;
  // The player's choice, read when it is put in force.
  std::function<Choice()> choice;

  // Puts the choice in force now (also while the controls are hidden).
  void refresh();

 protected:
  void start() override { refresh(); }
};

}  // namespace ct
