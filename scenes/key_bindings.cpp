#include "scenes/key_bindings.h"

#include <cctype>
#include <iterator>

#include "platform/core/log.h"
#include "flow/saved_keys.h"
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
      // Outside a battle the walk inputs change the value of a settings row, and the
      // fire input chooses a row.
      /* WalkLeft  */ {true, {"OnPointerDownLeft", "settingsLess"}, "walkLeft"},
      /* WalkRight */ {true, {"OnPointerDownRight", "settingsMore"}, "walkRight"},
      /* Fire      */ {true, {"OnPointerDownShot", "settingsChoose"}, "fire"},
      /* Reload    */ {true, {"OnPointerDownReload"}, "reload"},
      // Esc: back from the settings or the question to quit, pause a battle, go on from
      // the pause, back from a list, back home from a screen or the game over, and on the
      // start menu the question whether to quit.
      /* Back      */ {false, {"settingsBack", "quitNo", "choiceBack", "GamePause", "Continue", "gochoose", "goHome",
                               "PauseGoHome", "askQuit"}, "back"},
      // A gamepad's Start: back from the settings, pause, go on, or start the battle
      // from the start menu.
      /* PadMenu   */ {false, {"settingsBack", "GamePause", "Continue", "TapToStart"}, "padMenu", false},
      /* Start     */ {false, {"settingsChoose", "TapToStart"}, "start"},
      // The player left the game (focus lost, sent to the background): a battle pauses.
      /* Away      */ {false, {"GamePause"}},
      // Through the rows of the settings.
      /* Up        */ {false, {"settingsUp"}},
      /* Down      */ {false, {"settingsDown"}},
      // A gamepad's B: back as Esc is, but it never pauses a battle.
      /* PadBack   */ {false, {"settingsBack", "quitNo", "choiceBack", "Continue", "gochoose", "goHome", "PauseGoHome",
                               "askQuit"}},
      // The healing items shown in a battle: the painkiller, the adrenaline and the
      // first-aid kit the player carries.
      /* Painkiller */ {false, {"pk", "pkx2"}, "painkiller"},
      /* Adrenaline */ {false, {"adr", "adrx2"}, "adrenaline"},
      /* FirstAid   */ {false, {"fak", "fakbig"}, "firstAid"},
  };
  t.keys = {
      {"a", WalkLeft},   {"left", WalkLeft}, {"d", WalkRight},      {"right", WalkRight},
      {"j", Fire},       {"left ctrl", Fire}, {"r", Reload},        {"escape", Back},
      {"return", Start}, {"keypad enter", Start}, {"up", Up},                {"down", Down},
      {"1", Painkiller}, {"2", Adrenaline},   {"3", FirstAid},
  };
  t.pad = {
      {PadInput::DpadLeft, WalkLeft}, {PadInput::StickLeft, WalkLeft},   {PadInput::DpadRight, WalkRight},
      {PadInput::StickRight, WalkRight}, {PadInput::A, Fire},            {PadInput::TriggerRight, Fire},
      {PadInput::X, Reload},          {PadInput::Start, PadMenu},        {PadInput::DpadUp, Up},
      {PadInput::StickUp, Up},        {PadInput::DpadDown, Down},        {PadInput::StickDown, Down},
      {PadInput::B, PadBack},          {PadInput::Y, Painkiller},       {PadInput::LeftShoulder, Adrenaline},
      {PadInput::RightShoulder, FirstAid},
  };
  t.whenAway = Away;
  t.kept = {{"space", WalkRight}};
  for (const auto& [key, words] : kWindowKeys) t.kept.emplace_back(std::string(key), -1);
  return t;
}

ActionTable storedKeyBindings(const SaveStore& store, Log* log) { return loadBindings(keyBindings(), store, log); }

