// The settings panel in the real street: every row's buttons store their setting and put
// it in force; the keys and the gamepad go through the rows by the game's bindings and
// leave the menu beneath as it was; a bad stored value shows, and steps, as its default;
// settings outlive the game on the same save file.

#include "flow/settings_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "scenes/settings.h"
#include "street_world.h"
#include "tests/temp_folder.h"
#include "tests/test_screen.h"

namespace ct::test {
namespace {

void tapKey(Street& s, const char* key) {
  s.engine.input().key(key, true);
  s.frames(1);
  s.engine.input().key(key, false);
  s.frames(1);
}

void tapPad(Street& s, PadInput input) {
  s.engine.input().padButton(0, input, true);
  s.frames(1);
  s.engine.input().padButton(0, input, false);
  s.frames(1);
}

SettingsPanel& panel(Street& s) { return s.on<SettingsPanel>("/Canvas/Settings"); }
std::string value(Street& s, const char* row) { return s.text(std::string("/Canvas/Settings/panel/") + row + "/value"); }
std::string switchValue(Street& s, const char* row) {
  return s.text(std::string("/Canvas/Settings/panel/") + row + "/" + row + "/caption");
}

void openFromStartMenu(Street& s) {
  s.frames(1);
  ASSERT_TRUE(s.click("goSettings"));
  ASSERT_TRUE(s.shown("Settings"));
}

TEST(SettingsPanel, EveryRowsButtonsStoreTheirSettingShowItAndPutItInForce) {
  const struct {
    const char* op;
    const Setting& setting;
    int stored;
    const char* row;
    const char* shows;
  } cases[] = {
      {"effectsVolumeLess", settings::effectsVolume, 90, "effectsVolume", "90%"},
      {"effectsVolumeMore", settings::effectsVolume, 100, "effectsVolume", "100%"},  // already the most
      {"musicVolumeMore", settings::musicVolume, 80, "musicVolume", "80%"},
      {"buttonSizeLess", settings::buttonSize, 90, "buttonSize", "90%"},
      {"buttonOpacityMore", settings::buttonOpacity, 90, "buttonOpacity", "90%"},
      {"leftHanded", settings::leftHanded, 1, nullptr, "ON"},
      {"fullscreen", settings::fullscreen, 1, nullptr, "ON"},
      {"vibration", settings::vibration, 1, nullptr, "ON"},
      {"recordReplays", settings::recordReplays, 0, nullptr, "OFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    Street s;
    openFromStartMenu(s);
    ASSERT_TRUE(s.click(c.op));
    EXPECT_EQ(s.key(c.setting.name()), c.stored);
    EXPECT_EQ(c.row ? value(s, c.row) : switchValue(s, c.op), c.shows);
    EXPECT_EQ(s.plays("buttonsound"), 2);  // the panel's opening and the change
    // The highlight follows the pointer's choice.
    const Vec3 mark = s.find("/Canvas/Settings/panel/focus").transform.position;
    const Vec3 row = s.find(std::string("/Canvas/Settings/panel/") + (c.row ? c.row : c.op)).transform.position;
    EXPECT_EQ(mark.x, row.x);
    EXPECT_EQ(mark.y, row.y);
  }
  // In force at once: the effects' volume, the full screen, the controls' opacity.
  Street s;
  openFromStartMenu(s);
  for (const char* op : {"effectsVolumeLess", "fullscreen", "buttonOpacityLess"}) ASSERT_TRUE(s.click(op));
  EXPECT_FLOAT_EQ(s.engine.audio().effectsVolume(), 0.9f);
  EXPECT_TRUE(s.engine.device().fullscreen());
  EXPECT_FLOAT_EQ(s.on<Image>("/Canvas/ControlButton/ShotButton").color.a, 0.7f);
}

// Down twice to "LEFT-HANDED", right flips it, Enter flips it back and starts no
// battle; up past the top wraps to the last row; Esc goes back to the start menu.
TEST(SettingsPanel, ArrowKeysMoveTheFocusAndChangeTheFocusedRowAndEscGoesBack) {
  Street s;
  openFromStartMenu(s);
  SettingsPanel& p = panel(s);
  Object& mark = s.find("/Canvas/Settings/panel/focus");
  EXPECT_EQ(p.focused(), 0);
  tapKey(s, "down");
  tapKey(s, "down");
  EXPECT_EQ(p.focused(), 2);
  EXPECT_EQ(mark.transform.position.y, s.find("/Canvas/Settings/panel/leftHanded").transform.position.y);
  tapKey(s, "right");
  EXPECT_EQ(s.key(settings::leftHanded.name()), 1);
  tapKey(s, "return");
  EXPECT_EQ(s.key(settings::leftHanded.name()), 0);
  tapKey(s, "d");  // the other walk key steps too
  EXPECT_EQ(s.key(settings::leftHanded.name()), 1);
  for (int i = 0; i < 3; ++i) tapKey(s, "up");
  EXPECT_EQ(p.focused(), int(p.rows.size()) - 1);
  tapKey(s, "left");
  EXPECT_EQ(s.key(settings::recordReplays.name()), 0);
  for (int i = 0; i < 4; ++i) tapKey(s, "up");  // to the right column's top: "KEYS"
  tapKey(s, "up");  // and on to the foot of the left: "BUTTON OPACITY"
  tapKey(s, "right");
  EXPECT_EQ(s.key(settings::buttonOpacity.name()), 90);
  EXPECT_FALSE(s.shown("ControlButton")) << "no battle began";
  tapKey(s, "escape");
  EXPECT_FALSE(s.shown("Settings"));
  EXPECT_TRUE(s.shown("StartMenu"));
  EXPECT_FALSE(s.shown("ControlButton"));
}

// Over the pause: the d-pad and A work the rows, B and Start go back to the pause, and
// the battle stays paused until the pause's own Continue.
TEST(SettingsPanel, TheGamepadWorksThePanelOverThePauseAndLeavesThePauseAsItWas) {
  Street s;
  s.startBattle();
  ASSERT_TRUE(s.click("GamePause"));
  ASSERT_TRUE(s.click("goSettings"));
  tapPad(s, PadInput::DpadDown);
  tapPad(s, PadInput::DpadRight);
  EXPECT_EQ(s.key(settings::musicVolume.name()), 80);
  tapPad(s, PadInput::DpadDown);
  tapPad(s, PadInput::A);
  EXPECT_EQ(s.key(settings::leftHanded.name()), 1);
  tapPad(s, PadInput::B);
  EXPECT_FALSE(s.shown("Settings"));
  EXPECT_TRUE(s.shown("Pause"));
  EXPECT_EQ(s.engine.time().timeScale(), 0);
  ASSERT_TRUE(s.click("goSettings"));
  tapPad(s, PadInput::Start);
  EXPECT_FALSE(s.shown("Settings"));
  EXPECT_TRUE(s.shown("Pause"));
  EXPECT_EQ(s.engine.time().timeScale(), 0);
  tapPad(s, PadInput::Start);
  EXPECT_TRUE(s.shown("ControlButton"));
  EXPECT_EQ(s.engine.time().timeScale(), 1);
}

TEST(SettingsPanel, ABadStoredValueShowsAndStepsAsItsDefault) {
  Street s;
  s.setKey(settings::buttonSize.name(), 500);
  s.setKey(settings::leftHanded.name(), 7);
  openFromStartMenu(s);
  EXPECT_EQ(value(s, "buttonSize"), "100%");
  EXPECT_EQ(switchValue(s, "leftHanded"), "OFF");
  EXPECT_FALSE(s.engine.log().lines().empty()) << "the bad values are said";
  ASSERT_TRUE(s.click("buttonSizeMore"));
  EXPECT_EQ(s.key(settings::buttonSize.name()), 110);
  ASSERT_TRUE(s.click("leftHanded"));
  EXPECT_EQ(s.key(settings::leftHanded.name()), 1);
}

// The "Keys" row opens the keys list over the settings, by a finger and by Enter; leaving
// the list shows the settings again.
TEST(SettingsPanel, TheKeysRowOpensTheKeysList) {
  Street s;
  openFromStartMenu(s);
  ASSERT_TRUE(s.click("goKeys"));
  EXPECT_TRUE(s.shown("Keys"));
  ASSERT_TRUE(s.click("keysBack"));
  EXPECT_FALSE(s.shown("Keys"));
  EXPECT_TRUE(s.shown("Settings"));
  tapKey(s, "return");  // the focus went to the row with the tap
  EXPECT_TRUE(s.shown("Keys"));
}

TEST(SettingsPanel, SettingsOutliveTheGameOnTheSameSaveFile) {
  TempFolder folder;
  const std::string path = folder / "save.db";
  {
    Street s(7, path);
    openFromStartMenu(s);
    for (const char* op : {"leftHanded", "buttonSizeMore", "effectsVolumeLess", "vibration"}) ASSERT_TRUE(s.click(op));
  }
  Street s(7, path);
  EXPECT_EQ(s.key(settings::effectsVolume.name()), 90);
  openFromStartMenu(s);
  EXPECT_EQ(switchValue(s, "leftHanded"), "ON");
  EXPECT_EQ(value(s, "buttonSize"), "110%");
  EXPECT_EQ(switchValue(s, "vibration"), "ON");
  tapKey(s, "escape");
  s.startBattle();
  const Object& walk = s.find("/Canvas/ControlButton/LeftButton");
  EXPECT_EQ(walk.get<UiRect>()->anchor.x, 1) << "the walk buttons on the right";
  EXPECT_FLOAT_EQ(walk.transform.scale.x, 1.1f);
}


// The switch and the setting say the screen as it is, the panel open or not, and a
// change of another row leaves the screen as it is.
TEST(SettingsPanel, TheFullScreenSwitchAndSettingFollowTheScreenHoweverItChanged) {
  const struct {
    const char* what;
    bool openFirst;       // the panel open while the screen changes by itself
    const char* thenTap;  // a row's button tapped after
    bool full;            // the screen after it
  } cases[] = {
      {"full with the panel closed", false, nullptr, true},
      {"full with the panel open", true, nullptr, true},
      {"full, then the switch", true, "fullscreen", false},
      {"full, then another row", true, "musicVolumeLess", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Street s;
    test::Screen screen;
    s.engine.device().setOutput(&screen);
    s.frames(1);
    if (c.openFirst) openFromStartMenu(s);
    screen.full = true;
    s.frames(1);
    EXPECT_EQ(s.key(settings::fullscreen.name()), 1);
    if (!c.openFirst) openFromStartMenu(s);
    EXPECT_EQ(switchValue(s, "fullscreen"), "ON");
    if (c.thenTap) {
      ASSERT_TRUE(s.click(c.thenTap));
    }
    EXPECT_EQ(screen.full, c.full);
    EXPECT_EQ(s.key(settings::fullscreen.name()), c.full ? 1 : 0);
    EXPECT_EQ(switchValue(s, "fullscreen"), c.full ? "ON" : "OFF");
    s.engine.device().setOutput(nullptr);
  }
}

}  // namespace
}  // namespace ct::test
