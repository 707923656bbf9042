#include "platform/render/render.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {

namespace {

constexpr float kRadToDeg = 180.f / 3.14159265358979f;

// World units to screen pixels: the camera's position at the screen's centre, y up.
struct View {
  Vec2 centre;
  Vec2 screen;
  float pixelsPerUnit;
  Vec2 toScreen(Vec3 p) const {
    return {screen.x / 2 + (p.x - centre.x) * pixelsPerUnit, screen.y / 2 - (p.y - centre.y) * pixelsPerUnit};
  }
};

void addPictures(const Object& o, WorldBox& box) {
  if (!o.activeInHierarchy()) return;
  if (const SpriteRenderer* s = o.get<SpriteRenderer>(); s && s->color.a > 0) {
    const Mat34 m = o.worldMatrix();
    for (float fx : {0.f, 1.f})
      for (float fy : {0.f, 1.f}) {
        const Vec3 p = m.apply({(fx - s->pivot.x) * s->size.x, (fy - s->pivot.y) * s->size.y, 0});
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
      }
  }
  for (const Object* c : o.children()) addPictures(*c, box);
}

// A sprite's world matrix, read in the screen's plane as a turn after a scale that may
// mirror x: M = R(angle) * diag(±sx, sy). A body turned by 180 about y mirrors.
void drawSprite(const SpriteRenderer& s, const View& view, Renderer& renderer) {
  Mat34 m = s.object().worldMatrix();
  float sx = std::hypot(m.m[0][0], m.m[1][0]);
  float sy = std::hypot(m.m[0][1], m.m[1][1]);
  bool mirrored = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0] < 0;
  float w = std::fabs(s.size.x) * sx * view.pixelsPerUnit;
  float h = std::fabs(s.size.y) * sy * view.pixelsPerUnit;
  if (!(w > 0 && h > 0)) return;
  Vec2 at = view.toScreen(m.translation());
  float px = mirrored ? 1 - s.pivot.x : s.pivot.x;
  float py = 1 - s.pivot.y;  // from the top, on the screen
  // Off the screen whichever way it is turned: the circle it sweeps about its pivot.
  float reach = std::hypot(std::max(px, 1 - px) * w, std::max(py, 1 - py) * h);
  if (at.x + reach < 0 || at.x - reach > view.screen.x || at.y + reach < 0 || at.y - reach > view.screen.y)
    return;
  float angle = std::atan2(-m.m[0][1], m.m[1][1]) * kRadToDeg;  // counter-clockwise in the world
  renderer.sprite(SpriteDraw{s.image, at.x - px * w, at.y - py * h, w, h, px * w, py * h, -angle,
                             mirrored, false, Color{s.color.r * s.tint.r, s.color.g * s.tint.g, s.color.b * s.tint.b,
                                                    s.color.a * s.tint.a}});
}

bool offScreen(const ScreenRect& r, IVec2 screen) {
  return r.x >= float(screen.x) || r.y >= float(screen.y) || r.x + r.w <= 0 || r.y + r.h <= 0;
}

// Four bars of `width` pixels along the inside of `r`.
void drawFrame(Renderer& renderer, const ScreenRect& r, float width, Color color) {
  const ScreenRect bars[4] = {{r.x, r.y, r.w, width},
                              {r.x, r.y + r.h - width, r.w, width},
                              {r.x, r.y + width, width, r.h - 2 * width},
                              {r.x + r.w - width, r.y + width, width, r.h - 2 * width}};
  for (const ScreenRect& b : bars) renderer.sprite(SpriteDraw{{}, b.x, b.y, b.w, b.h, 0, 0, 0, false, false, color});
}

// The focus frame around `r` (the area of the button in focus), a dark line either
// side of it so it reads over any background.
void drawFocus(Renderer& renderer, const ScreenRect& r, float scale, const FocusLook& look) {
  const float line = std::max(1.f, look.width * scale / 4), width = std::max(1.f, look.width * scale);
  const float reach = look.margin * scale + width;
  const ScreenRect outer{r.x - reach, r.y - reach, r.w + 2 * reach, r.h + 2 * reach};
  drawFrame(renderer, {outer.x - line, outer.y - line, outer.w + 2 * line, outer.h + 2 * line}, width + 2 * line,
            look.edge);
  drawFrame(renderer, outer, width, look.color);
}

void drawUi(const Canvas& canvas, const Focus& focus, Renderer& renderer) {
  IVec2 screen = renderer.outputSize();
  const Object* framed = focus.framed();
  for (const UiNode& n : canvas.layOut()) {
    const ScreenRect& r = n.layout.rect;
    if (r.empty() || offScreen(r, screen)) continue;
    if (n.clipped && r.intersect(n.clip).empty()) continue;  // wholly outside what clips it
    // One that reaches out of what clips it is cut at its edge.
    renderer.setClip(n.clipped && !r.within(n.clip) ? std::optional(n.clip) : std::nullopt);
    if (const Image* image = n.image; Canvas::shown(image) && image->color.a > 0)
      renderer.sprite(SpriteDraw{image->image, r.x, r.y, r.w, r.h, 0, 0, 0, false, false, image->color});
    if (const Label* label = n.label; Canvas::shown(label) && !label->text().empty() && label->color.a > 0)
      renderer.text(TextDraw{label, label->text(), r.x, r.y, r.w, r.h, label->fontSize * n.layout.scale.y,
                             label->align, label->bold, label->outline, label->color, label->version()});
    if (n.object == framed)
      drawFocus(renderer, r, std::min(n.layout.scale.x, n.layout.scale.y), focus.table().look);
  }
  renderer.setClip(std::nullopt);
}

}  // namespace

WorldBox picturesOf(const Object& o) {
  WorldBox box;
  addPictures(o, box);
  return box;
}

void Camera::start() { scene().setCamera(this); }

// The sprites are found once per change of the scene's tree; their sorting order is
// read every frame and the list sorted again only when it is out of order.
void Camera::refreshSprites() {
  Scene& s = scene();
  if (!s.live() || builtFor_ != s.orderVersion()) {
    sprites_.clear();
    const std::vector<Component*>& order = s.frameOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
      if (auto* sprite = dynamic_cast<SpriteRenderer*>(order[i]))
        sprites_.push_back({sprite, sprite->order, std::uint32_t(i)});
    builtFor_ = s.orderVersion();
  }
  for (Entry& e : sprites_) e.order = e.sprite->order;
  auto before = [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  };
  if (!std::is_sorted(sprites_.begin(), sprites_.end(), before))
    std::sort(sprites_.begin(), sprites_.end(), before);
}

void Camera::drawWorld(Renderer& renderer) {
  refreshSprites();
  IVec2 out = renderer.outputSize();
  Vec3 at = object().worldPosition();
  at.x += shake.x;
  at.y += shake.y;
  View view{{at.x, at.y}, {float(out.x), float(out.y)}, height > 0 ? float(out.y) / height : 0.f};
  for (const Entry& e : sprites_)
    if (Canvas::shown(e.sprite)) drawSprite(*e.sprite, view, renderer);
}

void drawScene(Scene& scene, Renderer& renderer) {
  // The canvas lays out and hit-tests for the input's screen: keep it the one drawn on.
  scene.engine().input().setScreenSize(renderer.outputSize());
  Camera* camera = scene.camera();
  renderer.begin(camera ? camera->background : Color{0, 0, 0, 1});
  if (Canvas::shown(camera)) camera->drawWorld(renderer);
  drawUi(scene.canvas(), scene.engine().focus(), renderer);
}

}  // namespace ct
