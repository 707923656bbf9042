#include "player/hit_flash.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "enemies/enemy.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "player/person.h"

namespace ct {

namespace {

void tint(Object& o, Color c) {
  if (SpriteRenderer* s = o.get<SpriteRenderer>()) s->tint = c;
  for (Object* child : o.children()) tint(*child, c);
}

}  // namespace

void HitFlash::start() {
  assert(person && "the flash watches the character's health");
  health_ = person->PlayerHP;
}

void HitFlash::flash(Object& root) {
  tint(root, kFlash);
  for (Flash& f : flashes_)
    if (f.root.get() == &root) {
      f.left = kFlashSeconds;
      return;
    }
  flashes_.push_back({root, kFlashSeconds});
}

void HitFlash::update() {
  const float dt = engine().time().frameTime();
  for (Flash& f : flashes_) {
    f.left -= dt;
    if (f.left <= 0)
      if (Object* o = f.root.get()) tint(*o, Color{});
  }
  std::erase_if(flashes_, [](const Flash& f) { return f.left <= 0 || !f.root.get(); });
  character();
  enemies();

  // The kills' scores rise and are gone.
  for (std::size_t i = 0; i < rising_.size(); ++i) {
    Rising& r = rising_[i];
    Object* label = scoreLabels[i] ? &scoreLabels[i]->object() : nullptr;
    if (!label) continue;
    r.left = std::max(0.f, r.left - dt);
    label->setActive(r.left > 0);
    const float done = 1 - r.left / kRiseSeconds;
    label->transform.position = {r.from.x, r.from.y + kRise * (1 - (1 - done) * (1 - done)), 0};
  }
}

void HitFlash::character() {
  const float health = person->PlayerHP;
  const bool hit = person->enabled() && health < health_;
  health_ = health;
  const int a = std::clamp(person->a, 0, 1);
  if (hit) {
    if (Object* body = person->mainperson[std::size_t(a)].get()) flash(*body);
    headLeft_ = kFlashSeconds * 2;
    headOf_ = a;
  }
  if (Object* head = heads[std::size_t(headOf_)].get()) {
    headLeft_ = std::max(0.f, headLeft_ - engine().time().frameTime());
    head->transform.euler.z = kHeadKick * headLeft_ / (kFlashSeconds * 2);
  }
}

void HitFlash::enemies() {
  std::map<std::uint64_t, float> standing;
  for (Object* o : scene().roots()) {
    if (!o->hasTag("Enemy") || o->markedForDestruction()) continue;
    const Enemy* e = o->get<Enemy>();
    if (!e) continue;
    // A kill shows in the frame of the blow, before the enemy's own step finds it dead.
    const bool fallen = e->dead || e->enemyHP <= 0;
    const auto was = enemyHealth_.find(o->creationIndex());
    if (was != enemyHealth_.end()) {
      if (e->enemyHP < was->second) flash(*o);
      if (fallen) riseFrom(*o, e->plusscore);
    }
    if (!fallen) standing[o->creationIndex()] = e->enemyHP;
  }
  enemyHealth_ = std::move(standing);
}

// From above the enemy's head, where the screen shows it.
void HitFlash::riseFrom(const Object& enemy, int score) {
  const Camera* camera = scene().camera();
  const IVec2 screen = engine().input().screenSize();
  if (!camera || scoreLabels.empty() || screen.y <= 0 || camera->height <= 0) return;
  const Vec3 c = camera->object().worldPosition();
  const Vec3 at = enemy.worldPosition();
  const float pixelsPerUnit = float(screen.y) / camera->height;
  const float scale = Canvas::scaleFor(screen);
  const float headY = at.y + 16;  // a little above the tallest enemy's head
  const Vec2 pixels{(at.x - c.x) * pixelsPerUnit + float(screen.x) / 2, (headY - c.y) * pixelsPerUnit + float(screen.y) / 2};
  const std::size_t i = nextLabel_;
  nextLabel_ = (nextLabel_ + 1) % scoreLabels.size();
  if (rising_.size() < scoreLabels.size()) rising_.resize(scoreLabels.size());
  // Kept whole on the screen: a kill at its edge shows its score beside it.
  const float halfLabel = kLabelWidth / 2, width = float(screen.x) / scale;
  rising_[i] = {kRiseSeconds, {std::clamp(pixels.x / scale, halfLabel, std::max(halfLabel, width - halfLabel)),
                               pixels.y / scale}};
  if (Label* label = scoreLabels[i].get()) label->setText("+" + std::to_string(score));
}

}  // namespace ct
