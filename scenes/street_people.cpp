// The player's two characters: the man and the woman, each a rig with its body
// animations, the fourteen guns it can hold, six head wears and three blood splashes;
// and the player's bullet.

#include <string>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "player/bullet_move.h"
#include "player/men.h"
#include "player/mendamage.h"
#include "player/shot.h"
#include "player/bloodanimation.h"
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

// The gun's state machine: its shooting clip discharges `shotsPerSecond` times a second
// (a "shot" event each pass, with a muzzle flash and a kick), its reloading clip tips
// the gun down and plays the reload sound.
ControllerRef gunController(const GunTuning& g, Vec2 size) {
  float period = 1.f / g.shotsPerSecond;
  float kick = -0.08f * size.x;
  auto shoot = ClipBuilder("shoot", period, true)
                   .key("flash", AnimProperty::Active, {{0, 1}, {std::min(0.05f, period * 0.5f), 0}})
                   .key("", AnimProperty::PositionX, {{0, kick}, {std::min(0.08f, period * 0.8f), 0}})
                   .event(0, "shot")
                   .done();
  auto reload = ClipBuilder("reload", 0.7f, false)
                    .key("", AnimProperty::RotationZ, {{0, 0}, {0.15f, -35}, {0.55f, -35}, {0.7f, 0}})
                    .key("flash", AnimProperty::Active, {{0, 0}})
                    .event(0.05f, "reload")
                    .done();
  auto idle = ClipBuilder("idle", 1.f, true)
                  .key("", AnimProperty::RotationZ, {{0, 0}})
                  .key("", AnimProperty::PositionX, {{0, 0}})
                  .key("flash", AnimProperty::Active, {{0, 0}})
                  .done();
  ControllerBuilder c("gun", {"isShooting", "isStending", "isReloading", "isReloadingSteding"});
  int sIdle = c.state("idle", idle);
  int sShoot = c.state("shoot", shoot);
  int sReload = c.state("reload", reload);
  c.when(-1, sReload, {{"isReloading", true}})
      .when(sIdle, sShoot, {{"isShooting", true}})
      .when(sShoot, sIdle, {{"isStending", true}})
      .when(sReload, sIdle, {{"isReloadingSteding", true}});
  return c.done();
}

Object& buildGun(Scene& s, Object& hand, int index, const Template* bullet, Art art) {
  const GunTuning& g = kGuns[std::size_t(index)];
  const Vec2 size = art::gunSize(g.family);
  // Grip at a quarter of the length from the back and a quarter of the height from the
  // bottom. Bullets leave from the grip and run out along the barrel, so an enemy
  // standing closer than the barrel is long is still hit; the flash is at the front.
  Object& gun = art::part(art, s, std::string(g.key), &hand, "guns/" + std::string(g.key), size, {0, 0, 0},
                          {0.25f, 0.25f}, kPlayer + 10);
  gun.setActive(false);
  Object& muzzle = node(s, "BulletPos", &gun, {0, 0.35f * size.y, 0});
  Object& flash = art::part(art, s, "flash", &gun, "fx/muzzle_flash", {2.f, 1.4f},
                            {0.75f * size.x + 0.9f, 0.35f * size.y, 0}, {0.5f, 0.5f}, kPlayer + 11);
  flash.setActive(false);
  gun.add<AudioSource>();
  auto& shot = gun.add<Shot>();
  shot.Bullet = bullet;
  shot.BulletPos = muzzle;
  shot.audioshot = sounds::gunShots(std::size_t(index));
  shot.audioreloading = sounds::get("audioreloading");
  shot.period = 1.f / g.shotsPerSecond;
  animator(gun, gunController(g, size), {{"shot", [&shot] { shot.shot(); }},
                                         {"reload", [&shot] { shot.reload(); }}});
  return gun;
}

ControllerRef bodyController() {
  ControllerBuilder c("body", {"isWalking", "isStending", "Dead"});
  int stand = c.state("stand", rig::standClip(+1));
  int walk = c.state("walk", rig::walkClip(+1, true, 0.8f));
  // The "dead" event pays the battle's coins as the fall begins, in the frame of the
  // death: the game-over menu's buttons can be pressed from the next frame on, and
  // every way out of the menu loads a scene that would cut a later payment off.
  auto fall = ClipBuilder("dead", 1.0f, false);
  auto base = rig::fallClip(+1, 1.0f);
  fall.clip->tracks = base->tracks;
  fall.event(0, "dead").event(0.05f, "deadaudio");
  int dead = c.state("dead", fall.done());
  c.when(-1, dead, {{"Dead", true}})
      .when(stand, walk, {{"isWalking", true}})
      .when(walk, stand, {{"isStending", true}});
  return c.done();
}

