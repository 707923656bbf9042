#pragma once
// One run of the game, headless or in a window: the save store, the engine with its
// scenes, the run script and the frame costs, from start-up to the report at exit.
// The window's back end drives the same session as the headless loop does.

#include <cstdio>
#include <memory>

#include "app/settings.h"
#include "platform/harness/kept_replays.h"
#include "platform/harness/recorder.h"
#include "platform/harness/script_player.h"
#include "platform/harness/stats.h"
#include "platform/core/log.h"
#include "platform/core/phase_times.h"

namespace ct {
class Bot;
class Engine;
class Invariants;
class Monkey;
class Renderer;
class SaveStore;
}

namespace ct::app {

class Session {
 public:
  explicit Session(const Settings& settings);
  ~Session();

  // Where screenshots go (a drawing back end); without one, asking for a screenshot
  // ends the run at start with exit code 2. Set it before start().
  void setScreenshotter(ScriptPlayer::Screenshotter s) { screenshotter_ = std::move(s); }

  // Reads the script, opens the save store and the first scene. False (with the
  // reason printed) when the run cannot begin: leave with exit code 2.
  bool start();

  Engine& engine() { return *engine_; }
  // The script or the command line asks for a screenshot.
  bool wantsScreenshots() const { return wantsScreenshots_; }
  // As the command line set them, then a replay's own options.
  const Settings& settings() const { return settings_; }

  // Runs one timed frame that lasted `seconds`; false once the run is over (frame
  // limit, the script's end, quit or failure, the game asked to quit, or a rule of the
  // game broken under the bot or the monkey). With either of them the run goes on
  // after its script has ended.
  bool frame(float seconds);
  // Start-up ends with the first frame drawn: in a window the first frame, headless the
  // first drawing for a screenshot (or the first frame, when none is asked for). The
  // phases as they stood then go into the report, and every frame's draw calls.
  void frameDrawn(const Renderer* drawn);

  // Ends the run: reports a failed or unfinished script or a broken rule, takes the
  // screenshot, saves (closing the store), writes the report. Returns the exit code: 0,
  // 1 for a failed run, 2 for a script line that could not be played at all, 3 when
  // changes of the run could not be saved nor kept for the next start.
  int finish();

 private:
  bool readScript(script::Script& out);
  void takeHeader(const script::Header& h);
  bool beginWithRecordedKeys(const script::Header& h);
  bool startRecording();
  void flushRecording();
  void endRecording();
  bool screenshotsWanted(const script::Script& s) const;
  bool frameLimitReached() const;
  void beforeFrame();
  bool scriptLetsRunOn() const;
  bool openKeysLog();
  bool logKeys();
  void logKeysOrStop();

  Settings settings_;
  Log storeLog_;  // the store opens before the engine and its log exist
  std::unique_ptr<SaveStore> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<ScriptPlayer> player_;
  std::unique_ptr<Bot> bot_;
  std::unique_ptr<Monkey> monkey_;
  std::unique_ptr<Invariants> rules_;  // watched while the bot or the monkey plays
  std::string broken_;                 // the first rule broken, with its frame
  std::FILE* keysLog_ = nullptr;       // --keys-log
  std::string keysLogFailure_;         // why it stopped, said again at exit
  std::uint64_t loggedCommits_ = 0;
  ScriptPlayer::Screenshotter screenshotter_;
  Recorder recorder_;              // --record, and the kept replay of a windowed session
  KeptReplays keptReplays_;        // where that replay is written and kept
  std::string recordFailure_;      // why --record stopped, said again at exit
  std::uint64_t recordedCommits_ = 0;
  FrameCosts costs_;
  ViewSizes views_;
  FrameCosts drawCalls_;
  PhaseTimes::Clock::time_point started_;
  bool wantsScreenshots_ = false;
};

}  // namespace ct::app
