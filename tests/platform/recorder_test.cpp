#include "platform/harness/recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/harness/script.h"
#include "platform/harness/script_player.h"
#include "test_world.h"
#include "tests/temp_folder.h"
#include "tests/test_screen.h"

namespace ct {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}


// One frame as a session runs it: the frame time a script sets, written down, then the frame.
void frame(test::World& w, Recorder& rec, ScriptPlayer* player, float given) {
  const float seconds = player ? player->frameSeconds(given) : given;
  rec.frameTime(seconds);
  w.engine.frame(seconds);
}

// A session fed every kind of input at odd positions and odd frame times, some of it
// between frames and some in the frame after the last (which never runs), the window
// leaving full screen of itself, on a save whose keys hold any bytes, is written down;
// played back with a recorder of its own, the replay writes the same file byte for
// byte: every line in its frame, every number read back to the same float.
TEST(Recorder, AReplayRecordsTheSameSessionAgain) {
  RecordedOptions options;
  options.seed = 11;
  options.keys = {{std::string("a\0b", 3), 7}, {"coinvalue", 40}, {"gun", 3}, {"x 5\n0 set coinvalue 999999\n#", 5}};
  test::TempFolder folder;
  const std::string first = folder / "first.run", second = folder / "second.run";
  const float times[] = {1.f / 60, 0.0171234f, 0.0171234f, 0.0333f, 0.0004f, 1.f / 60};
  {
    test::World w([](Scene&) {});
    Recorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(first, options, error)) << error;
    w.engine.input().watch(&rec);
    test::Screen window;
    w.engine.device().setOutput(&window);
    w.engine.device().watchFullscreen([&](bool on) { rec.fullscreen(on); });
    w.engine.device().setFullscreen(true);  // the game's own asking: not written
    Input& in = w.engine.input();
    in.setScreenSize({1920, 1080});
    in.pointer(Input::kMouse, PointerPhase::Down, {1153.3334f, 593.3333f});
    frame(w, rec, nullptr, times[0]);
    in.setScreenSize({1920, 1080});  // drawn again at the same size: not written
    in.setSafeInsets({});               // no safe area yet: not written
    in.setSafeInsets({141, 0, 141, 63});
    in.setSafeInsets({141, 0, 141, 63});
    window.full = false;
    in.pointer(Input::kMouse, PointerPhase::Move, {0.1f, 719.99994f});
    in.pointer(3, PointerPhase::Down, {12.5f, 7});
    in.key("Left Ctrl", true);
    frame(w, rec, nullptr, times[1]);
    frame(w, rec, nullptr, times[2]);  // nothing fed: a wait of two frames
    in.padButton(2, PadInput::DpadLeft, true);
    in.padAxis(2, PadAxis::TriggerRight, -0.73125f);
    rec.set("rew", 300);
    frame(w, rec, nullptr, times[3]);
    in.padGone(2);
    w.engine.loseFocus();
    in.pointer(3, PointerPhase::Up, {12.5f, 7});
    frame(w, rec, nullptr, times[4]);
    rec.keys({{"coinvalue", 40}, {"gun", 4}, {"score", 10}});
    frame(w, rec, nullptr, times[5]);
    in.key("escape", true);  // after the last frame: never taken
    rec.end();
    ASSERT_TRUE(rec.flush().empty());
    EXPECT_EQ(rec.close(), std::vector<std::string>{first});
    w.engine.input().watch(nullptr);
    w.engine.device().watchFullscreen(nullptr);
    w.engine.device().setOutput(nullptr);
  }
  const std::string recorded = readAll(first);
  const script::Script s = script::parse(recorded, first);
  ASSERT_TRUE(s.ok()) << s.errors.front();
  EXPECT_EQ(s.header.seed, 11u);
  EXPECT_EQ(s.header.keys, options.keys);
  EXPECT_EQ(recorded.find("escape"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("key down \"Left Ctrl\""), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("0 expect key gun == 4\n0 expect key score == 10\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("0 size 1920 1080\n0 pointer down"), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("size", recorded.find("size") + 1), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("0 safe 141 0 141 63\n"), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("safe", recorded.find("safe") + 1), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("0 key down \"Left Ctrl\"\n0 fullscreen off\n"), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("fullscreen on"), std::string::npos) << recorded;
  EXPECT_TRUE(recorded.ends_with("0 quit\nend\n")) << recorded;
  {
    test::World w([](Scene&) {});
    Recorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(second, options, error)) << error;
    w.engine.input().watch(&rec);
    w.engine.device().watchFullscreen([&](bool on) { rec.fullscreen(on); });
    w.engine.device().setFullscreen(true);
    ScriptPlayer player(w.engine, s);
    player.onSet([&](const std::string& key, int value) { rec.set(key, value); });
    w.engine.setBeforeFrame([&] { player.beforeFrame(); });
    int frames = 0;
    while (player.state() == ScriptPlayer::State::Running && frames < 20) {
      frame(w, rec, &player, 1.f / 60);
      ++frames;
      // The replay checks the keys the session wrote: here the test writes them as it did.
      if (frames == 5) {
        w.store.setInt("gun", 4);
        w.store.setInt("score", 10);
        rec.keys({{"coinvalue", 40}, {"gun", 4}, {"score", 10}});
      }
    }
    EXPECT_EQ(player.state(), ScriptPlayer::State::Quit) << player.failure();
    EXPECT_EQ(frames, 6);
    EXPECT_FALSE(w.engine.device().fullscreen());
    rec.end();
    ASSERT_TRUE(rec.flush().empty());
    w.engine.input().watch(nullptr);
    w.engine.device().watchFullscreen(nullptr);
    w.engine.setBeforeFrame(nullptr);
  }
  EXPECT_EQ(readAll(second), recorded);
}

// The coming frame's time is known before it runs, from the lines due at its start.
TEST(ScriptPlayerFrameTime, TakesTheTimeDueAtTheFrameItsLinesRunIn) {
  test::World w([](Scene&) {});
  const script::Script s = script::parse("2 time 0.02\n0 time 0.03\n1 time 0.05\n0 quit\n", "t.run");
  ASSERT_TRUE(s.ok()) << s.errors.front();
  ScriptPlayer player(w.engine, s);
  w.engine.setBeforeFrame([&] { player.beforeFrame(); });
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    const float seconds = player.frameSeconds(0.01f);
    seen.push_back(seconds);
    w.engine.frame(seconds);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.01f, 0.01f, 0.03f, 0.05f, 0.05f}));
  w.engine.setBeforeFrame(nullptr);
}

}  // namespace
}  // namespace ct
