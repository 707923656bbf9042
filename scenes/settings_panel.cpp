#include "scenes/settings_panel.h"

#include <string>

#include "flow/settings_panel.h"
#include "platform/engine.h"
#include "scenes/build.h"
#include "scenes/settings.h"
#include "scenes/sounds.h"
#include "scenes/ui_kit.h"

namespace ct::street {

namespace {

using namespace build;
using Kind = SettingsPanel::Kind;

constexpr Vec2 kPanelSize{1760, 980};
constexpr Vec2 kRowSize{820, 100};
constexpr float kColumn = 430;   // the columns' centres, either side of the middle
constexpr float kFirstRow = 250;  // the top row's centre above the panel's middle
constexpr float kRowPitch = 115;
constexpr Vec2 kStepButton{96, 80};
constexpr Vec2 kWideButton{230, 80};

const Color kFocus = Color::rgb(0xffd34d, 0.22f);
const Color kNote = Color::rgb(0xa9b8d9);

// Each row of the panel, top to bottom, the left column and then the right. A row's
// buttons carry its name: "effectsVolumeLess" and "effectsVolumeMore" step an amount,
// "leftHanded" flips a switch.
struct RowLook {
  const char* name;
  const char* caption;
  Kind kind;
  const Setting* setting;
  int step;
};
const RowLook kRows[] = {
    {"effectsVolume", "EFFECTS", Kind::Amount, &settings::effectsVolume, 10},
    {"musicVolume", "MUSIC", Kind::Amount, &settings::musicVolume, 10},
    {"leftHanded", "LEFT-HANDED", Kind::Switch, &settings::leftHanded, 1},
    {"buttonSize", "BUTTON SIZE", Kind::Amount, &settings::buttonSize, 10},
    {"buttonOpacity", "BUTTON OPACITY", Kind::Amount, &settings::buttonOpacity, 10},
    {"keys", "KEYS", Kind::Opens, nullptr, 0},
    {"fullscreen", "FULL SCREEN", Kind::Switch, &settings::fullscreen, 1},
    {"vibration", "VIBRATION", Kind::Switch, &settings::vibration, 1},
    {"recordReplays", "RECORD REPLAYS", Kind::Switch, &settings::recordReplays, 1},
};
constexpr int kLeftColumnRows = 5;

// A button that is all caption: a step's sign, a switch's state.
Label& captionButton(Scene& s, Object& row, const std::string& operation, const char* caption, Vec2 offset,
                     Vec2 size, std::function<void()> onClick) {
  Object& o = ui(s, operation, &row, {1, 0.5f}, offset, size);
  image(o, "ui/button_small");
  button(o, operation, std::move(onClick));
  return label(ui(s, "caption", &o, {0.5f, 0.5f}, {0, 0}, size), caption, 40);
}

}  // namespace

SettingsPanel& buildSettingsPanel(Scene& s, Object& canvas, SettingsHooks hooks) {
  Object& root = uiFill(s, "Settings", &canvas);
  auto& panel = root.add<SettingsPanel>();
  panel.changed = std::move(hooks.changed);
  // Darker than a menu's: the menu it opened from must not show through it.
  kit::dimmer(s, root, 0.92f);
  Object& p = kit::panel(s, root, "panel", {0, 0}, kPanelSize);
  kit::title(s, p, "title", "SETTINGS", {0, -45}, 72);

  Object& mark = ui(s, "focus", &p, {0.5f, 0.5f}, {0, 0}, kRowSize);
  image(mark, "", kFocus);
  panel.focusMark = mark;

  for (int i = 0; i < int(std::size(kRows)); ++i) {
    const RowLook& look = kRows[i];
    const bool left = i < kLeftColumnRows;
    const int place = left ? i : i - kLeftColumnRows;
    Object& row = ui(s, look.name, &p, {0.5f, 0.5f}, {left ? -kColumn : kColumn, kFirstRow - kRowPitch * float(place)},
                     kRowSize);
    kit::text(s, row, "caption", look.caption, {0, 0.5f}, {30, 0}, {440, 80}, 36, Align::Left);
    SettingsPanel::Row r{look.kind, look.setting, look.step, row, {}, {}, {}};
    if (look.setting == &settings::fullscreen)
      r.current = [&engine = s.engine()] { return engine.device().fullscreen() ? 1 : 0; };
    const std::string name = look.name;
    switch (look.kind) {
      case Kind::Amount:
        captionButton(s, row, name + "Less", "−", {-330, 0}, kStepButton, [&panel, i] { panel.change(i, -1); });
        r.value = kit::text(s, row, "value", "", {1, 0.5f}, {-192, 0}, {150, 80}, 38);
        captionButton(s, row, name + "More", "+", {-54, 0}, kStepButton, [&panel, i] { panel.change(i, 1); });
        break;
      case Kind::Switch:
        r.value = captionButton(s, row, name, "", {-130, 0}, kWideButton, [&panel, i] { panel.change(i, 1); });
        break;
      case Kind::Opens:
        captionButton(s, row, "goKeys", "CHANGE", {-130, 0}, kWideButton, [&panel, i] { panel.choose(i); });
        r.open = hooks.openKeys;
        break;
    }
    panel.rows.push_back(std::move(r));
  }

  kit::text(s, p, "about", "CROSSTOWN " CROSSTOWN_VERSION " · CODE MIT · ART CC BY 4.0", {0.5f, 0}, {0, 190}, {900, 50}, 32, Align::Center, kNote);
  kit::wideButton(s, p, "settingsBack", "BACK", "ui/icon_back", {0.5f, 0}, {0, 95}, [&panel] { panel.settingsBack(); },
                  {360, 110});

  kit::keyControl(s, p, "settingsUp", [&panel] { panel.settingsUp(); });
  kit::keyControl(s, p, "settingsDown", [&panel] { panel.settingsDown(); });
  kit::keyControl(s, p, "settingsLess", [&panel] { panel.settingsLess(); });
  kit::keyControl(s, p, "settingsMore", [&panel] { panel.settingsMore(); });
  kit::keyControl(s, p, "settingsChoose", [&panel] { panel.settingsChoose(); });

  panel.buttonsound = sounds::get("buttonsound");
  root.setActive(false);
  return panel;
}

}  // namespace ct::street
