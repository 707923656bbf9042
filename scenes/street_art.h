#pragma once
// The street's art: the pictures on the objects its wiring makes, their sizes and
// colours, and the scenery that is only seen. The wiring puts it on as it goes when the
// street is drawn; the bare street of the tests is the same wiring without any of it.

#include <string>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "scenes/build.h"
#include "scenes/street_scene.h"
#include "scenes/street_tuning.h"

namespace ct::street {

namespace art {

// A world object that the wiring needs (a joint, a muzzle flash, a head wear), with its
// picture when drawn.
Object& part(Art art, Scene& s, std::string name, Object* parent, std::string image, Vec2 size, Vec3 position,
             Vec2 pivot = {0.5f, 0.5f}, int order = 0, Color color = {});

// The player's guns by family: the picture's size, on which the grip, the muzzle and
// the flash are placed.
Vec2 gunSize(GunFamily f);

// The enemies' weapons: picture size and grip; melee weapons have no muzzle flash.
struct WeaponLook {
  Vec2 size;
  Vec2 pivot;
  bool melee;
};
WeaponLook weapon(std::string_view name);

// The pictures of the bullets: the player's, the enemies' and the thrown knife.
void playerBullet(Art art, Object& root);
void enemyBullet(Art art, Object& root, bool knife);

// The train's locomotive and four cars under its root.
void train(Scene& s, Object& root);

// The sky, skyline and buildings in layers that move with `camera`, the viaduct, shop
// fronts, pavement, road, lamps and props under `city`; the tracks that darken them
// go into `evening`.
void scenery(Scene& s, Object& city, Object& camera, build::ClipBuilder& evening);

}  // namespace art
}  // namespace ct::street
