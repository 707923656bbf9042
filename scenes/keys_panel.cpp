#include "scenes/keys_panel.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "platform/engine.h"
#include "scenes/build.h"
#include "scenes/key_bindings.h"
#include "scenes/ui_kit.h"

namespace ct::keys {

namespace {

using namespace build;

const Color kRow{1, 1, 1, 0.08f};
const Color kFocused = Color::rgb(0xff7a3d, 0.45f);
const Color kWaiting = Color::rgb(0xffd34d, 0.45f);
const Color kRefusal = Color::rgb(0xff6b5a);
constexpr const char* kNothing = "—";

// Keys "a" and "left" give "A / ←"; an action with no source gives the dash.
template <class Source, class Words>
std::string joined(const std::vector<Source>& sources, Words words) {
  std::string out;
  for (const Source& s : sources) out += (out.empty() ? "" : " / ") + words(s);
  return out.empty() ? kNothing : out;
}

// Why the source was refused, in the list's words; `key` is the key's name, if a key.
std::string refusal(const Rebinding& r, const std::string& source, std::string_view key, int action) {
  using Outcome = Rebinding::Outcome;
  switch (r.outcome) {
    case Outcome::Bound: return "";
    case Outcome::Taken: return source + " IS ALREADY " + std::string(actionWords(r.owner));
    // A kept key belongs either to an action, as the space bar does to walking right, or to the
    // window, with no action as owner. For "m" the second case reads "M IS ALREADY MUTE".
    case Outcome::Kept:
      return source + " IS ALREADY " + std::string(r.owner >= 0 ? actionWords(r.owner) : keptKeyWords(key));
    case Outcome::Unknown: return source + " CANNOT BE USED";
    case Outcome::Fixed: return std::string(actionWords(action)) + " TAKES ONLY A GAMEPAD BUTTON";
  }
  return "";
}

// The action's first key or gamepad input, in the list's words; empty for none.
std::string firstSource(const ActionTable& t, int action, bool key) {
  if (key) {
    const std::vector<std::string_view> keys = t.keysOf(action);
    return keys.empty() ? "" : keyWords(keys.front());
  }
  const std::vector<PadInput> pad = t.padOf(action);
  return pad.empty() ? "" : padWords(pad.front());
}

bool isKey(const ButtonEvent& e, std::string_view name) { return e.kind == ButtonEvent::Kind::Key && e.key == name; }
bool isPad(const ButtonEvent& e, PadInput input) { return e.kind == ButtonEvent::Kind::Pad && e.input == input; }

// Where the focus goes on the d-pad, the stick or the arrow keys.
enum class Move { None, Up, Down, Left, Right };
// Compares the keys and inputs themselves, not the binding table, so the list is steered the same
// way whatever the player has bound.
Move moveOf(const ButtonEvent& e) {
  if (isKey(e, "up") || isPad(e, PadInput::DpadUp) || isPad(e, PadInput::StickUp)) return Move::Up;
  if (isKey(e, "down") || isPad(e, PadInput::DpadDown) || isPad(e, PadInput::StickDown)) return Move::Down;
  if (isKey(e, "left") || isPad(e, PadInput::DpadLeft) || isPad(e, PadInput::StickLeft)) return Move::Left;
  if (isKey(e, "right") || isPad(e, PadInput::DpadRight) || isPad(e, PadInput::StickRight)) return Move::Right;
  return Move::None;
}

}  // namespace

// The game's own table is kept for reset(), for the comparison table saveBindings() receives, and
// to tell which actions take a key.
KeysPanel::KeysPanel() : defaults_(keyBindings()) {}

// The keys of the frame it opens in opened it (Enter on the settings' KEYS row): the
// list reads none of them.
void KeysPanel::open() {
  object().setActive(true);
  engine().bindings().holdOff();
  focus_ = 0;
  quietIn_ = engine().time().frameCount();
  stopWaiting();
  show();
}

// The object is turned off before the callback runs, so `onClose` finds the list already closed.
void KeysPanel::close() {
  stopWaiting();
  object().setActive(false);
  if (onClose) onClose();
}

void KeysPanel::choose(int row) {
  if (waiting_ == row) {
    stopWaiting();
    return show();
  }
  focus_ = waiting_ = row;
  waited_ = 0;
  quietIn_ = engine().time().frameCount();
  const bool keyToo = defaults_.actions[std::size_t(rows[std::size_t(row)].action)].takesKey;
  message->setColor(kit::kText);
  message->setText(keyToo ? "PRESS A KEY OR A GAMEPAD BUTTON · ESC KEEPS IT" : "PRESS A GAMEPAD BUTTON · ESC KEEPS IT");
  show();
}

void KeysPanel::reset() {
  stopWaiting();
  keep(defaults_, "THE GAME'S OWN KEYS ARE BACK");
}

void KeysPanel::start() {
  if (openAtStart) open();
}

// A key or button that begins a wait is followed by the frame's next ones, which the
// wait takes. A tap that began one this frame came in the input phase, in no order
// known against the frame's keys: none of them is the wait's. Nor are the keys of the
// frame the list opened in.
void KeysPanel::update() {
  Engine& e = engine();
  e.bindings().holdOff();
  if (quietIn_ != e.time().frameCount() && e.focus().topPanel() == &object())
    for (const ButtonEvent& b : e.input().buttonEvents()) {
      if (!object().activeInHierarchy()) break;  // left the list
      if (b.down && b.kind != ButtonEvent::Kind::FocusLost) handle(b);
    }
  if (waiting_ < 0) return;
  waited_ += e.time().frameTime();
  if (waited_ > kWaitSeconds) {
    const int row = waiting_;
    stopWaiting();
    lapsed_ = true;
    message->setColor(kit::kText);
    message->setText("NOTHING PRESSED · " + std::string(actionWords(rows[std::size_t(row)].action)) +
                     " KEEPS ITS KEYS");
    show();
  }
}

// Esc or B just after a wait ran out was meant for the wait: it only clears the word
// that the wait is over, and the list stays.
void KeysPanel::handle(const ButtonEvent& e) {
  if (std::exchange(lapsed_, false) && (isKey(e, "escape") || isPad(e, PadInput::B))) {
    message->setText("");
    return;
  }
  if (waiting_ < 0) return navigate(e);
  if (isKey(e, "escape")) {
    stopWaiting();
    return show();
  }
  take(e);
}

void KeysPanel::take(const ButtonEvent& e) {
  const int action = rows[std::size_t(waiting_)].action;
  ActionTable table = engine().bindings().table();
  const bool key = e.kind == ButtonEvent::Kind::Key;
  const std::string before = firstSource(table, action, key);
  const Rebinding r = key ? rebindKey(table, action, e.key) : rebindPad(table, action, e.input);
  stopWaiting();
  if (r.bound()) {
    // The game's own second key stays beside the new one; the one it replaced is said.
    const std::string now = firstSource(table, action, key);
    return keep(std::move(table), now == before || before.empty()
                                      ? ""
                                      : std::string(actionWords(action)) + ": " + now + " IN PLACE OF " + before);
  }
  message->setColor(kRefusal);
  message->setText(refusal(r, key ? keyWords(e.key) : padWords(e.input), key ? e.key : "", action));
  show();
}

// Up and down through the rows and on to the buttons under them, left and right between
// the buttons; Enter or A takes the one in focus, Esc or B leaves.
void KeysPanel::navigate(const ButtonEvent& e) {
  // With seven rows and two buttons, `last` is 6 and `count` is 9: 7 is reset and 8 is back. Down
  // from 6 goes to 7, Up from 7 or 8 returns to 6, and Left and Right do nothing on a row.
  const int last = int(rows.size()) - 1, count = int(rows.size() + buttons.size());
  switch (moveOf(e)) {
    case Move::Up: focus_ = focus_ > last ? last : std::max(0, focus_ - 1); break;
    case Move::Down: focus_ = focus_ < last ? focus_ + 1 : focus_ == last ? last + 1 : focus_; break;
    case Move::Left: focus_ = focus_ > last + 1 ? focus_ - 1 : focus_; break;
    case Move::Right: focus_ = focus_ > last && focus_ + 1 < count ? focus_ + 1 : focus_; break;
    case Move::None:
      if (isKey(e, "return") || isKey(e, "keypad enter") || isPad(e, PadInput::A)) activate(focus_);
      else if (isKey(e, "escape") || isPad(e, PadInput::B)) close();
      // No redraw is needed: choose() and reset() do their own, and close() hides the list.
      return;
  }
  show();
}

// The first index after the rows is reset and the next is back, the order in which
// buildKeysPanel() fills `buttons`.
void KeysPanel::activate(int focus) {
  if (focus < int(rows.size())) return choose(focus);
  if (focus == int(rows.size())) return reset();
  close();
}

void KeysPanel::stopWaiting() {
  waiting_ = -1;
  lapsed_ = false;
  message->setText("");
}

// The table in force at once and in the save.
void KeysPanel::keep(ActionTable table, std::string_view saidNow) {
  // Saved first, because the next line moves the table away.
  saveBindings(table, defaults_, engine().store());
  engine().bindings().setTable(std::move(table));
  message->setColor(kit::kGold);
  message->setText(saidNow);
  show();
}

void KeysPanel::show() {
  const ActionTable& t = engine().bindings().table();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const bool waiting = int(i) == waiting_;
    const bool keyToo = t.actions[std::size_t(r.action)].takesKey;
    // The waiting row is also the focused one, so waiting is tested first.
    r.back->color = waiting ? kWaiting : int(i) == focus_ ? kFocused : kRow;
    // An action that takes no key keeps its dash even during a wait, when only the gamepad column
    // asks for a press.
    r.key->setText(!keyToo ? kNothing : waiting ? "PRESS A KEY" : joined(t.keysOf(r.action), keyWords));
    r.pad->setText(waiting ? "PRESS A BUTTON" : joined(t.padOf(r.action), padWords));
  }
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->color = int(rows.size() + i) == focus_ ? kit::kGold : Color{};
}