FocusTable focusTable(const SaveStore& store) {
  FocusTable t;
  t.keys = {{"up", {FocusMove::Up}},       {"down", {FocusMove::Down}},   {"left", {FocusMove::Left}},
            {"right", {FocusMove::Right}}, {"tab", {FocusMove::Next}},    {"return", {FocusMove::Choose}},
            {"keypad enter", {FocusMove::Choose}}, {"space", {FocusMove::Choose}}};
  t.pad = {{PadInput::DpadUp, {FocusMove::Up}},       {PadInput::DpadDown, {FocusMove::Down}},
           {PadInput::DpadLeft, {FocusMove::Left}},   {PadInput::DpadRight, {FocusMove::Right}},
           {PadInput::StickUp, {FocusMove::Up}},      {PadInput::StickDown, {FocusMove::Down}},
           {PadInput::StickLeft, {FocusMove::Left}},  {PadInput::StickRight, {FocusMove::Right}},
           {PadInput::A, {FocusMove::Choose}},
           // The shoulders turn the page of the shop's and the inventory's lists.
           {PadInput::LeftShoulder, {FocusMove::Click, "pageBack"}},
           {PadInput::RightShoulder, {FocusMove::Click, "pageOn"}}};
  t.reverse = {"left shift", "right shift"};
  t.panels = {
      {"/Canvas/StartMenu", "TapToStart"},
      // The character chosen before.
      {"/Canvas/ChooseGender", "", [&store] {
         return std::string(store.getInt(saved::gender) == 1 ? "Choosegenderwomen" : "Choosegendermen");
       }},
      {"/Canvas/QuitAsk", "quitGame"},
      {"/Canvas/Pause", "Continue"},
      {"/Canvas/GameOvermenu", "restart"},
      // The settings and the keys list lead their rows with the keys themselves.
      {"/Canvas/Settings", "", {}, true},
      {"/Canvas/Keys", "", {}, true},
      // The shop and the inventory: the category tiles, then a list's first card shown.
      {"/Canvas/choose", "choosegun"},
      {"/Canvas/guns", ""},
      {"/Canvas/add", ""},
      // The coin screen.
      {"/Canvas/panel", "goHome"},
      // Held upright, the screen asking to be turned is over all of them and takes no focus.
      {"/TurnScreen/ask", "", {}, true},
  };
  t.look.color = Color::rgb(0xffd34d);
  return t;
}

std::string_view actionWords(int action) {
  // The actions without a row of their own are named by what they do in the menus.
  constexpr std::string_view kWords[] = {
      "WALK LEFT", "WALK RIGHT", "FIRE",    "RELOAD",           "PAUSE / BACK",       "MENU",       "START",
      "",          "UP IN THE MENUS", "DOWN IN THE MENUS", "BACK IN THE MENUS", "PAINKILLER", "ADRENALINE",
      "FIRST-AID KIT"};
  return action >= 0 && action < int(std::size(kWords)) ? kWords[action] : std::string_view{};
}

std::string keyWords(std::string_view key) {
  constexpr std::pair<std::string_view, std::string_view> kShort[] = {
      {"left", "←"}, {"right", "→"}, {"up", "↑"}, {"down", "↓"}, {"return", "ENTER"}, {"escape", "ESC"}};
  for (const auto& [name, words] : kShort)
    if (name == key) return std::string(words);
  std::string out(key);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string padWords(PadInput input) {
  constexpr std::string_view kWords[] = {
      "A",       "B",       "X",       "Y",       "BACK",    "GUIDE",   "START",  "L STICK", "R STICK", "LB", "RB",
      "D-PAD ↑", "D-PAD ↓", "D-PAD ←", "D-PAD →", "STICK ←", "STICK →", "STICK ↑", "STICK ↓", "LT",      "RT"};
  static_assert(std::size(kWords) == kPadInputs);
  return std::string(kWords[std::size_t(input)]);
}

std::string_view keptKeyWords(std::string_view key) {
  for (const auto& [k, words] : kWindowKeys)
    if (k == key) return words;
  return {};
}

}  // namespace ct
