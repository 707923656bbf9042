// The street at dusk: sky, skyline and buildings in layers that move with the camera,
// the rail viaduct, shop fronts, pavement, road and lamps; and the evening that falls
// over a battle once it begins.

#include "scenes/build.h"
#include "scenes/parallax.h"
#include "scenes/street_parts.h"
#include "scenes/street_tuning.h"

namespace ct::street {

namespace {

using namespace build;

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
  for (float x = from; x < to; x += size.x, ++i)
    spriteNode(s, std::string(name) + std::to_string(i), &parent, list[std::size_t(i) % list.size()], size,
               {x, y, 0}, {0, 0}, order);
  return i;
}

// Ninety seconds from dusk to night: the sky cools and darkens, the far layers sink into
// silhouette, stars come out. Night falls at 60 s, when the score turns to its night
// colour to stay readable.
ControllerRef eveningController(int skylineTiles, int buildingTiles) {
  ClipBuilder evening("evening", 90.f, false);
  evening.key("skylayer/sky", AnimProperty::ColorR, {{0, 1.f}, {60, 0.32f}, {90, 0.25f}})
      .key("skylayer/sky", AnimProperty::ColorG, {{0, 1.f}, {60, 0.38f}, {90, 0.3f}})
      .key("skylayer/sky", AnimProperty::ColorB, {{0, 1.f}, {60, 0.62f}, {90, 0.55f}})
      .key("skylayer/stars", AnimProperty::Alpha, {{0, 0.f}, {40, 0.f}, {70, 1.f}})
      .event(60.f, "colorchange");
  auto dim = [&](const std::string& path, float to) {
    evening.key(path, AnimProperty::ColorR, {{0, 1.f}, {60, to}})
        .key(path, AnimProperty::ColorG, {{0, 1.f}, {60, to}})
        .key(path, AnimProperty::ColorB, {{0, 1.f}, {60, to + 0.2f}});
  };
  for (int i = 0; i < skylineTiles; ++i) dim("skyline/skyline" + std::to_string(i), 0.4f);
  for (int i = 0; i < buildingTiles; ++i) dim("buildings/block" + std::to_string(i), 0.6f);
  ControllerBuilder c("city", {"city"});
  int day = c.state("day", ClipBuilder("day", 1.f, true).done());
  int night = c.state("evening", evening.done());
  c.when(day, night, {{"city", true}});
  return c.done();
}

}  // namespace

Object& buildBackdrop(Scene& s, Object& camera) {
  Object& city = node(s, "City", nullptr);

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
  int buildingTiles = tiles(s, buildings, "block", {"street/buildings_a", "street/buildings_b", "street/buildings_c"}, {96, 40},
        -250, 600, 12, kBuildings);

  Object& street = node(s, "street", &city);
  tiles(s, street, "viaduct", {"street/viaduct"}, {40, 12}, -160, 760, 20, kViaduct);
  tiles(s, street, "shop", {"street/shopfront_a", "street/shopfront_b", "street/shopfront_c"}, {40, 14}, -140,
        720, kGroundY, kShops);
  tiles(s, street, "pavement", {"street/pavement"}, {20, 4}, -160, 760, kGroundY - 4, kRoad);
  tiles(s, street, "road", {"street/road"}, {20, 8}, -160, 760, kGroundY - 12, kRoad);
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

  animator(city, eveningController(skylineTiles, buildingTiles));
  return city;
}

}  // namespace ct::street
