// The street at dusk, and the pictures of everyone and everything in it.

#include "scenes/street_art.h"

#include <utility>
#include <vector>

#include "platform/render/parallax.h"
#include "platform/render/render.h"
#include "scenes/street_parts.h"

namespace ct::street::art {

using namespace build;

// Bare keeps the name, parent and position and drops the rest, so the tree of objects and the
// paths through it are the same with or without pictures. A bare part gets no SpriteRenderer here.
Object& part(Art art, Scene& s, std::string name, Object* parent, std::string image, Vec2 size, Vec3 position,
             Vec2 pivot, int order, Color color) {
  if (art == Art::Bare) return node(s, std::move(name), parent, position);
  return spriteNode(s, std::move(name), parent, std::move(image), size, position, pivot, order, color);
}

namespace {

// A bullet's picture, on its template's root.
void bulletPicture(Art art, Object& root, const char* image, Vec2 size) {
  // The sprite goes on the root itself, not on a child, so a bare bullet is the same object
  // without this component.
  if (art == Art::Bare) return;
  auto& sprite = root.add<SpriteRenderer>();
  sprite.image = image;
  sprite.size = size;
  sprite.order = kBullets;
}

}  // namespace

Vec2 gunSize(GunFamily f) {
  switch (f) {
    case GunFamily::Pistol: return {2.4f, 1.4f};
    case GunFamily::Revolver: return {2.9f, 1.5f};
    case GunFamily::Smg: return {3.6f, 2.0f};
    case GunFamily::Shotgun: return {6.0f, 1.6f};
    case GunFamily::Rifle: return {6.4f, 2.0f};
    case GunFamily::Heavy: return {7.4f, 2.4f};
  }
  // Reached only by a value outside the listed families, which gets the pistol's size.
  return {2.4f, 1.4f};
}

// The pivot is a fraction of the picture: the bat is held 0.1 of the way up its 4.2, so 0.42 from
// its lower end, and the guns three quarters along and a quarter up.
WeaponLook weapon(std::string_view name) {
  if (name == "bat") return {{0.6f, 4.2f}, {0.5f, 0.1f}, true};
  if (name == "baton") return {{0.5f, 3.5f}, {0.5f, 0.1f}, true};
  if (name == "knife") return {{0.5f, 1.6f}, {0.5f, 0.15f}, false};
  if (name == "shotgun") return {{5.5f, 1.5f}, {0.75f, 0.25f}, false};
  if (name == "smg") return {{3.4f, 1.9f}, {0.75f, 0.25f}, false};
  if (name == "rifle") return {{6.2f, 1.9f}, {0.75f, 0.25f}, false};
  // A name not matched above ends here without an error and gets this small gun.
  return {{2.2f, 1.3f}, {0.75f, 0.25f}, false};
}

// A streak that trails the bullet, long and bright enough to follow on a phone.
void playerBullet(Art art, Object& root) {
  bulletPicture(art, root, "fx/bullet", {3.6f, 0.5f});
  if (SpriteRenderer* s = root.get<SpriteRenderer>()) s->pivot = {0.85f, 0.5f};
}

// Both pictures have names short enough to be copied into every new bullet without
// touching the heap.
void enemyBullet(Art art, Object& root, bool knife) {
  // The knife's picture has its long side upright, the bullet's lies flat, so the two need
  // different turning to point along their flight.
  if (knife)
    bulletPicture(art, root, "fx/knife", {0.4f, 1.3f});
  else
    bulletPicture(art, root, "fx/enemy_bullet", {1.f, 0.3f});
}

// With the pivot at the lower left corner, each x is a left edge. The locomotive covers 0 to 44
// and the cars follow every 40.5, their width plus a gap of 0.5, so the last runs from 166 to 206.
// A change of picture width must be carried into these numbers.
void train(Scene& s, Object& root) {
  spriteNode(s, "loco", &root, "train/loco", {44, 11}, {0, 0, 0}, {0, 0}, kTrain);
  for (int i = 0; i < 4; ++i)
    spriteNode(s, "car" + std::to_string(i), &root, "train/car", {40, 11}, {44.5f + 40.5f * float(i), 0, 0},
               {0, 0}, kTrain);
}

namespace {

// The larger the factor, the more the layer goes along with the camera and the farther off it
// looks: 1 for the sky, 0.8 for the skyline, 0.45 for the buildings. The street gets a plain node
// and stays put.
Object& layer(Scene& s, const char* name, Object& city, Object& camera, float factor) {
  Object& o = node(s, name, &city);
  auto& p = o.add<Parallax>();
  p.camera = camera;
  p.factor = factor;
  return o;
}

// A row of tiles from `from` to `to`; returns how many.
int tiles(Scene& s, Object& parent, const char* name, std::initializer_list<const char*> images, Vec2 size,
          float from, float to, float y, int order) {
  int i = 0;
  std::vector<const char*> list(images);
  // Here x is a tile's left edge and only has to start before `to`, so the last tile may reach
  // past it: the skyline's 200-wide tiles start at -300, -100, 100 and 300 and end at 500. The
  // pictures repeat in turn, so `images` must not be empty, and size.x must be above zero or the
  // loop would not end.
  for (float x = from; x < to; x += size.x, ++i)
    spriteNode(s, std::string(name) + std::to_string(i), &parent, list[std::size_t(i) % list.size()], size,
               {x, y, 0}, {0, 0}, order);
  return i;
}

// Ninety seconds from dusk to night: the sky cools and darkens, the far layers sink into
// silhouette, stars come out.
void darken(ClipBuilder& evening, int skylineTiles, int buildingTiles) {
  // Paths start below "City" and must match the names given in scenery(). Blue falls least, which
  // makes the sky colder as it darkens; the stars stay clear until 40 and are full at 70.
  evening.key("skylayer/sky", AnimProperty::ColorR, {{0, 1.f}, {60, 0.32f}, {90, 0.25f}})
      .key("skylayer/sky", AnimProperty::ColorG, {{0, 1.f}, {60, 0.38f}, {90, 0.3f}})
      .key("skylayer/sky", AnimProperty::ColorB, {{0, 1.f}, {60, 0.62f}, {90, 0.55f}})
      .key("skylayer/stars", AnimProperty::Alpha, {{0, 0.f}, {40, 0.f}, {70, 1.f}});
  // Blue ends 0.2 above red and green: the skyline goes to 0.4, 0.4, 0.6 and the nearer buildings
  // to 0.6, 0.6, 0.8.
  auto dim = [&](const std::string& path, float to) {
    evening.key(path, AnimProperty::ColorR, {{0, 1.f}, {60, to}})
        .key(path, AnimProperty::ColorG, {{0, 1.f}, {60, to}})
        .key(path, AnimProperty::ColorB, {{0, 1.f}, {60, to + 0.2f}});
  };
  // Tile names are rebuilt here by the rule of tiles(), prefix and number, so a renamed prefix or
  // layer must change in both places.
  for (int i = 0; i < skylineTiles; ++i) dim("skyline/skyline" + std::to_string(i), 0.4f);
  for (int i = 0; i < buildingTiles; ++i) dim("buildings/block" + std::to_string(i), 0.6f);
}

}  // namespace

void scenery(Scene& s, Object& city, Object& camera, ClipBuilder& evening) {
  Object& skyLayer = layer(s, "skylayer", city, camera, 1.f);
  skyLayer.transform.position = {0, kCameraY, 0};
  spriteNode(s, "sky", &skyLayer, "street/sky", {140, 56}, {0, 0, 0}, {0.5f, 0.5f}, kSky);
  Object& stars = spriteNode(s, "stars", &skyLayer, "street/stars", {140, 56}, {0, 0, 0}, {0.5f, 0.5f}, kStars);
  stars.get<SpriteRenderer>()->color.a = 0;
  spriteNode(s, "moon", &skyLayer, "street/moon", {4, 4}, {30, 17, 0}, {0.5f, 0.5f}, kStars);
  // The layer objects sit under "City" so the evening reaches them by path.
  Object& skyline = layer(s, "skyline", city, camera, 0.8f);
  int skylineTiles = tiles(s, skyline, "skyline", {"street/skyline"}, {200, 40}, -300, 400, 14, kSkyline);
  Object& buildings = layer(s, "buildings", city, camera, 0.45f);
  int buildingTiles = tiles(s, buildings, "block", {"street/buildings_a", "street/buildings_b", "street/buildings_c"},
                            {96, 40}, -250, 600, 12, kBuildings);

  Object& street = node(s, "street", &city);
  tiles(s, street, "viaduct", {"street/viaduct"}, {40, 12}, -160, 760, 20, kViaduct);
  tiles(s, street, "shop", {"street/shopfront_a", "street/shopfront_b", "street/shopfront_c"}, {40, 14}, -140,
        720, kGroundY, kShops);
  tiles(s, street, "pavement", {"street/pavement"}, {20, 4}, -160, 760, kGroundY - 4, kRoad);
  tiles(s, street, "road", {"street/road"}, {20, 8}, -160, 760, kGroundY - 12, kRoad);
  // The far side of the road, down to the bottom of the tallest view (a square screen's,
  // some 35 units below the pavement with its shake).
  for (int row = 1; row <= 5; ++row)
    tiles(s, street, ("road" + std::to_string(row) + "_").c_str(), {"street/road"}, {20, 8}, -160, 760,
          kGroundY - 12 - 8.f * float(row), kRoad);
  for (int i = 0; i < 13; ++i) {
    float x = -110.f + 62.f * float(i);
    Object& lamp = spriteNode(s, "lamp" + std::to_string(i), &street, "street/lamp", {3, 18}, {x, kGroundY - 1, 0},
                              {0.5f, 0}, kLamps);
    spriteNode(s, "glow", &lamp, "street/lamp_glow", {14, 14}, {0, 17, 0}, {0.5f, 0.5f}, kLampGlow,
               Color{1, 1, 1, 0.7f});
  }
  const std::pair<const char*, Vec2> props[] = {{"street/bin", {2, 3}}, {"street/hydrant", {1.4f, 2}},
                                                {"street/bench", {6, 2.5f}}};
  for (int i = 0; i < 18; ++i) {
    auto [image, size] = props[i % 3];
    spriteNode(s, "prop" + std::to_string(i), &street, image, size, {-90.f + 41.f * float(i), kGroundY - 1, 0},
               {0.5f, 0}, kLamps - 1);
  }
  darken(evening, skylineTiles, buildingTiles);
}

}  // namespace ct::street::art
