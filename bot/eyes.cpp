#include "bot/eyes.h"

#include <charconv>
#include <string>

#include "platform/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace ct::eyes {

namespace {

// Null for a missing or inactive object or one with no label; otherwise it points at the label's
// own string, not a copy.
const std::string* text(Engine& engine, std::string_view name) {
  const Object* o = engine.scene().findAny(name);
  const Label* label = o && o->activeInHierarchy() ? o->get<Label>() : nullptr;
  return label ? &label->text() : nullptr;
}

long long parse(std::string_view s, long long fallback) {
  const auto start = s.find_first_of("-0123456789");
  if (start == std::string_view::npos) return fallback;
  long long v = fallback;
  const auto [end, ec] = std::from_chars(s.data() + start, s.data() + s.size(), v);
  // "x 15 left" starts at the 1 and gives 15; a lone "-" or a number too big for long long gives
  // the fallback.
  return ec == std::errc() ? v : fallback;
}

}  // namespace

bool inView(Engine& engine, const Object& o) {
  const Camera* camera = engine.scene().camera();
  const IVec2 screen = engine.input().screenSize();
  if (!camera || screen.x <= 0 || screen.y <= 0) return false;
  const Vec3 c = camera->object().worldPosition();
  const float halfHeight = camera->height / 2, halfWidth = halfHeight * float(screen.x) / float(screen.y);
  const WorldBox b = picturesOf(o);
  return !b.empty() && b.left < c.x + halfWidth && b.right > c.x - halfWidth && b.bottom < c.y + halfHeight &&
         b.top > c.y - halfHeight;
}

bool shown(Engine& engine, std::string_view name) {
  const Object* o = engine.scene().findAny(name);
  // A destroyed object stays until the frame ends, so one marked for destruction already counts as
  // gone.
  return o && o->activeInHierarchy() && !o->markedForDestruction();
}

bool whereIs(const Fingers& fingers, std::string_view operation, Vec2& at) {
  return fingers.aim(operation, at) == Fingers::Result::Done;
}

bool whereLies(Engine& engine, std::string_view operation, Vec2& at) {
  const Canvas& canvas = engine.scene().canvas();
  const Component* control = canvas.findControl(operation);
  if (!control) return false;
  const ScreenRect r = canvas.rectOf(control->object());
  at = {r.x + r.w / 2, r.y + r.h / 2};
  return true;
}

bool reachable(const Fingers& fingers, std::string_view operation) {
  Vec2 at;
  return whereIs(fingers, operation, at) && fingers.onScreen(at);
}

long long number(Engine& engine, std::string_view name, long long fallback) {
  const std::string* t = text(engine, name);
  return t ? parse(*t, fallback) : fallback;
}

long long secondNumber(Engine& engine, std::string_view name, long long fallback) {
  const std::string* t = text(engine, name);
  if (!t) return fallback;
  const auto slash = t->find('/');
  // With no slash the first number is not used in its place.
  return slash == std::string::npos ? fallback : parse(std::string_view(*t).substr(slash + 1), fallback);
}

}  // namespace ct::eyes
