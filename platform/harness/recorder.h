#pragma once
// Writes a session down as a run script of the harness's own verbs while it is played:
// every pointer, finger, key and gamepad input fed to Input at its screen position, the
// screen's size and full screen where they change, each frame's time where it changes,
// and the saved keys the session began with, the seed and the options that matter in
// its header. `--script` plays the file again: for the same build the run ends with the
// same saved keys, frame by frame. Each change of the saved keys is written as an
// expectation at the start of the next frame, so a replay that no longer fits the game
// stops at the first line that differs. The header says it is a recording and its last
// line is the end mark, so a file cut short (a full disk) is known as such.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/input.h"

namespace ct {

struct RecordedOptions {
  std::uint64_t seed = 0;
  int scene = 0;
  std::string adUnit;  // empty: the game's own
  float adLatency = 1, adFill = 1, adLength = 5;
  std::vector<std::pair<std::string, std::int32_t>> keys;  // the saved keys at the start
};

class Recorder final : public InputWatcher {
 public:
  Recorder() = default;
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Begins a recording in the file at `path` (any number of them, each the whole
  // session), with the header. False with why in `error` when it cannot be written.
  bool open(const std::string& path, const RecordedOptions& options, std::string& error);
  // The same in a file already open for writing, named `name`; it is the recorder's now.
  bool open(std::FILE* file, const std::string& name, const RecordedOptions& options, std::string& error);
  bool recording() const { return !files_.empty(); }

  // The coming frame lasts `seconds`; call it before the frame runs.
  void frameTime(float seconds);
  // A saved key written by the session's own script.
  void set(const std::string& key, int value);
  // The saved keys after a frame that wrote some (sorted by name, as the store lists them).
  void keys(const std::vector<std::pair<std::string, std::int32_t>>& all);
  // The screen went full or back to a window other than by the game's asking.
  void fullscreen(bool on);
  // The session is over: the replay ends in the frame the session ended in, then the
  // end mark. Flush after.
  void end();
  // Writes what is buffered out: the files that failed now, each closed then.
  struct Failure {
    std::string path, why;
  };
  std::vector<Failure> flush();
  // Closes the files still written: the names of those that took every line.
  std::vector<std::string> close();

  void pointer(int id, PointerPhase phase, Vec2 position) override;
  void key(std::string_view name, bool down) override;
  void padButton(int pad, PadInput input, bool down) override;
  void padAxis(int pad, PadAxis axis, float value) override;
  void padGone(int pad) override;
  void focusLost() override;
  void screenSize(IVec2 size) override;
  void safeInsets(SafeInsets insets) override;
  void inputPhase() override { ++frame_; }

 private:
  struct File {
    std::string path;
    std::FILE* file;
  };
  // A line in the frame being fed. It is written once that frame begins: a session
  // that ends before does not ask its replay for one more frame.
  void line(std::string action);
  void write(long long frame, const std::string& action);

  std::vector<File> files_;
  std::vector<std::pair<long long, std::string>> coming_;  // lines of frames not yet begun
  std::vector<std::pair<std::string, std::int32_t>> keys_;  // the saved keys as last written
  std::string pending_;     // lines not yet written out
  long long frame_ = 0;     // the frame whose input phase takes what is fed now
  long long lastLine_ = 0;  // the frame of the previous line
  float seconds_ = 0;       // the frame time written last
  std::optional<IVec2> size_;  // the screen size written last
  SafeInsets safe_;            // the safe area written last (none at first)
};

}  // namespace ct
