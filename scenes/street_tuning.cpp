#include "scenes/street_tuning.h"

namespace ct::street {

// Damage per hit is fixed by gun index (enemies/enemy.cpp); these rows set how fast it
// comes and how often the reload wait takes the fire button away. Each row's figures are
// its damage a second while firing, then with its reloads. Those alone do not rank the
// guns: an SMG's spray lands about half its bullets, a slug nearly always; the balance
// report (scripts/balance) shows that every purchase in price order raises the median
// score, and these are the values it settled on. Spare bullets at the start cover the
// first minutes; after that the kills' rewards, fewer than the shots they cost, decide.
const std::array<GunTuning, 14> kGuns = {{
    {"p9", GunFamily::Pistol, 12, 90, 1.2f, 3.0f,
     "starting pistol: 30 dps, 23 with reloads; enough for band 1"},
    {"p9g", GunFamily::Pistol, 12, 90, 1.1f, 3.1f, "gold pistol, 7000: 46 dps, 36 with reloads"},
    {"p9b", GunFamily::Pistol, 12, 72, 1.1f, 3.2f,
     "black pistol, 3000: 38 dps, 30 with reloads; the first step"},
    {"akmb", GunFamily::Rifle, 30, 250, 2.0f, 7.0f, "black rifle, 43000: 245 dps, 167 with reloads"},
    {"akmg", GunFamily::Rifle, 30, 320, 1.8f, 8.0f, "gold rifle, 72000: 336 dps, 227 with reloads"},
    {"akm", GunFamily::Rifle, 30, 200, 2.1f, 6.5f,
     "rifle, 30000: 195 dps, 134 with reloads; the first rifle"},
    {"mg416", GunFamily::Rifle, 30, 300, 1.8f, 8.0f, "modern rifle, 57000: 280 dps, 189 with reloads"},
    {"mini", GunFamily::Heavy, 150, 900, 2.5f, 13.0f,
     "heavy gun, 127000: 520 dps, 427 with its rare reloads"},
    {"rev", GunFamily::Revolver, 6, 30, 2.4f, 1.5f,
     "revolver, 12000: 105 dps, 66 with its slow reload; one hit fells a band 1 or 2 enemy"},
    {"sa", GunFamily::Shotgun, 6, 36, 2.4f, 1.6f, "shotgun, 20000: 144 dps in heavy blows, 88 with reloads"},
    {"sb", GunFamily::Shotgun, 8, 48, 2.4f, 1.35f,
     "heavy shotgun, 25000: 128 dps, 91 with reloads: a longer magazine"},
    {"mg19b", GunFamily::Smg, 25, 360, 1.6f, 9.0f, "black SMG, 13000: 135 dps, 86 with reloads"},
    {"mg19g", GunFamily::Smg, 30, 420, 1.5f, 9.0f, "gold SMG, 15000: 153 dps, 106 with reloads"},
    {"mg19", GunFamily::Smg, 20, 360, 1.7f, 9.0f,
     "SMG, 10000: 108 dps, 61 with reloads; the first automatic, with spare bullets to spray"},
}};

// Strikers must walk right up (stop distance a few units) and hit hard; shooters stop
// off and chip away, never farther than 22 units, so they attack within the view
// (kViewReach), and never nearer than their gun reaches in front of them (some 13 units
// with a shotgun held out), so their bullets leave in front of the character. Later
// templates have more health and pay more score, and only come in the higher score
// bands, so the battle gets harder as the score grows; the two of the top band have just
// enough health that the best guns outlast the others there. A kill pays fewer spare
// bullets than the starting pistol spends on it, so spare bullets run down instead of
// piling up and every reload counts. A fresh copy stands (starting speed 0) until its
// wait is over and it walks in with its legs moving.
const std::array<EnemyTuning, 9> kEnemies = {{
    {"hooligan_bat", Attack::HooliganBlow, "", "bat", 20, 50, 2, 4.f, 6.f, 0.8f, 0.f, 1.4f, 1.0f,
     "band 1 striker: two pistol hits, dangerous only when it reaches you"},
    {"police_baton", Attack::PoliceBlow, "", "baton", 30, 60, 3, 4.f, 6.f, 0.6f, 0.f, 1.2f, 1.0f,
     "band 1 striker: a little tougher and quicker to follow"},
    {"hooligan_pistol", Attack::Shoot, "BulletP2", "pistol", 20, 80, 2, 16.f, 22.f, 1.5f, 0.f, 1.6f, 1.0f,
     "band 1 shooter: weak bullets from far away"},
    {"police_pistol", Attack::Shoot, "BulletP3", "pistol", 50, 100, 4, 15.f, 21.f, 1.2f, 0.f, 1.4f, 1.0f,
     "band 2: steadier aim, twice the damage"},
    {"hooligan_knife", Attack::Shoot, "BulletFF", "knife", 40, 120, 3, 11.f, 16.f, 1.0f, 0.f, 1.2f, 1.0f,
     "band 3: throws knives from mid range"},
    {"police_shotgun", Attack::Shoot, "BulletSF", "shotgun", 88, 160, 5, 14.f, 19.f, 1.2f, 0.f, 1.8f, 1.05f,
     "band 3: closes in, heavy shot; one shotgun slug (90) fells it, five gold SMG bullets (85) do not, "
     "so the shotgun's blows pay for it over the gold SMG's spray"},
    {"police_riot", Attack::Shoot, "BulletFM", "smg", 140, 240, 5, 13.f, 19.f, 1.0f, 0.f, 0.9f, 1.1f,
     "band 4: armoured, fires quickly"},
    {"police_swat", Attack::Shoot, "BulletSM", "rifle", 170, 400, 6, 17.f, 22.f, 1.0f, 0.f, 1.5f, 1.2f,
     "band 5: rifle rounds take a quarter of a full health bar"},
    {"hooligan_boss", Attack::Shoot, "BulletB", "shotgun", 250, 600, 8, 16.f, 21.f, 0.8f, 0.f, 1.3f, 1.3f,
     "band 5: the biggest man in the street"},
}};

}  // namespace ct::street
