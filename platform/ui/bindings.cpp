#include "platform/ui/bindings.h"

#include <algorithm>
#include <cassert>

#include "platform/ui/ui.h"

namespace ct {

namespace {

bool sameSource(const ButtonEvent& a, const ButtonEvent& b) {
  if (a.kind != b.kind) return false;
  return a.kind == ButtonEvent::Kind::Key ? a.key == b.key : a.pad == b.pad && a.input == b.input;
}

// Every action a key, a gamepad input or focus loss names is one of the table's.
[[maybe_unused]] bool wellFormed(const ActionTable& t) {
  auto bound = [&t](int action) { return action >= 0 && action < int(t.actions.size()); };
  return std::all_of(t.keys.begin(), t.keys.end(), [&](const auto& k) { return bound(k.second); }) &&
         std::all_of(t.pad.begin(), t.pad.end(), [&](const auto& p) { return bound(p.second); }) &&
         std::all_of(t.kept.begin(), t.kept.end(), [&](const auto& k) { return k.second == -1 || bound(k.second); }) &&
         (t.whenAway == -1 || bound(t.whenAway));
}

}  // namespace

void Bindings::setTable(ActionTable table) {
  assert(wellFormed(table) && "a key, gamepad input or focus loss bound to no action of the table");
  table_ = std::move(table);
  holders_.assign(table_.actions.size(), 0);
  sources_.clear();
}

int Bindings::actionOf(const ButtonEvent& e) const {
  if (e.kind == ButtonEvent::Kind::Key) return table_.actionOfKey(e.key);
  if (e.kind == ButtonEvent::Kind::Pad) return table_.actionOfPad(e.input);
  return -1;
}

bool Bindings::reaches(std::string_view key, const Canvas& canvas) const {
  const int action = table_.actionOfKey(key);
  if (action < 0) return false;
  const std::vector<std::string>& ops = table_.actions[std::size_t(action)].operations;
  return std::any_of(ops.begin(), ops.end(), [&canvas](const std::string& op) { return canvas.findControl(op); });
}

void Bindings::apply(const std::vector<ButtonEvent>& events, Canvas& canvas) {
  if (heldOff_) {
    heldOff_ = false;
    if (!sources_.empty()) letGo(canvas);
    return;
  }
  for (const ButtonEvent& e : events) {
    if (e.kind == ButtonEvent::Kind::FocusLost) {
      letGo(canvas);
      if (table_.whenAway >= 0) click(table_.whenAway, canvas);
    } else if (e.down) {
      down(e, canvas);
    } else {
      up(e, canvas);
    }
  }
}

// A source already down counts once, however often it is said to go down.
void Bindings::down(const ButtonEvent& e, Canvas& canvas) {
  int action = actionOf(e);
  if (action < 0) return;
  for (const Source& s : sources_)
    if (sameSource(e, s.event)) return;
  sources_.push_back({e, action});
  const BoundAction& bound = table_.actions[std::size_t(action)];
  if (!bound.hold) click(action, canvas);
  else if (holders_[std::size_t(action)]++ == 0 && !bound.operations.empty() &&
           !canvas.pressByOperation(bound.operations[0], kFirstPointer + action))
    click(action, canvas, 1);
}

// A source that was not down (or was let go on focus loss) releases nothing.
void Bindings::up(const ButtonEvent& e, Canvas& canvas) {
  auto it = std::find_if(sources_.begin(), sources_.end(),
                         [&e](const Source& s) { return sameSource(e, s.event); });
  if (it == sources_.end()) return;
  int action = it->action;
  sources_.erase(it);
  if (table_.actions[std::size_t(action)].hold && --holders_[std::size_t(action)] == 0)
    canvas.releasePointer(kFirstPointer + action);
}

void Bindings::click(int action, Canvas& canvas, std::size_t from) {
  const std::vector<std::string>& ops = table_.actions[std::size_t(action)].operations;
  for (std::size_t i = from; i < ops.size(); ++i) {
    const std::string& op = ops[i];
    if (canvas.findControl(op)) {
      canvas.clickByOperation(op);
      return;
    }
  }
}

// Nothing stays held while the player is away: keys and gamepad inputs must go down
// again to count.
void Bindings::letGo(Canvas& canvas) {
  for (std::size_t i = 0; i < holders_.size(); ++i) {
    if (holders_[i] > 0) canvas.releasePointer(kFirstPointer + int(i));
    holders_[i] = 0;
  }
  sources_.clear();
}

}  // namespace ct
