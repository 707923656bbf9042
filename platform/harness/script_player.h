#pragma once
// Plays a parsed script into the engine's frame loop. Its lines run at the start of
// a frame, before input is handled (the engine's before-frame hook): taps and fingers
// are fed to Input as a player's would be, expectations read the live scene, the saved
// keys, the time scale and the sound counts. The first failure stops the script.

#include <functional>
#include <string>

#include "platform/harness/fingers.h"
#include "platform/harness/script.h"

namespace ct {

class Engine;

class ScriptPlayer {
 public:
  enum class State { Running, Done, Quit, Failed };

  // Writes a PNG of the last drawn frame; false with a reason on failure.
  using Screenshotter = std::function<bool(const std::string& path, std::string& error)>;

  // `script` must have parsed without errors. Its owner calls beforeFrame() from the
  // engine's before-frame hook.
  ScriptPlayer(Engine& engine, script::Script script);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Without one, a `screenshot` line fails with exit code 2.
  void setScreenshotter(Screenshotter s) { screenshotter_ = std::move(s); }

  // The before-frame step: finishes last frame's tap and runs the lines now due.
  void beforeFrame();
  // How long the coming frame lasts: as the last `time` line due at its start says, or
  // the last one that ran; `given` while none has.
  float frameSeconds(float given);
  // Called for each `set` line as it runs (a recording of the run writes it down too).
  void onSet(std::function<void(const std::string& key, int value)> f) { onSet_ = std::move(f); }

  State state() const { return state_; }
  // After a failure: "FILE:LINE: ..." and the exit code it asks for (1, or 2 for a
  // screenshot that cannot be taken at all).
  const std::string& failure() const { return failure_; }
  int failureExitCode() const { return failureCode_; }
  // The line that would have run next (0 when every line ran).
  int pendingLine() const;
  const std::string& file() const { return script_.file; }

 private:
  // Runs one action; false while an await is still waiting.
  bool run(const script::Action& a);
  void click(const script::Action& a);
  void press(const script::Action& a);
  void release(const script::Action& a);
  void screenshot(const script::Action& a);
  // Whether the expectation holds now; if not, `actual` says what was found.
  bool holds(const script::Expectation& e, std::string& actual) const;
  void fail(const script::Action& a, const std::string& message, int code = 1);

  Engine& engine_;
  script::Script script_;
  Screenshotter screenshotter_;
  std::function<void(const std::string&, int)> onSet_;
  float seconds_ = 0;          // the frame time of the last `time` line, 0 before one
  State state_ = State::Running;
  std::string failure_;
  int failureCode_ = 0;
  std::size_t next_ = 0;       // the next action to run
  long long frame_ = -1;       // frames begun since the script started, less one
  long long lastRan_ = 0;      // the frame in which the previous line ran
  long long awaitSince_ = -1;  // the frame an await began waiting, -1 when none
  Fingers fingers_;
};

}  // namespace ct
