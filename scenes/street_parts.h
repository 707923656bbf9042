#pragma once
// The pieces the street scene is assembled from, each built in its own file. Each
// builds wiring: the objects, components, collision layers, controllers and templates
// the logic touches. The art goes on as they go only when the street is `Art::Drawn`
// (scenes/street_art.h), so the bare street of the tests has the same wiring.

#include <array>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "scenes/street_art.h"

namespace ct {
class CameraFollow;
class MenuManager;
class Person;
class Guns;
class ScoreManager;
class Mendamage;
class AdManager;
}  // namespace ct

namespace ct::street {

// Collision layers: which things can touch which.
enum Layer : int {
  kPlayerBullet = 1,
  kEnemy = 2,
  kEnemyBullet = 3,
  kPlayerBody = 4,
  kCatcher = 5,
};

// Sorting orders of the world, back to front.
enum Order : int {
  kSky = -100,
  kStars = -95,
  kSkyline = -90,
  kBuildings = -80,
  kViaduct = -70,
  kTrain = -65,
  kShops = -60,
  kLamps = -50,
  kRoad = -40,
  kEnemyParts = 0,  // +0..19 for an enemy's parts
  kPlayer = 40,     // +0..19 for the character's parts
  kBullets = 70,
  kLampGlow = 80,
};

// The backdrop and the street's evening animation; returns the object that carries
// the animator of the "city" parameter.
Object& buildBackdrop(Scene& s, Object& camera, Art art);

// One character (0 the man, 1 the woman): the movable root "Men"/"Women" with its body
// "Menanim"/"Womenanim", the guns and head wear it can show, and its blood splashes.
struct Character {
  Object* root = nullptr;
  Object* body = nullptr;
  std::array<Object*, 14> guns{};
  std::array<Object*, 6> helmets{};
  std::array<Object*, 3> blood{};
};
Character buildCharacter(Scene& s, int gender, const Template* bullet, Art art);

// A bullet's body on a template's root: a dynamic body whose velocity its shooter sets,
// and a trigger of `hitbox` world units on `layer`.
void bulletBody(Object& root, Vec2 hitbox, int layer);

// The player's bullet template, and that of a spent case.
const Template* buildPlayerBullet(Scene& s, Art art);
const Template* buildShell(Scene& s, Art art);
// The nine enemy templates, in the spawner's order.
std::array<const Template*, 9> buildEnemies(Scene& s, Art art);
// The train template.
const Template* buildTrain(Scene& s, Art art);

// The interface: the battle controls, the menus and the cover, wired to the driver. It
// is wiring throughout, pictures included: they decide which control a finger reaches.
void buildHud(Scene& s, Object& canvas, Object& gameManager, Object& scoreObject, Object& camera,
              const std::array<Character, 2>& people, AdManager& ads);

}  // namespace ct::street
