// The nine enemy templates, policemen and hooligans, with their rigs, weapons, bullets,
// sounds and animations; the values of each come from the enemy tuning table, their
// pictures from the street's art.

#include <string>

#include "enemies/enemy.h"
#include "enemies/enemy_bullet_move.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "enemies/fallen.h"
#include "platform/physics/faces_flight.h"
#include "scenes/build.h"
#include "scenes/rig.h"
#include "scenes/sounds.h"
#include "scenes/street_art.h"
#include "scenes/street_parts.h"
#include "scenes/street_tuning.h"

namespace ct::street {

namespace {

using namespace build;

// One bullet template per damage tag; knives fly as knives.
const Template* bulletTemplate(Scene& s, std::string_view tag, Art art) {
  // The name is copied into a string of its own because the builder below keeps it and runs for
  // later copies, when the view passed in may no longer be valid.
  std::string name(tag);
  return s.addTemplate(name, [name, art](Object& root) {
    root.setTag(name);
    const bool knife = name == "BulletFF";
    if (knife) root.transform.euler.z = 90;  // a knife flies point first
    art::enemyBullet(art, root, knife);
    bulletBody(root, {1.f, 0.5f}, kEnemyBullet);
    root.add<EnemyBulletMove>();
    root.add<FacesFlight>().artPointsRight = false;
  });
}

// Builds the state machine of one enemy. The clips only raise named events; buildEnemies binds
// those names to the Enemy component, so a name changed here has to change there too.
ControllerRef enemyController(const EnemyTuning& t) {
  // Attack times are fractions of this pass, except the flash's fixed 0.06 s. With p = 1.5 a shot
  // leaves at 0.9 s and its flash goes out at 0.96 s, while a blow lands at 0.825 s. A shooter's
  // pass needs at least 0.15 s, or the flash would end after the clip does.
  const float p = t.attackSeconds;
  // Looping, so the enemy fires or strikes once per pass until isStending takes it back to
  // standing.
  ClipBuilder attack("attack", p, true);
  if (t.attack == Attack::Shoot) {
    // Raise and fire: the discharge comes a little after the middle of each pass.
    attack.key(rig::kArmFront, AnimProperty::RotationZ, {{0, -70}, {p * 0.5f, -84}, {p * 0.62f, -74}, {p, -70}})
        .key("rig/hips/torso/armF/forearmF/hand/weapon/flash", AnimProperty::Active,
             {{0, 0}, {p * 0.6f, 1}, {p * 0.6f + 0.06f, 0}})
        .event(p * 0.6f, "shotaudio")
        .event(p * 0.6f, "shot");
  } else {
    // Wind up and strike: the blow lands at the bottom of the swing.
    attack.key(rig::kArmFront, AnimProperty::RotationZ, {{0, -80}, {p * 0.4f, -170}, {p * 0.55f, -40}, {p, -80}})
        .key(rig::kTorso, AnimProperty::RotationZ, {{0, 0}, {p * 0.4f, -8}, {p * 0.55f, 10}, {p, 0}})
        .event(p * 0.55f, t.attack == Attack::PoliceBlow ? "policeman1" : "huligan");
  }
  // A flinch; looping, so a hit that lands during the flinch still ends in damageout.
  auto hit = ClipBuilder("hit", 0.3f, true)
                 .key(rig::kTorso, AnimProperty::RotationZ, {{0, 0}, {0.08f, -12}, {0.3f, 0}})
                 .key("rig/hips/torso/flash", AnimProperty::Active, {{0, 1}, {0.1f, 0}})
                 .event(0.3f, "damageout")
                 .done();
  auto fall = ClipBuilder("dead", 1.1f, false);
  // The assignment replaces the whole track list, so keys added to this builder earlier would be
  // lost; the sound event is added afterwards to this clip, not to the rig's.
  fall.clip->tracks = rig::fallClip(-1, 1.1f)->tracks;
  fall.event(0.1f, "audiodead");
  ControllerBuilder c("enemy", {"isWalking", "isWalkingStending", "isShooting", "isStending", "isDamage",
                                "isDamageStending", "isDead"});
  // The -1 given to the rig is the facing, left, where the player's characters pass +1; it is
  // unrelated to the -1 used as a source state below.
  int idle = c.state("stand", rig::standClip(-1));
  int walk = c.state("walk", rig::walkClip(-1, false, 0.8f));
  int att = c.state("attack", attack.done());
  int hurt = c.state("hit", hit);
  int dead = c.state("dead", fall.done());
  // A source of -1 means whatever state is current, so a hit or a death can cut an attack short,
  // before its shot or blow if it comes early enough. A flinch leads back to standing, not to the
  // interrupted state, so walking or attacking has to be asked for again.
  c.when(-1, dead, {{"isDead", true}})
      .when(-1, hurt, {{"isDamage", true}})
      .when(hurt, idle, {{"isDamageStending", true}})
      .when(idle, att, {{"isShooting", true}})
      .when(walk, att, {{"isShooting", true}})
      .when(idle, walk, {{"isWalking", true}})
      .when(walk, idle, {{"isWalkingStending", true}})
      .when(att, idle, {{"isStending", true}});
  return c.done();
}

}  // namespace

std::array<const Template*, 9> buildEnemies(Scene& s, Art art) {
  std::array<const Template*, 9> out{};
  for (std::size_t i = 0; i < kEnemies.size(); ++i) {
    const EnemyTuning& t = kEnemies[i];
    const Template* bullet = t.attack == Attack::Shoot ? bulletTemplate(s, t.bulletTag, art) : nullptr;
    ControllerRef control = enemyController(t);
    // Everything a copy needs is looked up here, once, not at every spawn.
    const std::string look(t.look);
    const std::string rigArt = "enemies/" + look;
    const art::WeaponLook weapon = art::weapon(t.weapon);
    const std::string weaponImage = "enemies/weapons/" + std::string(t.weapon);
    std::array<ClipRef, 4> deadsound;  // three cries; the fourth slot stays silent
    for (int d = 0; d < 3; ++d) deadsound[std::size_t(d)] = sounds::get("deadsound." + look + "." + std::to_string(d));
    const ClipTakes shotSound = sounds::enemyShots(t.weapon);
    out[i] = s.addTemplate(look, [&s, &t, art, bullet, control, rigArt, weapon, weaponImage, deadsound,
                                  shotSound](Object& root) {
      root.setTag("Enemy");
      Object& body = node(s, "enemy", &root);
      rig::build(s, body, rigArt, kEnemyParts + 0, -1, 0.9f * t.size, art);
      Object& hand = *body.child(rig::kHandFront);
      Object& gun = art::part(art, s, "weapon", &hand, weaponImage, weapon.size, {0, 0, 0}, weapon.pivot,
                              kEnemyParts + 9);
      Object& muzzle = node(s, "BulletPos", &gun, {-0.75f * weapon.size.x, 0.35f * weapon.size.y, 0});
      if (!weapon.melee) {
        Object& flash = art::part(art, s, "flash", &gun, "fx/muzzle_flash", {1.8f, 1.2f},
                                  {-0.75f * weapon.size.x - 0.8f, 0.35f * weapon.size.y, 0}, {0.5f, 0.5f},
                                  kEnemyParts + 10);
        flash.transform.euler.y = 180;  // the flash art points right; these guns point left
        flash.setActive(false);
      }
      Object& hitFlash = art::part(art, s, "flash", body.child(rig::kTorso), "fx/hit_flash", {2.2f, 2.2f},
                                   {0, 3.5f, 0}, {0.5f, 0.5f}, kEnemyParts + 11);
      hitFlash.setActive(false);

      root.add<Rigidbody2D>().type = BodyType::Kinematic;
      auto& box = root.add<BoxCollider2D>();
      box.size = {3.4f * t.size, 14.f * t.size};
      box.offset = {0, 7.f * t.size};
      box.layer = kEnemy;
      root.add<AudioSource>();
      auto& e = root.add<Enemy>();
      e.deadsound = deadsound;
      e.plusscore = t.score;
      e.plusBullet = t.bulletReward;
      e.enemy = body;
      e.speed = t.startSpeed;
      e.distance0 = t.distanceMin;
      e.distance1 = t.distanceMax;
      e.deltatime = t.waitSeconds;
      e.Bulletpref = bullet;
      e.BulletPos = muzzle;
      e.enemyHP = t.health;
      e.audioshot = shotSound;
      root.add<Fallen>();
      animator(body, control,
               {{"shot", [&e] { e.shot(); }},
                {"shotaudio", [&e] { e.shotaudio(); }},
                {"policeman1", [&e] { e.policeman1(); }},
                {"huligan", [&e] { e.huligan(); }},
                {"damageout", [&e] { e.damageout(); }},
                {"audiodead", [&e] { e.audiodead(); }}});
    });
  }
  return out;
}

}  // namespace ct::street
