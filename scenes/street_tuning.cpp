#include "scenes/street_tuning.h"

namespace ct::street {

// Damage per hit is fixed by gun index (enemies/enemy.cpp); these rows set how fast it comes.
// Sustained damage per second rises with the shop price, so every purchase is a step up.
const std::array<GunTuning, 14> kGuns = {{
    {"p9", GunFamily::Pistol, 12, 60, 1.2f, 3.0f, "starting pistol: 30 dps, enough for band 1"},
    {"p9g", GunFamily::Pistol, 15, 90, 1.1f, 3.5f, "gold pistol, 7000: 52 dps and a bigger magazine"},
    {"p9b", GunFamily::Pistol, 12, 72, 1.1f, 3.2f, "black pistol, 3000: 38 dps, the first cheap step"},
    {"akmb", GunFamily::Rifle, 30, 180, 2.0f, 7.0f, "black rifle, 43000: 245 dps"},
    {"akmg", GunFamily::Rifle, 30, 210, 1.9f, 7.5f, "gold rifle, 72000: 315 dps"},
    {"akm", GunFamily::Rifle, 30, 150, 2.1f, 6.5f, "rifle, 30000: 195 dps, the first rifle"},
    {"mg416", GunFamily::Rifle, 30, 210, 1.8f, 8.0f, "modern rifle, 57000: 280 dps, quick reload"},
    {"mini", GunFamily::Heavy, 100, 400, 3.0f, 10.0f, "heavy gun, 127000: 400 dps, long reload"},
    {"rev", GunFamily::Revolver, 6, 42, 1.6f, 1.7f, "revolver, 12000: 119 dps, one hit fells a striker"},
    {"sa", GunFamily::Shotgun, 6, 36, 2.2f, 1.8f, "shotgun, 20000: 162 dps in heavy blows"},
    {"sb", GunFamily::Shotgun, 8, 48, 2.4f, 1.9f, "heavy shotgun, 25000: 180 dps"},
    {"mg19b", GunFamily::Smg, 25, 150, 1.6f, 9.0f, "black SMG, 13000: 135 dps"},
    {"mg19g", GunFamily::Smg, 30, 180, 1.5f, 9.0f, "gold SMG, 15000: 153 dps"},
    {"mg19", GunFamily::Smg, 20, 120, 1.7f, 9.0f, "SMG, 10000: 108 dps, the first automatic"},
}};

// Strikers must walk right up (stop distance a few units) and hit hard; shooters stop
// off and chip away, never farther than 22 units, so they attack within the view
// (kViewReach), and never nearer than their gun reaches in front of them (some 13
// units with a shotgun held out), so their bullets leave in front of the character. Later templates have more health and pay more, and only come in the
// higher score bands, so the battle gets harder as the score grows. A fresh copy stands
// (starting speed 0) until its wait is over and it walks in with its legs moving.
const std::array<EnemyTuning, 9> kEnemies = {{
    {"hooligan_bat", Attack::HooliganBlow, "", "bat", 20, 50, 6, 4.f, 6.f, 0.8f, 0.f, 1.4f, 1.0f,
     "band 1 striker: two pistol hits, dangerous only when it reaches you"},
    {"police_baton", Attack::PoliceBlow, "", "baton", 30, 60, 8, 4.f, 6.f, 0.6f, 0.f, 1.2f, 1.0f,
     "band 1 striker: a little tougher and quicker to follow"},
    {"hooligan_pistol", Attack::Shoot, "BulletP2", "pistol", 20, 80, 8, 16.f, 22.f, 1.5f, 0.f, 1.6f,
     1.0f, "band 1 shooter: weak bullets from far away"},
    {"police_pistol", Attack::Shoot, "BulletP3", "pistol", 50, 100, 10, 15.f, 21.f, 1.2f, 0.f, 1.4f,
     1.0f, "band 2: steadier aim, twice the damage"},
    {"hooligan_knife", Attack::Shoot, "BulletFF", "knife", 40, 120, 10, 11.f, 16.f, 1.0f, 0.f, 1.2f,
     1.0f, "band 3: throws knives from mid range"},
    {"police_shotgun", Attack::Shoot, "BulletSF", "shotgun", 80, 160, 14, 14.f, 19.f, 1.2f, 0.f, 1.8f,
     1.05f, "band 3: closes in, heavy shot"},
    {"police_riot", Attack::Shoot, "BulletFM", "smg", 140, 240, 18, 13.f, 19.f, 1.0f, 0.f, 0.9f, 1.1f,
     "band 4: armoured, fires quickly"},
    {"police_swat", Attack::Shoot, "BulletSM", "rifle", 220, 400, 25, 17.f, 22.f, 1.0f, 0.f, 1.5f, 1.2f,
     "band 5: rifle rounds take a quarter of a full health bar"},
    {"hooligan_boss", Attack::Shoot, "BulletB", "shotgun", 320, 600, 35, 16.f, 21.f, 0.8f, 0.f, 1.3f,
     1.3f, "band 5: the biggest man in the street"},
}};

}  // namespace ct::street
