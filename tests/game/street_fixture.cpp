/*
 * Builds a small street scene in code and drives it frame by frame for the battle tests. The
 * controller builders make state machines whose clips fire named events, and the scene builders
 * bind those names to component methods, so that a run of frames leads from a parameter to a clip,
 * to its event, to the game's logic. buildStreet wires everything together when the scene opens,
 * in an order that matters because later steps look up objects made by earlier ones. Street owns
 * the store and the engine, and its settings are read when open is called. Enemies are not part of
 * the built scene: a test registers a recipe and places copies itself.
 */
#include "street_fixture.h"

#include <cassert>

#include "enemies/enemy_bullet_move.h"
#include "enemies/train.h"
#include "flow/gameovertimescale.h"
#include "flow/scenechangeeffect.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "player/bloodanimation.h"
#include "player/bullet_move.h"
#include "player/shot.h"

namespace ct::test {

namespace {

// Each event is a time in seconds from the clip's start and a name. The name has to match a string
// given to the Animator's bind on the object that plays the clip, since that string is the sole
// link between the two.
std::shared_ptr<AnimClip> animClip(std::string name, float length, bool loop,
                                   std::vector<AnimEvent> events = {}) {
  auto c = std::make_shared<AnimClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  c->events = std::move(events);
  return c;
}

// A controller with these parameters and a single still state.
ControllerRef still(std::string name, std::vector<std::string> parameters) {
  auto c = std::make_shared<AnimController>();
  c->name = std::move(name);
  c->parameters = std::move(parameters);
  // With one state and no transitions, the parameters exist for the logic to set, and setting them
  // changes no state.
  c->states = {{"still", animClip("still", 1, true)}};
  return c;
}

// Idle, shooting (a discharge every 0.1 s) and reloading.
ControllerRef gunController() {
  auto c = std::make_shared<AnimController>();
  c->name = "gun";
  c->parameters = {"isShooting", "isStending", "isReloading", "isReloadingSteding"};
  c->states = {{"idle", animClip("idle", 1, true)},
               {"shooting", animClip("shooting", 0.1f, true, {{0.05f, "shot"}})},
               {"reloading", animClip("reloading", 0.5f, false, {{0.1f, "reload"}})}};
  // A transition is a source index, a target index and its conditions, the indexes counting into
  // the states above: 0 idle, 1 shooting, 2 reloading. Reordering the states means renumbering
  // these. Shooting and reloading have no direct link, so a gun that is shooting must first drop
  // isShooting and pass through idle before it can reload.
  c->transitions = {{0, 1, {{"isShooting", true}}},
                    {1, 0, {{"isShooting", false}}},
                    {0, 2, {{"isReloading", true}}},
                    {2, 0, {{"isReloading", false}}}};
  return c;
}

// Standing, and a death whose "dead" event pays the coins before it ends.
ControllerRef bodyController() {
  auto c = std::make_shared<AnimController>();
  c->name = "body";
  c->parameters = {"isWalking", "isStending", "Dead"};
  c->states = {{"stand", animClip("stand", 1, true)},
               {"die", animClip("die", 1, false, {{0.2f, "deadaudio"}, {0.6f, "dead"}})}};
  // A source of -1 means any state. Nothing leads out of "die", so the body stays there once Dead
  // is set.
  c->transitions = {{-1, 1, {{"Dead", true}}}};
  return c;
}

// A menu or cover that plays one clip once its parameter is set, ending in `event`.
ControllerRef oneShot(std::string name, std::vector<std::string> parameters,
                      std::string when, float length, std::string event) {
  // The event sits at `length`, the very end of the clip, so whatever is bound to it runs when the
  // animation is over: 0.5 s after the start for the cover. `when` must be one of `parameters`. No
  // transition leads back to "rest", so the clip is not played again by setting the parameter a
  // second time.
  auto c = std::make_shared<AnimController>();
  c->name = std::move(name);
  c->parameters = std::move(parameters);
  c->states = {{"rest", animClip("rest", 1, true)},
               {"play", animClip("play", length, false, {{length, std::move(event)}})}};
  c->transitions = {{0, 1, {{std::move(when), true}}}};
  return c;
}

// The attack clip loops every 0.5 s with its events at 0.25 s, so an enemy held in isShooting acts
// at about 0.25 s, 0.75 s, 1.25 s and so on. A striker's clip carries the blow alone, the other
// kind a sound and a bullet at the same moment.
ControllerRef enemyController(bool striker) {
  auto c = std::make_shared<AnimController>();
  c->name = "enemy";
  c->parameters = {"isWalking", "isWalkingStending", "isShooting", "isStending",
                   "isDamage",  "isDamageStending",  "isDead"};
  std::vector<AnimEvent> attack = striker
      ? std::vector<AnimEvent>{{0.25f, "policeman1"}}
      : std::vector<AnimEvent>{{0.25f, "shotaudio"}, {0.25f, "shot"}};
  c->states = {{"idle", animClip("idle", 1, true)},
               {"attack", animClip("attack", 0.5f, true, std::move(attack))},
               {"hit", animClip("hit", 0.2f, false, {{0.2f, "damageout"}})},
               {"die", animClip("die", 1, false, {{0.1f, "audiodead"}})}};
  // Death and damage can interrupt any state. A hit goes back to idle, not to the attack, and just
  // when isDamage is cleared; the "damageout" event at the end of the hit clip gives the enemy its
  // chance to do that. "die" has no way out.
  c->transitions = {{-1, 3, {{"isDead", true}}},
                    {-1, 2, {{"isDamage", true}}},
                    {2, 0, {{"isDamage", false}}},
                    {0, 1, {{"isShooting", true}}},
                    {1, 0, {{"isShooting", false}}}};
  return c;
}

// The active flag is the child's own: a child made active under an inactive parent still doesn't
// show until the parent is switched on.
Object& child(Scene& s, Object& parent, std::string name, bool active = true) {
  Object& o = s.create(std::move(name), &parent);
  o.setActive(active);
  return o;
}

Label& label(Scene& s, Object& parent, std::string name) {
  return child(s, parent, std::move(name)).add<Label>();
}

// Returns the Animator so that a bind can be chained onto the call.
Animator& animator(Object& o, ControllerRef c) {
  Animator& a = o.add<Animator>();
  a.controller = std::move(c);
  return a;
}

// A character: a root that walks, a body that turns, fourteen guns and six head wears.
Object& character(Scene& s, const StreetSettings& set, const Template* bullet, const char* root,
                  const char* body, const char* tag, Guns& guns, bool man) {
  Object& r = s.create(root);
  r.transform.position = {set.manX, 0, 0};
  // The whole character is hidden through its root. The body below is left active, so activating
  // the root is enough to show it, while guns, head wear and blood stay off until switched on one
  // by one.
  r.setActive(false);
  Object& b = child(s, r, body);
  b.setTag(tag);
  Animator& anim = animator(b, bodyController());
  b.add<AudioSource>();
  b.add<Rigidbody2D>().type = BodyType::Kinematic;
  b.add<BoxCollider2D>().size = {4, 20};
  Mendamage& damage = b.add<Mendamage>();
  damage.leftsound = clip("leftsound");
  damage.rightsound = clip("rightsound");
  damage.deadsound = clip("deadsound");
  damage.gocoin = label(s, b, "gocoin");
  for (int i = 0; i < 3; ++i) {
    Object& splash = child(s, b, "blood" + std::to_string(i), false);
    splash.add<bloodanimation>();
    damage.blood[std::size_t(i)] = splash;
  }
  // The lambdas hold a reference to the component, which lives on the same object as the Animator
  // that calls them. In the death clip "deadaudio" comes at 0.2 s and "dead" at 0.6 s, so the
  // sound precedes the payment.
  anim.bind("dead", [&damage] { damage.dead(); });
  anim.bind("deadaudio", [&damage] { damage.deadaudio(); });
  // `guns` is shared by both characters, and `man` picks which of its arrays this call fills.
  // buildStreet therefore calls this function once with true and once with false; index g means
  // the same gun number in both arrays.
  for (int g = 0; g < Guns::kGunCount; ++g) {
    Object& gun = child(s, b, "gun" + std::to_string(g), false);
    Animator& ga = animator(gun, gunController());
    gun.add<AudioSource>();
    Shot& shot = gun.add<Shot>();
    shot.Bullet = bullet;
    shot.BulletPos = child(s, gun, "BulletPos");
    shot.BulletPos->transform.position = {8, 2, 0};
    shot.audioshot = clip("audioshot");
    shot.audioreloading = clip("audioreloading");
    ga.bind("shot", [&shot] { shot.shot(); });
    ga.bind("reload", [&shot] { shot.reload(); });
    (man ? guns.gunman : guns.gunwoman)[std::size_t(g)] = gun;
  }
  for (int h = 0; h < Guns::kHeadWearCount; ++h)
    (man ? guns.helmetman : guns.helmetwomen)[std::size_t(h)] =
        child(s, b, "helmet" + std::to_string(h), false);
  return r;
}

// Needs "/GameManager" to exist already, because the cover's effect looks it up, and creates the
// "Canvas" that buildControls and buildCounters look up in turn.
void buildMenus(Scene& s, MenuManager& menu) {
  Object& canvas = s.create("Canvas");
  menu.StartMenu = child(s, canvas, "StartMenu");
  menu.ChooseGender = child(s, canvas, "ChooseGender");
  menu.Pause = child(s, canvas, "Pause");
  menu.ControlButton = child(s, canvas, "ControlButton");
  Object& gameOver = child(s, canvas, "GameOvermenu");
  Gameovertimescale& stop = gameOver.add<Gameovertimescale>();
  // The event name and the bound name must be spelled alike, odd spelling included, or the end of
  // the clip would not reach the component.
  animator(gameOver, oneShot("gameover", {"Gameover"}, "Gameover", 1.0f, "GameOversclae"))
      .bind("GameOversclae", [&stop] { stop.GameOversclae(); });
  menu.GameOvermenu = gameOver;
  menu.RewardButton = child(s, canvas, "RewardButton", false);
  menu.Rewardingtext = label(s, canvas, "Rewardingtext");
  Object& add = child(s, canvas, "add");
  menu.add = add;
  for (int i = 0; i < 3; ++i) {
    menu.mpk[std::size_t(i)] = child(s, add, "mpk" + std::to_string(i), false);
    menu.madr[std::size_t(i)] = child(s, add, "madr" + std::to_string(i), false);
    menu.mfak[std::size_t(i)] = child(s, add, "mfak" + std::to_string(i), false);
  }
  Object& painkill = child(s, canvas, "Painkill", false);
  menu.Painkill = painkill;
  menu.Pkline = child(s, painkill, "Pkline");

  Object& cover = child(s, canvas, "scenechange");
  Scenechangeeffect& effect = cover.add<Scenechangeeffect>();
  effect.gamemanager = s.findAny("/GameManager");
  animator(cover, oneShot("cover", {"scenein", "sceneout"}, "sceneout", 0.5f, "scenego"))
      .bind("scenego", [&effect] { effect.scenego(); });
  menu.scenechange = cover;
}

// Runs after buildMenus, which makes the ControlButton object; the lookup's result is dereferenced
// straight away.
void buildControls(Scene& s, Person& person, Guns& guns) {
  Object& controls = *s.findAny("/Canvas/ControlButton");
  person.LeftButton = child(s, controls, "LeftButton");
  person.RightButton = child(s, controls, "RightButton");
  guns.ShotButton = child(s, controls, "ShotButton");
  Object& hp = child(s, controls, "Hp");
  animator(hp, still("hp", {"Hpblink", "Hpblinkout"}));
  person.Hp = hp;
  person.HPline = child(s, hp, "HPline");
  guns.Bullets = label(s, controls, "Bullets");
}

// Also depends on the canvas from buildMenus. The ScoreManager gets a root object of its own
// instead of joining the components on GameManager.
void buildCounters(Scene& s) {
  Object& canvas = *s.findAny("/Canvas");
  ScoreManager& scores = s.create("ScoreManager").add<ScoreManager>();
  scores.highscore = label(s, canvas, "highscore");
  scores.pausescore = label(s, canvas, "pausescore");
  scores.score = label(s, canvas, "score");
  scores.goscore = label(s, canvas, "goscore");
  scores.coin = label(s, canvas, "coin");
  scores.freecoin = label(s, canvas, "freecoin");
}

void buildStreet(Scene& s, const StreetSettings& set) {
  // Registered before the characters are built, since each of their guns stores this pointer.
  const Template* bullet = s.addTemplate("Bullet", [](Object& o) {
    o.setTag("Bullet");
    o.add<Rigidbody2D>().type = BodyType::Dynamic;
    o.add<BoxCollider2D>().size = {2, 1};
    o.add<BulletMove>();
  });
  Object& manager = s.create("GameManager");
  MenuManager& menu = manager.add<MenuManager>();
  Person& person = manager.add<Person>();
  Guns& guns = manager.add<Guns>();
  TrainMove& trains = manager.add<TrainMove>();
  EnemyMaker& maker = manager.add<EnemyMaker>();
  AudioSource& source = manager.add<AudioSource>();
  menu.buttonsource = source;
  menu.buttonsound = clip("buttonsound");
  guns.nobullet = clip("nobullet");
  guns.BulletM.fill(set.magazine);
  guns.BulletCount.fill(set.spare);
  guns.reloadtime.fill(set.reloadTime);
  person.speed = set.walkSpeed;

  Object& street = s.create("Street");
  menu.city = animator(street, still("city", {"city"}));
  buildMenus(s, menu);
  buildControls(s, person, guns);
  buildCounters(s);

  Object& men = character(s, set, bullet, "Men", "Menanim", "men", guns, true);
  Object& women = character(s, set, bullet, "Women", "Womenanim", "women", guns, false);
  // Index 0 is the man and 1 the woman, in both arrays and in the camera's targets below; keep the
  // three in step. The child names must be those passed to character above.
  person.mainpersonmove = {men, women};
  person.mainperson = {*men.child("Menanim"), *women.child("Womenanim")};

  Object& camera = s.create("Camera");
  CameraFollow& follow = camera.add<CameraFollow>();
  follow.target = {men, women};
  follow.smoothSpeed = 0.1f;
  follow.offset = {15.6f, 20, -10};

  // The spawner's templates are plain markers here: the enemy tests make their own.
  maker.EnemyPos = s.create("EnemyPos");
  // With the default manX of 100, the two enemy points lie 200 to the right of the characters and
  // 180 to their left.
  maker.EnemyPos->transform.position = {300, 0, 0};
  maker.EnemyPos2 = s.create("EnemyPos2");
  maker.EnemyPos2->transform.position = {-80, 0, 0};
  for (int i = 0; i < EnemyMaker::kTemplateCount; ++i) {
    const std::string name = "enemy" + std::to_string(i);
    maker.enemy[std::size_t(i)] = s.addTemplate(name, [](Object& o) { o.setTag("spawned"); });
  }
  trains.TrainPos = s.create("TrainPos");
  trains.TrainPos->transform.position = {700, 0, 0};
  trains.TrainPref = s.addTemplate("train", [](Object& o) {
    o.setTag("train");
    o.add<Train>().speed = 1;
    AudioSource& sound = o.add<AudioSource>();
    sound.clip = clip("trainsound");
    sound.loop = true;
  });
}

}  // namespace

// The name is what counts here: Street::plays asks the audio how often a clip of that name was
// played. The single zero sample keeps the clip silent but not empty. Each call makes a new clip,
// even for a name used before.
ClipRef clip(const std::string& name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples = {0.f};
  return c;
}

// The store is declared before the engine in the class, so it is constructed first and destroyed
// last, as the engine is built on it. No scene is open yet, which leaves a test room to set keys
// and settings.
Street::Street(StreetSettings s, std::uint64_t seed) : engine(store, seed), settings(s) {
  engine.log().setEcho(false);
}

// The scene builder captures a copy of the settings, so changing `settings` after this call
// doesn't alter the street that was built or a later rebuild of it.
void Street::open() {
  const StreetSettings set = settings;
  engine.scenes().add(0, "street", [set](Scene& s) { buildStreet(s, set); });
  for (int n = 1; n <= 3; ++n) engine.scenes().add(n, "screen", [](Scene& s) { s.create("Screen"); });
  engine.scenes().openNow(0);
}

// At the default step 60 frames make one second, so an event 0.6 s into a clip takes about 36
// frames to come.
void Street::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine.frame(dt);
}

