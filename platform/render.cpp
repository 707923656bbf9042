/*
 * Draws a scene in two passes. Sprites are gathered from the object tree, sorted and placed
 * relative to the camera; the UI is then drawn straight from a second walk of the tree, so it lies
 * over the world and needs no camera. Both walks skip an inactive object with its whole subtree.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace ct {

void Camera::start() { scene().setCamera(this); }

namespace {

constexpr float kRadToDeg = 180.f / 3.14159265358979f;

struct SpriteAt {
  SpriteRenderer* sprite;
  std::uint32_t treeIndex;
};

// `index` is shared by the whole walk, so it numbers sprites in tree order across roots: a
// parent's before its children's.
void collectSprites(Object& o, std::vector<SpriteAt>& out, std::uint32_t& index) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->enabled()) out.push_back({s, index++});
  for (Object* child : o.children()) collectSprites(*child, out, index);
}

void drawSprite(const SpriteRenderer& s, Vec3 eye, float pixelsPerUnit, IVec2 out, Renderer& r) {
  Mat34 m = s.object().worldMatrix();
  // The x and y axes of the object on the screen plane; a negative determinant is a
  // mirror (a half turn about y), drawn as a horizontal flip.
  float ax = m.m[0][0], ay = m.m[1][0], bx = m.m[0][1], by = m.m[1][1];
  float det = ax * by - ay * bx;
  bool flip = det < 0;
  // Negating the x axis takes the mirror out before the angle is read: a half turn about y gives
  // ax = -1, which becomes 1, so the angle is 0, not 180.
  if (flip) ax = -ax, ay = -ay;
  float sx = std::sqrt(ax * ax + ay * ay), sy = std::sqrt(bx * bx + by * by);
  float w = s.size.x * sx * pixelsPerUnit, h = s.size.y * sy * pixelsPerUnit;
  if (w < 0.5f || h < 0.5f) return;
  Vec3 p = m.translation();
  float px = (p.x - eye.x) * pixelsPerUnit + float(out.x) / 2;
  float py = float(out.y) / 2 - (p.y - eye.y) * pixelsPerUnit;
  // Measured from the left edge as drawn: pivot.x 0.2 at w = 100 is 20 pixels in, or 80 when
  // flipped.
  float pivotX = (flip ? 1 - s.pivot.x : s.pivot.x) * w;
  float pivotY = (1 - s.pivot.y) * h;
  float x = px - pivotX, y = py - pivotY;
  // Cull what lies wholly off the screen (with room for rotation).
  float reach = w + h;
  if (px + reach < 0 || px - reach > float(out.x) || py + reach < 0 || py - reach > float(out.y)) return;
  float angle = -std::atan2(ay, ax) * kRadToDeg;  // counter-clockwise in the world, clockwise on screen
  r.sprite(SpriteDraw{s.image, x, y, w, h, pivotX, pivotY, angle, flip, false, s.color});
}

void drawUi(Object& o, const UiFrame& parent, const Canvas& canvas, Renderer& r) {
  if (!o.activeInHierarchy()) return;
  const UiRect* rect = nullptr;
  for (auto& c : o.components())
    if (auto* u = dynamic_cast<UiRect*>(c.get())) rect = u;
  // The last UiRect on the object wins; an object with none draws no UI itself and hands its
  // parent's frame on to its children.
  UiFrame f = rect ? Canvas::frameIn(parent, o, *rect) : parent;
  if (rect) {
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* i = dynamic_cast<Image*>(c.get())) {
        if (i->color.a > 0 && f.rect.w > 0 && f.rect.h > 0)
          r.sprite(SpriteDraw{i->image, f.rect.x, f.rect.y, f.rect.w, f.rect.h, 0, 0, 0, false, false, i->color});
      } else if (auto* l = dynamic_cast<Label*>(c.get())) {
        if (!l->text().empty() && l->color.a > 0)
          r.text(TextDraw{l, l->text(), f.rect.x, f.rect.y, f.rect.w, f.rect.h, l->fontSize * f.sy, l->align,
                          l->bold, l->outline, l->color, l->version()});
      }
    }
  }
  for (Object* child : o.children()) drawUi(*child, f, canvas, r);
}

}  // namespace

// Calls begin() but not end(), so presenting the frame is left to the caller.
void drawScene(Scene& scene, Renderer& renderer) {
  IVec2 out = renderer.outputSize();
  scene.engine().input().setScreenSize(out);
  Camera* camera = scene.camera();
  renderer.begin(camera ? camera->background : Color{0, 0, 0, 1});
  if (camera && camera->object().activeInHierarchy() && camera->height > 0) {
    // Kept between calls for its capacity; pointers left from the last frame are cleared before
    // use.
    static thread_local std::vector<SpriteAt> sprites;
    sprites.clear();
    std::uint32_t index = 0;
    for (Object* root : scene.roots()) collectSprites(*root, sprites, index);
    // std::sort is not stable, so treeIndex settles equal orders; without it their drawing order
    // would be unspecified.
    std::sort(sprites.begin(), sprites.end(), [](const SpriteAt& a, const SpriteAt& b) {
      return a.sprite->order != b.sprite->order ? a.sprite->order < b.sprite->order : a.treeIndex < b.treeIndex;
    });
    Vec3 eye = camera->object().worldPosition();
    // The height check above keeps this from dividing by zero; 1000 pixels over a height of 50
    // give 20 per unit.
    float ppu = float(out.y) / camera->height;
    for (const SpriteAt& s : sprites) drawSprite(*s.sprite, eye, ppu, out, renderer);
  }
  UiFrame screen = scene.canvas().screenFrame();
  for (Object* root : scene.roots()) drawUi(*root, screen, scene.canvas(), renderer);
}

}  // namespace ct
