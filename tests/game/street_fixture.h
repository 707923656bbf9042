#pragma once
// A small street built for the tests: "/GameManager" with the driver and the four
// battle components, the two characters with their guns, head wear and blood, the
// menus and counters, the cover, the camera, spawn and train points, and templates.
// Everything is named as the real street names it, with controllers that have the
// parameters and events the logic relies on; nothing is drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/enemy.h"
#include "enemies/enemy_maker.h"
#include "enemies/train_move.h"
#include "flow/menu_manager.h"
#include "flow/score_manager.h"
#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "player/camera_follow.h"
#include "player/guns.h"
#include "player/mendamage.h"
#include "player/person.h"

namespace ct::test {

constexpr float kFrame = 1.f / 60;

// Values the street's tuning table would give, the same for all fourteen guns.
struct StreetSettings {
  int magazine = 30;
  int spare = 90;
  float reloadTime = 1.0f;
  float walkSpeed = 2;
  float manX = 100;
};

// An enemy recipe for the tests, made with `enemyTemplate`.
struct EnemySettings {
  float hp = 30;
  int plusscore = 100;
  int plusBullet = 5;
  float speed = 0;  // the template's starting speed
  float distance0 = 10, distance1 = 10;
  float deltatime = 0.5f;
  std::string bulletTag = "BulletP3";
  bool striker = false;  // a blow (policeman1) instead of a bullet in its attack
};

ClipRef clip(const std::string& name);

class Street {
 public:
  explicit Street(StreetSettings settings = {}, std::uint64_t seed = 1);

  // Builds scene 0 (and empty scenes 1 to 3 to leave for) and opens it.
  void open();
  void frames(int n, float dt = kFrame);
  // Opens the street and begins a battle, as the tap on the start menu does.
  void startBattle();

  Scene& scene() { return engine.scene(); }
  Object& find(std::string_view path);  // also inactive objects; asserts it exists
  template <class T>
  T& on(std::string_view path) {
    T* c = find(path).get<T>();
    EXPECT_TRUE(c) << path;
    return *c;
  }
  MenuManager& menu() { return on<MenuManager>("/GameManager"); }
  Person& person() { return on<Person>("/GameManager"); }
  Guns& guns() { return on<Guns>("/GameManager"); }
  EnemyMaker& maker() { return on<EnemyMaker>("/GameManager"); }
  Mendamage& manDamage() { return on<Mendamage>("/Men/Menanim"); }
  const std::string& text(std::string_view path) { return on<Label>(path).text(); }
  bool shown(std::string_view path) { return find(path).activeInHierarchy(); }
  int key(std::string_view k) const { return store.getInt(k); }
  void setKey(std::string_view k, int v) { store.setInt(k, v); }
  int plays(std::string_view clipName) { return engine.audio().count(clipName); }

  // A recipe for an enemy, registered with the open scene.
  const Template* enemyTemplate(const EnemySettings& e);
  Enemy& spawnEnemy(const Template& t, float x);

  SaveStore store{":memory:"};
  Engine engine;
  StreetSettings settings;
};

}  // namespace ct::test
