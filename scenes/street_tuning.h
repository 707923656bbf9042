#pragma once
// The street's tuning tables: guns, enemies and speeds. One row per template, with the
// reason for its values beside it. The values the game's rules fix are not tuning and
// live with the code that applies them: the health a player bullet costs an enemy by
// gun (`kGunDamage`, enemies/enemy.cpp), the damage of each enemy bullet tag and of the
// two blows (`kBulletHits`, `polic`, `hulig`, player/mendamage.cpp), and the healing
// items' amounts and the painkiller's time (flow/menu_healing.cpp).

#include <array>
#include <string_view>

namespace ct::street {

enum class GunFamily { Pistol, Revolver, Smg, Shotgun, Rifle, Heavy };

struct GunTuning {
  std::string_view key;    // asset name and ownership key
  GunFamily family;
  int magazine;            // BulletM
  int spare;               // BulletCount: spare bullets at the start of a battle
  float reloadSeconds;     // reloadtime: the fire button stays away this long
  float shotsPerSecond;    // the shooting animation's discharge rate
  std::string_view why;
};

// By gun index (the `gun` key).
extern const std::array<GunTuning, 14> kGuns;

enum class Attack { PoliceBlow, HooliganBlow, Shoot };

struct EnemyTuning {
  std::string_view look;   // asset folder under enemies/
  Attack attack;
  std::string_view bulletTag;  // for shooters: the tag that sets the damage done
  std::string_view weapon;     // asset under enemies/weapons/
  float health;
  int score;
  int bulletReward;
  float distanceMin, distanceMax;  // stop distance range
  float waitSeconds;               // deltatime: pause before walking again
  float startSpeed;                // speed of a fresh copy (0 waits before walking)
  float attackSeconds;             // one shot or blow per this many seconds
  float size;                      // scale of the body: tougher ones are bigger
  std::string_view why;
};

// By template index of the spawner.
extern const std::array<EnemyTuning, 9> kEnemies;

// Walking distance per frame at 60 frames a second: 18 units a second crosses the
// 90-unit view in five seconds, quick enough to dodge, slow enough to aim.
inline constexpr float kPlayerSpeed = 0.3f;
// The train rolls 0.9 units a frame (54 a second): its 200 units pass a point in under
// four seconds and it clears the street in about fifteen.
inline constexpr float kTrainSpeed = 0.9f;
// Camera easing: 6% of the gap a frame settles in about a second without lag.
inline constexpr float kCameraSmooth = 0.06f;
// The view is never less than 50 units tall, on screens wider than about 4:1; on every
// other screen its width sets it, one size for each shape (player/view_fit.h).
inline constexpr float kViewHeight = 50.f;
// What the view shows beside the character on both sides: the farthest stop distance
// of an attacker (22) and the width of the biggest enemy with its gun held out, with a
// unit to spare, so that everyone who attacks stands in view.
inline constexpr float kViewReach = 28.f;
// The spawn points lie this far beyond the view's edges: more than the biggest enemy
// reaches in front of itself with its gun held out (some 13 units), and what the view
// can move in a frame. Each enemy then steps in until its front is just outside the
// view (player/view_fit.h), so one that reaches less shows as soon as it walks.
inline constexpr float kSpawnBeyond = 16.f;
// Until the second spawn point joins in, this share of the enemies comes from the left:
// enough that the back of a character who stands at one end and fires the other way is
// never safe for long, few enough that the battle still has a front.
inline constexpr float kFromLeftShare = 0.3f;
// Pavement line (the feet of everyone in the street) and the camera's height.
inline constexpr float kGroundY = 10.f;
inline constexpr float kCameraY = 25.f;

}  // namespace ct::street
