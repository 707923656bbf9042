#include "scenes/control_hints.h"

#include <algorithm>
#include <string>

#include "flow/saved_keys.h"
#include "platform/core/utf8.h"
#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "scenes/build.h"
#include "scenes/key_bindings.h"

namespace ct {

namespace {

using namespace build;

constexpr float kCapHeight = 56;
constexpr float kFontSize = 32;
// Room for a glyph of the keys' and inputs' names at that size (wider than most), and for the ends.
constexpr float kGlyphWidth = 23, kCapEnds = 30;

std::size_t glyphs(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); ++n) at += std::max<std::size_t>(1, utf8::sequenceLength(text.substr(at)));
  return n;
}

// The first key, or gamepad input, of the first of the actions that has one.
std::string words(const ActionTable& t, const std::vector<int>& actions, bool pad) {
  for (int a : actions) {
    if (pad) {
      if (const std::vector<PadInput> inputs = t.padOf(a); !inputs.empty()) return padWords(inputs.front());
    } else if (const std::vector<std::string_view> keys = t.keysOf(a); !keys.empty()) {
      return keyWords(keys.front());
    }
  }
  return "";
}

int actionOf(const ActionTable& t, const ButtonEvent& e) {
  if (e.kind == ButtonEvent::Kind::Pad) return t.actionOfPad(e.input);
  if (const int a = t.actionOfKey(e.key); a >= 0) return a;
  for (const auto& [key, action] : t.kept)
    if (key == e.key) return action;
  return -1;
}

}  // namespace

// A control used by its key or gamepad input is learnt; one held by a finger is, for
// this scene.
void ControlHints::learn() {
  Engine& e = engine();
  const ActionTable& t = e.bindings().table();
  for (const ButtonEvent& b : e.input().buttonEvents()) {
    if (!b.down || b.kind == ButtonEvent::Kind::FocusLost) continue;
    const int action = actionOf(t, b);
    for (Hint& h : hints)
      if (h.learned && std::find(h.actions.begin(), h.actions.end(), action) != h.actions.end() &&
          h.learned->read(e.store()) == 0)
        h.learned->write(e.store(), 1);
  }
  const Canvas& canvas = scene().canvas();
  for (const PointerEvent& p : e.input().pointerEvents()) {
    if (p.phase != PointerPhase::Down || p.id == Input::kMouse) continue;
    const Component* at = canvas.controlAt(p.position);
    for (Hint& h : hints) h.heldHere = h.heldHere || (at && at == h.held.get());
  }
}

void ControlHints::update() {
  const Object* teaching = teachesWhile.get();
  if (!teaching || taught_) learn();
  taught_ = teaching && teaching->activeInHierarchy();
  Engine& e = engine();
  const Input::Used used = e.input().lastUsed();
  const bool firstBattles = e.store().getInt(saved::highscorevalue) == 0;
  for (Hint& h : hints) {
    Object* chip = h.chip.get();
    Label* text = h.text.get();
    if (!chip || !text) continue;
    std::string says;
    if (used == Input::Used::Touch) {
      if (h.held && firstBattles && !h.heldHere) says = "HOLD";
    } else if (!h.learned || h.learned->read(e.store()) == 0) {
      says = words(e.bindings().table(), h.actions, used == Input::Used::Pad);
    }
    chip->setActive(!says.empty());
    if (says.empty() || says == text->text()) continue;
    text->setText(says);
    const float width = kCapEnds + kGlyphWidth * float(glyphs(says));
    chip->get<UiRect>()->size.x = width;
    text->object().get<UiRect>()->size.x = width;
  }
}

void addHint(Scene& s, ControlHints& hints, Object& parent, Vec2 anchor, Vec2 offset, Vec2 pivot,
             std::vector<int> actions, const Setting* learned, HoldControl* held) {
  Object& chip = ui(s, "hint", &parent, anchor, offset, {kCapEnds + kGlyphWidth, kCapHeight}, pivot);
  image(chip, "ui/button_small");
  Object& words = ui(s, "words", &chip, {0.5f, 0.5f}, {0, 0}, {kCapEnds + kGlyphWidth, kCapHeight});
  ControlHints::Hint h;
  h.chip = chip;
  h.text = label(words, "", kFontSize);
  h.actions = std::move(actions);
  h.learned = learned;
  if (held) h.held = Ref<HoldControl>(held);
  hints.hints.push_back(std::move(h));
  chip.setActive(false);
}

}  // namespace ct
