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
// Keys a player's keyboard gives that the bindings leave alone (the space bar the
// character reads itself).
constexpr const char* kOtherKeys[] = {"space", "p", "m", "tab"};
// The start menu's question whether to quit: the monkey never quits, it plays on.
constexpr const char* kQuit = "quitGame";
constexpr const char* kPlayOn = "quitNo";

}  // namespace

Monkey::Monkey(Engine& engine, std::uint64_t seed)
    : engine_(engine), fingers_(engine), draws_(seed ^ kMonkeyStream) {
  for (const auto& [key, action] : engine.bindings().table().keys) keyNames_.push_back(key);
  for (const char* key : kOtherKeys) keyNames_.emplace_back(key);
}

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
    if (c && c == n.button && n.button->operation == kQuit) continue;
    if (c && canvas.freePointOf(*c, p) && fingers_.onScreen(p)) spots_.push_back(p);
  }
  if (spots_.empty()) return false;
  at = spots_[std::size_t(frames(0, int(spots_.size()) - 1))];
  return true;
}

// A finger that lifts in the frame it went down taps within one frame.
void Monkey::putFingerDown(Vec2 at) {
  Finger f{nextFinger_++, at, frame_ + (chance(0.2) ? 0 : frames(1, 150))};
  engine_.input().pointer(f.id, PointerPhase::Down, f.at);
  if (f.liftAt == frame_) engine_.input().pointer(f.id, PointerPhase::Up, f.at);
  else down_.push_back(f);
}

void Monkey::send(const Key& k, bool down) {
  if (k.name.empty()) engine_.input().padButton(0, k.pad, down);
  else engine_.input().key(k.name, down);
}

// A key or a gamepad input not yet down goes down, and up a while later or at once.
void Monkey::pressSomeKey() {
  Key k{{}, PadInput(frames(0, int(kPadInputs) - 1)), frame_ + (chance(0.2) ? 0 : frames(1, 120))};
  if (chance(0.6)) k.name = keyNames_[std::size_t(frames(0, int(keyNames_.size()) - 1))];
  auto same = [&k](const Key& other) { return other.name == k.name && (!k.name.empty() || other.pad == k.pad); };
  if (std::any_of(keys_.begin(), keys_.end(), same)) return;
  send(k, true);
  if (k.liftAt == frame_) send(k, false);
  else keys_.push_back(k);
}

void Monkey::moveSomeAxis() {
  auto axis = PadAxis(frames(0, 3));
  engine_.input().padAxis(0, axis, std::uniform_real_distribution<float>(-1, 1)(draws_));
}

void Monkey::beforeFrame() {
  ++frame_;
  fingers_.beforeFrame();
  if (Scene* scene = engine_.scenes().current(); scene && scene->canvas().findControl(kQuit))
    scene->canvas().clickByOperation(kPlayOn);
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
    send(*it, false);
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
  if (chance(0.01)) pressSomeKey();
  if (chance(0.005)) moveSomeAxis();
}

}  // namespace ct
