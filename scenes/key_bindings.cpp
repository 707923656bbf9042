#include "scenes/key_bindings.h"

#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace ct {

namespace {

using namespace keys;

// The keys the window keeps: they never reach the game's bindings (platform/sdl).
constexpr std::pair<std::string_view, std::string_view> kWindowKeys[] = {{"m", "MUTE"}, {"f11", "FULL SCREEN"}};

}  // namespace

ActionTable keyBindings() {
  ActionTable t;
  t.actions = {
      /* WalkLeft  */ {true, {"OnPointerDownLeft"}, "walkLeft"},
      /* WalkRight */ {true, {"OnPointerDownRight"}, "walkRight"},
      /* Fire      */ {true, {"OnPointerDownShot"}, "fire"},
      /* Reload    */ {true, {"OnPointerDownReload"}, "reload"},
      // Esc: pause a battle, go on from the pause, back from a list, back home from a screen.
      /* Back      */ {false, {"GamePause", "Continue", "gochoose", "goHome"}, "back"},
      // A gamepad's Start: pause, go on, or start the battle from the start menu.
      /* PadMenu   */ {false, {"GamePause", "Continue", "TapToStart"}, "padMenu", false},
      /* Start     */ {false, {"TapToStart"}, "start"},
      // The player left the game (focus lost, sent to the background): a battle pauses.
      /* Away      */ {false, {"GamePause"}},
  };
  t.keys = {
      {"a", WalkLeft},   {"left", WalkLeft}, {"d", WalkRight},      {"right", WalkRight},
      {"j", Fire},       {"left ctrl", Fire}, {"r", Reload},        {"escape", Back},
      {"return", Start}, {"keypad enter", Start},
  };
  t.pad = {
      {PadInput::DpadLeft, WalkLeft}, {PadInput::StickLeft, WalkLeft},   {PadInput::DpadRight, WalkRight},
      {PadInput::StickRight, WalkRight}, {PadInput::A, Fire},            {PadInput::TriggerRight, Fire},
      {PadInput::X, Reload},          {PadInput::Start, PadMenu},
  };
  t.whenAway = Away;
  t.kept = {{"space", WalkRight}};
  for (const auto& [key, words] : kWindowKeys) t.kept.emplace_back(std::string(key), -1);
  return t;
}

ActionTable storedKeyBindings(const SaveStore& store, Log* log) { return loadBindings(keyBindings(), store, log); }

std::string_view actionWords(int action) {
  constexpr std::string_view kWords[] = {"WALK LEFT", "WALK RIGHT", "FIRE", "RELOAD", "PAUSE / BACK", "MENU", "START"};
  return action >= 0 && action < int(std::size(kWords)) ? kWords[action] : std::string_view{};
}

std::string_view keptKeyWords(std::string_view key) {
  for (const auto& [k, words] : kWindowKeys)
    if (k == key) return words;
  return {};
}

}  // namespace ct
