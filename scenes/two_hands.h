#pragma once
// Long guns held as they are held: the rifles and the shotguns shouldered, the heavy gun
// braced against the chest, each gripped by both hands. Only pictures move. The gun
// object stays in the front hand at the end of the level arm, where its bullets leave
// from and where its kick and the battle put it; its picture slides back along the line
// of fire until it meets the body, and arms of its own, drawn from the shoulders to the
// two grips, hold it. While such a gun is shown the rig's own arms are not drawn.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "scenes/street_tuning.h"

namespace ct {
class SpriteRenderer;
}  // namespace ct

namespace ct::street {

// Where a gun held in both hands sits: the back end of its picture this far in front of
// the body's middle, and the two hands on it as shares of the picture's width and
// height from its back and bottom edges.
struct TwoHandGrip {
  float back;
  Vec2 trigger;
  Vec2 support;
};

// None for the guns held out in one hand.
std::optional<TwoHandGrip> twoHandGrip(GunFamily family);

// Hangs under `gun` (on the front hand of a rig facing right) the picture `image` of
// `size` at `grip`, as the node "picture" that the reload turns about the trigger hand,
// and the two arms drawn from `folder`'s pictures; the gun picture at `order`, the arms
// at the rig's own orders from `rigOrder`. Returns the picture.
Object& holdInBothHands(Scene& s, Object& gun, const TwoHandGrip& grip, const std::string& image, Vec2 size,
                        int order, const std::string& folder, int rigOrder);

// The picture's front end, where the flash shows, in the gun's frame.
Vec2 heldMuzzle(const TwoHandGrip& grip, Vec2 size);

// On the character's body: while one of `guns` (those held in both hands) is shown, the
// rig's own arms are not drawn, so the figure never shows four.
class RigArmsAside : public Component {
 public:
  std::vector<ObjectRef> guns;
  std::vector<Ref<SpriteRenderer>> arms;

 protected:
  void update() override;
};

}  // namespace ct::street
