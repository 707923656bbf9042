#include "bot/monkey.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/input.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace ct {

namespace {

constexpr std::uint64_t kMonkeyStream = 0x3071'cee5'0001ull;
constexpr std::size_t kMostFingers = 5;
// The keys a player's keyboard could give; only some mean anything to the game.
constexpr const char* kKeys[] = {"space", "escape", "a", "d", "left", "right", "return", "p"};

}  // namespace

Monkey::Monkey(Engine& engine, std::uint64_t seed)
    : engine_(engine), fingers_(engine), draws_(seed ^ kMonkeyStream) {}

Vec2 Monkey::anywhere() {
  const IVec2 size = engine_.input().screenSize();
  return {std::uniform_real_distribution<float>(0, float(size.x) - 1)(draws_),
          std::uniform_real_distribution<float>(0, float(size.y) - 1)(draws_)};
}

// A free point of a random control on the screen (buttons and hold controls alike, or
// hold controls only).
bool Monkey::someControl(Vec2& at, bool holdOnly) {
  Canvas& canvas = engine_.scene().canvas();
  spots_.clear();
  for (const UiNode& n : canvas.layOut()) {
    const Component* c = Canvas::shown(n.hold) ? static_cast<Component*>(n.hold)
                         : !holdOnly && Canvas::shown(n.button) ? static_cast<Component*>(n.button)
                                                                : nullptr;
    Vec2 p;
    if (c && canvas.freePointOf(*c, p) && fingers_.onScreen(p)) spots_.push_back(p);
  }
  if (spots_.empty()) return false;
  at = spots_[std::size_t(frames(0, int(spots_.size()) - 1))];
  return true;
}

void Monkey::putFingerDown(Vec2 at) {
  Finger f{nextFinger_++, at, frame_ + frames(1, 150)};
  engine_.input().pointer(f.id, PointerPhase::Down, f.at);
  down_.push_back(f);
}

void Monkey::beforeFrame() {
  ++frame_;
  fingers_.beforeFrame();
  Input& input = engine_.input();
  // Fingers and keys whose time has come let go, a finger maybe somewhere else.
  for (auto it = down_.begin(); it != down_.end();) {
    if (it->liftAt > frame_) {
      ++it;
      continue;
    }
    input.pointer(it->id, PointerPhase::Up, chance(0.8) ? it->at : anywhere());
    it = down_.erase(it);
  }
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it->liftAt > frame_) {
      ++it;
      continue;
    }
    input.key(it->name, false);
    it = keys_.erase(it);
  }

  Vec2 at;
  if (!fingers_.tapping()) {
    if (chance(0.04) && someControl(at, false)) fingers_.tapAt(at);
    else if (chance(0.01)) fingers_.tapAt(anywhere());
    else if (chance(0.005)) fingers_.swipe(anywhere(), anywhere(), frames(1, 30));
  }
  if (down_.size() < kMostFingers) {
    if (chance(0.02) && someControl(at, true)) putFingerDown(at);
    else if (chance(0.003)) putFingerDown(anywhere());
  }
  if (chance(0.005)) {
    const char* name = kKeys[std::size_t(frames(0, int(std::size(kKeys)) - 1))];
    if (std::none_of(keys_.begin(), keys_.end(), [&](const Key& k) { return k.name == name; })) {
      input.key(name, true);
      keys_.push_back({name, frame_ + frames(1, 120)});
    }
  }
}

}  // namespace ct