// Opens the scene itself, so settings and saved keys must be in place before the call. The frame
// before the tap lets the components start; the one after lets the battle take up what the tap
// switched on.
void Street::startBattle() {
  open();
  frames(1);
  menu().TapToStart();
  frames(1);
}

Object& Street::find(std::string_view path) {
  Object* o = scene().findAny(path);
  assert(o && "no such object in the test street");
  return *o;
}

// Call it with a scene open, as both templates are registered there. The bullet comes first
// because the enemy's recipe keeps its pointer. The recipes run later, when a copy is made, so
// they capture the settings and the tag by value and don't depend on the caller's object still
// existing.
const Template* Street::enemyTemplate(const EnemySettings& e) {
  Scene& s = scene();
  const Template* bullet = s.addTemplate("EnemyBullet", [tag = e.bulletTag](Object& o) {
    o.setTag(tag);
    o.add<Rigidbody2D>().type = BodyType::Dynamic;
    o.add<BoxCollider2D>().size = {2, 1};
    o.add<EnemyBulletMove>();
  });
  return s.addTemplate("Enemy", [e, bullet](Object& root) {
    Scene& sc = root.scene();
    root.setTag("enemy");
    root.add<Rigidbody2D>().type = BodyType::Kinematic;
    root.add<BoxCollider2D>().size = {4, 20};
    root.add<AudioSource>();
    Enemy& enemy = root.add<Enemy>();
    Object& body = sc.create("body", &root);
    Animator& anim = body.add<Animator>();
    anim.controller = enemyController(e.striker);
    Object& muzzle = sc.create("BulletPos", &body);
    muzzle.transform.position = {-3, 2, 0};
    enemy.enemy = body;
    enemy.BulletPos = muzzle;
    enemy.Bulletpref = bullet;
    enemy.enemyHP = e.hp;
    enemy.plusscore = e.plusscore;
    enemy.plusBullet = e.plusBullet;
    enemy.speed = e.speed;
    enemy.distance0 = e.distance0;
    enemy.distance1 = e.distance1;
    enemy.deltatime = e.deltatime;
    enemy.audioshot = clip("enemyshot");
    for (int i = 0; i < 3; ++i) enemy.deadsound[std::size_t(i)] = clip("enemydead");
    // All five events are bound for either kind of enemy; the attack clip chosen by `striker`
    // decides which of them fire.
    anim.bind("shot", [&enemy] { enemy.shot(); });
    anim.bind("shotaudio", [&enemy] { enemy.shotaudio(); });
    anim.bind("policeman1", [&enemy] { enemy.policeman1(); });
    anim.bind("damageout", [&enemy] { enemy.damageout(); });
    anim.bind("audiodead", [&enemy] { enemy.audiodead(); });
  });
}

// The Enemy component sits on the template's root, so `t` must come from enemyTemplate; a template
// without that component would leave nothing to dereference.
Enemy& Street::spawnEnemy(const Template& t, float x) {
  return *scene().instantiate(t, {x, 0, 0}).get<Enemy>();
}

}  // namespace ct::test
