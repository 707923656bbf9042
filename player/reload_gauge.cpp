#include "player/reload_gauge.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "player/guns.h"

namespace ct {

void ReloadGauge::firePressed() {
  held_ = true;
  if (guns->b <= 0 && !guns->reload) asking_ = kAskSeconds;
}

void ReloadGauge::update() {
  const float dt = engine().time().frameTime();
  const bool reloading = guns->reload;
  reloading_ = reloading ? reloading_ + engine().time().deltaTime() : 0;
  const float wait = guns->g >= 0 && guns->g < Guns::kGunCount ? guns->reloadtime[std::size_t(guns->g)] : 0;
  if (Object* g = gauge.get()) g->setActive(reloading);
  if (Object* f = fill.get(); f && reloading)
    f->transform.scale.x = wait > 0 ? std::clamp(reloading_ / wait, 0.f, 1.f) : 1.f;

  const bool empty = guns->b <= 0 && !reloading;
  if (Label* c = counter.get(); c && empty != wasEmpty_) {
    if (!colorKept_) {
      counterColor_ = c->color;
      colorKept_ = true;
    }
    c->setColor(empty ? kEmpty : counterColor_);
  }
  wasEmpty_ = empty;

  beat_ = empty ? std::fmod(beat_ + dt, kGlowSeconds) : 0;
  if (Object* g = glow.get()) {
    g->setActive(empty);
    const float swell = 1.f + 0.12f * std::sin(beat_ / kGlowSeconds * 6.2831853f);
    g->transform.scale = {swell, swell, 1};
  }
  asking_ = empty ? std::max(0.f, asking_ - dt) : 0;
  if (Object* a = ask.get()) a->setActive(empty && (held_ || asking_ > 0));
}

}  // namespace ct
