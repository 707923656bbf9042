#pragma once
// The settings panel of the street, over its start menu and its pause panel: sound,
// the touch controls, the keys, the screen, vibration and replays, and the game's name
// with its version.

#include <functional>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ct {
class SettingsPanel;
}

namespace ct::street {

struct SettingsHooks {
  std::function<void()> changed;   // after a setting changed and was stored
  std::function<void()> openKeys;  // the "Keys" row: the key and gamepad list (empty: nothing)
};

// The panel "Settings" on `canvas`, hidden; its component opens it.
SettingsPanel& buildSettingsPanel(Scene& s, Object& canvas, SettingsHooks hooks);

}  // namespace ct::street