// A splash grows and fades over half a second, then hides itself; it loops so that a
// later hit, which shows it again, plays it again. Only a drawn splash has a colour to fade.
ControllerRef bloodController(Art art) {
  ClipBuilder splash("splash", 0.5f, true);
  splash.key("", AnimProperty::ScaleX, {{0, 0.4f}, {0.15f, 1.1f}, {0.5f, 1.2f}})
      .key("", AnimProperty::ScaleY, {{0, 0.4f}, {0.15f, 1.1f}, {0.5f, 1.2f}});
  if (art == Art::Drawn) splash.key("", AnimProperty::Alpha, {{0, 1}, {0.3f, 1}, {0.5f, 0}});
  splash.event(0.5f, "bloodfalse");
  ControllerBuilder c("blood", {});
  c.state("splash", splash.done());
  return c.done();
}

}  // namespace

void bulletBody(Object& root, Vec2 hitbox, int layer) {
  root.add<Rigidbody2D>().type = BodyType::Dynamic;
  auto& box = root.add<BoxCollider2D>();
  box.size = hitbox;
  box.layer = layer;
}

const Template* buildPlayerBullet(Scene& s, Art art) {
  return s.addTemplate("Bullet", [art](Object& root) {
    root.setTag("Bullet");
    art::playerBullet(art, root);
    bulletBody(root, {1.f, 0.4f}, kPlayerBullet);
    root.add<BulletMove>();
    root.add<FacesFlight>();  // after BulletMove, which sets the velocity at its start
  });
}

Character buildCharacter(Scene& s, int gender, const Template* bullet, Art art) {
  const bool man = gender == 0;
  const std::string folder = man ? "people/man" : "people/woman";
  Character c;
  c.root = &node(s, man ? "Men" : "Women", nullptr, {0, kGroundY, 0});
  c.root->setActive(false);
  Object& body = node(s, man ? "Menanim" : "Womenanim", c.root);
  c.body = &body;
  body.setTag(man ? "men" : "women");
  rig::build(s, body, folder, kPlayer, +1, man ? 0.9f : 0.86f, art);

  body.add<Rigidbody2D>().type = BodyType::Kinematic;
  auto& box = body.add<BoxCollider2D>();
  box.size = {3.6f, 14.f};
  box.offset = {0, 7.f};
  box.layer = kPlayerBody;
  body.add<AudioSource>();
  body.add<Men>();

  Object& head = *body.child(rig::kHead);
  c.helmets[0] = &node(s, "helmet0", &head);  // no helmet: nothing drawn
  for (int h = 1; h <= 5; ++h) {
    c.helmets[std::size_t(h)] = &art::part(art, s, "helmet" + std::to_string(h), &head,
                                           "helmets/helmet" + std::to_string(h), {3.8f, 2.6f}, {0, 1.0f, 0},
                                           {0.5f, 0.f}, kPlayer + 6);
  }
  for (Object* h : c.helmets) h->setActive(false);

  Object& hand = *body.child(rig::kHandFront);
  for (int g = 0; g < 14; ++g) c.guns[std::size_t(g)] = &buildGun(s, hand, g, bullet, art);

  Object& torso = *body.child(rig::kTorso);
  const Vec3 spots[3] = {{0.6f, 3.8f, 0}, {-0.4f, 2.2f, 0}, {0.3f, 5.2f, 0}};
  auto bloodControl = bloodController(art);
  for (int i = 0; i < 3; ++i) {
    Object& b = art::part(art, s, "blood" + std::to_string(i), &torso, "fx/blood" + std::to_string(i + 1),
                          {2.4f, 2.4f}, spots[i], {0.5f, 0.5f}, kPlayer + 9);
    auto& handler = b.add<bloodanimation>();
    animator(b, bloodControl, {{"bloodfalse", [&handler] { handler.bloodfalse(); }}});
    b.setActive(false);
    c.blood[std::size_t(i)] = &b;
  }

  auto& damage = body.add<Mendamage>();
  for (int i = 0; i < 3; ++i) damage.blood[std::size_t(i)] = *c.blood[std::size_t(i)];
  damage.leftsound = sounds::get("leftsound");
  damage.rightsound = sounds::get("rightsound");
  damage.deadsound = sounds::get(man ? "deadsound.man" : "deadsound.woman");
  animator(body, bodyController(), {{"leftaudio", [&damage] { damage.leftaudio(); }},
                                    {"rightaudio", [&damage] { damage.rightaudio(); }},
                                    {"deadaudio", [&damage] { damage.deadaudio(); }},
                                    {"dead", [&damage] { damage.dead(); }}});
  return c;
}

}  // namespace ct::street
