// Scene 0, the street: the start menu and every battle.

#include "scenes/street_scene.h"

#include "ads/ad_manager.h"
#include "enemies/enemy_maker.h"
#include "enemies/spawn_side.h"
#include "enemies/train_move.h"
#include "flow/menu_manager.h"
#include "flow/score_color.h"
#include "flow/score_manager.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "player/camera_follow.h"
#include "player/guns.h"
#include "player/person.h"
#include "player/view_fit.h"
#include "scenes/build.h"
#include "scenes/music.h"
#include "scenes/sounds.h"
#include "scenes/status_signs.h"
#include "scenes/street_parts.h"
#include "scenes/street_tuning.h"
#include "scenes/ui_kit.h"

namespace ct::street {

namespace {

using namespace build;

void setUpPhysics(Scene& s) {
  PhysicsWorld& w = s.physics();
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) w.setLayersTouch(a, b, false);
  w.setLayersTouch(kPlayerBullet, kEnemy, true);
  w.setLayersTouch(kPlayerBullet, kCatcher, true);
  w.setLayersTouch(kEnemyBullet, kPlayerBody, true);
  w.setLayersTouch(kEnemyBullet, kCatcher, false);
  // Enemy bullets that miss fly off the street and are removed at its bounds.
  w.setBounds({-220, -60, 780, 140});
}

// Triggers at both ends of the street catch the player's bullets that miss.
void buildCatchers(Scene& s) {
  for (float x : {-150.f, 700.f}) {
    Object& c = node(s, x < 0 ? "CatcherLeft" : "CatcherRight", nullptr, {x, 25, 0});
    auto& box = c.add<BoxCollider2D>();
    box.size = {4, 120};
    box.layer = kCatcher;
  }
}

}  // namespace

namespace {

void buildStreet(Scene& s, Art art) {
  setUpPhysics(s);
  const Template* bullet = buildPlayerBullet(s, art);
  std::array<const Template*, 9> enemies = buildEnemies(s, art);
  const Template* train = buildTrain(s, art);

  std::array<Character, 2> people = {buildCharacter(s, 0, bullet, art), buildCharacter(s, 1, bullet, art)};
  Object& trainPos = node(s, "TrainPos", nullptr, {640, 31, 0});
  buildCatchers(s);

  // The driver and the battle components, in this order: the painkiller countdown of the
  // driver runs before the character's death check.
  Object& gm = node(s, "GameManager", nullptr);
  gm.add<AudioSource>();
  auto& mm = gm.add<MenuManager>();
  auto& person = gm.add<Person>();
  auto& guns = gm.add<Guns>();
  auto& trains = gm.add<TrainMove>();
  auto& side = gm.add<SpawnSide>();
  auto& maker = gm.add<EnemyMaker>();
  Object& scoreObject = node(s, "ScoreManager", nullptr);
  scoreObject.add<ScoreManager>();
  auto& ads = node(s, "AdManager", nullptr).add<AdManager>();

  // The camera comes after the character, so it follows this frame's step.
  Object& camera = node(s, "Main Camera", nullptr, {15.6f, kCameraY, -10});
  camera.add<Camera>().height = kViewHeight;
  auto& follow = camera.add<CameraFollow>();
  follow.smoothSpeed = kCameraSmooth;
  follow.offset = {15.6f, kCameraY, -10};
  // Enemies come in just beyond the edges of the view, wherever the battle is; the view
  // places them there as it fits the screen.
  Object& spawnRight = node(s, "EnemyPos", &camera, {kViewReach + 30, kGroundY - kCameraY, 0});
  Object& spawnLeft = node(s, "EnemyPos2", &camera, {-kViewReach - 30, kGroundY - kCameraY, 0});

  Object& city = buildBackdrop(s, camera, art);
  auto& fit = camera.add<ViewFit>();
  fit.baseHeight = kViewHeight;
  fit.groundY = kGroundY;
  fit.cameraY = kCameraY;
  fit.reach = kViewReach;
  fit.spawnBeyond = kSpawnBeyond;
  fit.spawnRight = spawnRight;
  fit.spawnLeft = spawnLeft;
  if (Object* sky = city.child("skylayer")) fit.sky = *sky;

  mm.buttonsound = sounds::get("buttonsound");
  mm.buttonsource = Ref<AudioSource>(gm.get<AudioSource>());
  mm.city = Ref<Animator>(city.get<Animator>());
  for (int g = 0; g < 2; ++g) {
    const Character& c = people[std::size_t(g)];
    person.mainperson[std::size_t(g)] = *c.body;
    person.mainpersonmove[std::size_t(g)] = *c.root;
    follow.target[std::size_t(g)] = *c.root;
    for (int i = 0; i < 14; ++i)
      (g == 0 ? guns.gunman : guns.gunwoman)[std::size_t(i)] = *c.guns[std::size_t(i)];
    for (int i = 0; i < 6; ++i)
      (g == 0 ? guns.helmetman : guns.helmetwomen)[std::size_t(i)] = *c.helmets[std::size_t(i)];
  }
  person.speed = kPlayerSpeed;
  for (std::size_t i = 0; i < kGuns.size(); ++i) {
    guns.BulletM[i] = kGuns[i].magazine;
    guns.BulletCount[i] = kGuns[i].spare;
    guns.reloadtime[i] = kGuns[i].reloadSeconds;
  }
  guns.nobullet = sounds::get("nobullet");
  trains.TrainPref = train;
  trains.TrainPos = trainPos;
  maker.enemy = enemies;
  maker.EnemyPos = spawnRight;
  maker.EnemyPos2 = spawnLeft;
  side.point = spawnRight;
  side.leftShare = kFromLeftShare;

  Object& canvas = uiFill(s, "Canvas", nullptr);
  buildHud(s, canvas, gm, scoreObject, camera, people, ads);

  auto& night = city.add<ScoreColor>();
  night.nightcolor = Color::rgb(0xfff2a8);
  night.score = *canvas.child("ControlButton/score");
  city.get<Animator>()->bind("colorchange", [&night] { night.colorchange(); });

  // The battle's music while the battle is on (the character's component runs only
  // then), the menus' on the start menu.
  music::cue(s, [battle = Ref<Person>(person)] { return battle && battle->enabled(); });
  addStatusSigns(s);

  // Turned upright mid-battle, the battle pauses and waits for the player.
  kit::turnScreen(s, [&mm] {
    if (mm.ControlButton->activeSelf()) mm.GamePause();
  });
}

}  // namespace

void buildStreetScene(Scene& s) { buildStreet(s, Art::Drawn); }
void buildBareStreet(Scene& s) { buildStreet(s, Art::Bare); }

}  // namespace ct::street
