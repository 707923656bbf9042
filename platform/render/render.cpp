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
                             mirrored, false, s.color});
}

bool offScreen(const ScreenRect& r, IVec2 screen) {
  return r.x >= float(screen.x) || r.y >= float(screen.y) || r.x + r.w <= 0 || r.y + r.h <= 0;
}

void drawUi(const Canvas& canvas, Renderer& renderer) {
  IVec2 screen = renderer.outputSize();
  for (const UiNode& n : canvas.layOut()) {
    const ScreenRect& r = n.layout.rect;
    if (r.empty() || offScreen(r, screen)) continue;
    if (n.clipped && !r.within(n.clip)) continue;  // reaches out of what clips it: not seen
    if (const Image* image = n.image; Canvas::shown(image) && image->color.a > 0)
      renderer.sprite(SpriteDraw{image->image, r.x, r.y, r.w, r.h, 0, 0, 0, false, false, image->color});
    if (const Label* label = n.label; Canvas::shown(label) && !label->text().empty() && label->color.a > 0)
      renderer.text(TextDraw{label, label->text(), r.x, r.y, r.w, r.h, label->fontSize * n.layout.scale.y,
                             label->align, label->bold, label->outline, label->color, label->version()});
  }
}

}  // namespace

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
  drawUi(scene.canvas(), renderer);
}

}  // namespace ct