KeysPanel& buildKeysPanel(Scene& s, Object& canvas, std::function<void()> onClose) {
  Object& root = uiFill(s, "Keys", &canvas);
  auto& keys = root.add<KeysPanel>();
  keys.onClose = std::move(onClose);
  kit::dimmer(s, root, 0.92f);  // enough to hide the settings it opens over
  Object& p = kit::panel(s, root, "panel", {0, 0}, {1640, 1050});
  kit::title(s, p, "title", "KEYS", {0, -25}, 64);
  kit::text(s, p, "keyhead", "KEY", {0.5f, 1}, {-20, -135}, {520, 50}, 34, Align::Center, kit::kGold);
  kit::text(s, p, "padhead", "GAMEPAD", {0.5f, 1}, {530, -135}, {540, 50}, 34, Align::Center, kit::kGold);
  const ActionTable table = keyBindings();
  for (std::size_t a = 0; a < table.actions.size(); ++a) {
    if (table.actions[a].name.empty()) continue;
    const int row = int(keys.rows.size());
    Object& o = ui(s, table.actions[a].name, &p, {0.5f, 1}, {0, -195.f - 63.f * float(row)}, {1560, 58});
    KeysPanel::Row r;
    r.action = int(a);
    r.back = image(o, "", kRow);
    button(o, "rebind." + table.actions[a].name, [&keys, row] { keys.choose(row); });
    kit::text(s, o, "label", std::string(actionWords(int(a))).c_str(), {0, 0.5f}, {30, 0}, {470, 58}, 36, Align::Left);
    r.key = kit::text(s, o, "key", "", {0.5f, 0.5f}, {-20, 0}, {520, 58}, 34);
    r.pad = kit::text(s, o, "pad", "", {0.5f, 0.5f}, {530, 0}, {540, 58}, 34);
    keys.rows.push_back(r);
  }
  keys.message = kit::text(s, p, "keysMessage", "", {0.5f, 0}, {0, 175}, {1560, 56}, 36, Align::Center);
  Object& reset = kit::wideButton(s, p, "resetKeys", "RESET", "ui/icon_restart", {0.5f, 0}, {-260, 85},
                                  [&keys] { keys.reset(); }, {420, 110});
  Object& back = kit::wideButton(s, p, "keysBack", "BACK", "ui/icon_back", {0.5f, 0}, {260, 85},
                                 [&keys] { keys.close(); }, {420, 110});
  keys.buttons = {reset.get<Image>(), back.get<Image>()};
  root.setActive(false);
  return keys;
}

// Returns false when the scene has no list, so the caller can tell that nothing opened.
bool openKeysPanel(Scene& s) {
  Object* root = s.findAny("Keys");
  KeysPanel* keys = root ? root->get<KeysPanel>() : nullptr;
  if (keys) keys->open();
  return keys != nullptr;
}

void buildKeysScene(Scene& s) {
  Object& canvas = uiFill(s, "Canvas", nullptr);
  image(uiFill(s, "backdrop", &canvas), "street/sky");
  KeysPanel& keys = buildKeysPanel(s, canvas);
  // Set after the build because the callback needs the panel that the build returns.
  keys.onClose = [&keys] { keys.engine().scenes().load(0); };
  // start() reads this flag, so it is set before the object, which the builder left inactive, is
  // turned on.
  keys.openAtStart = true;
  keys.object().setActive(true);
}

}  // namespace ct::keys
