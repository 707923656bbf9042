#include "platform/harness/recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/harness/script.h"

namespace ct {
namespace {

std::string at(Vec2 p) { return script::formatFloat(p.x) + " " + script::formatFloat(p.y); }

std::string_view phaseName(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down: return "down";
    case PointerPhase::Move: return "move";
    case PointerPhase::Up: return "up";
  }
  return "?";
}

}  // namespace

Recorder::~Recorder() {
  flush();
  close();
}

bool Recorder::open(const std::string& path, const RecordedOptions& o, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  return open(f, path, o, error);
}

bool Recorder::open(std::FILE* f, const std::string& name, const RecordedOptions& o, std::string& error) {
  std::string head = "# A session of the game, recorded to be played again with --script.\n";
  head += "option recorded\n";
  head += "option seed " + std::to_string(o.seed) + "\n";
  head += "option scene " + std::to_string(o.scene) + "\n";
  if (!o.adUnit.empty()) head += "option ad-unit " + script::writtenName(o.adUnit) + "\n";
  head += "option ad-latency " + script::formatFloat(o.adLatency) + "\n";
  head += "option ad-fill " + script::formatFloat(o.adFill) + "\n";
  head += "option ad-length " + script::formatFloat(o.adLength) + "\n";
  for (const auto& [key, value] : o.keys) head += "option key " + script::writtenName(key) + " " + std::to_string(value) + "\n";
  if (std::fwrite(head.data(), 1, head.size(), f) != head.size() || std::fflush(f) != 0) {
    error = std::strerror(errno);
    std::fclose(f);
    return false;
  }
  files_.push_back({name, f});
  keys_ = o.keys;
  return true;
}

void Recorder::line(std::string action) {
  if (!files_.empty()) coming_.emplace_back(frame_, std::move(action));
}

void Recorder::write(long long frame, const std::string& action) {
  // The wait is relative to the line before: frames 5, 5 and 8 after a start at 0 are written as
  // 5, 0 and 3. Frames must not go backwards, as the script parser refuses a negative wait.
  pending_ += std::to_string(frame - lastLine_);
  pending_ += ' ';
  pending_ += action;
  pending_ += '\n';
  lastLine_ = frame;
}

// A frame's time comes first among its lines, where a replay's script sets it.
void Recorder::frameTime(float seconds) {
  if (files_.empty()) return;
  auto line = coming_.begin();
  // Lines of earlier frames must go out before the time line, which moves lastLine_ up to frame_.
  for (; line != coming_.end() && line->first < frame_; ++line) write(line->first, line->second);
  if (seconds != seconds_) {
    seconds_ = seconds;
    write(frame_, "time " + script::formatFloat(seconds));
  }
  for (; line != coming_.end(); ++line) write(line->first, line->second);
  coming_.clear();
}

void Recorder::keys(const std::vector<std::pair<std::string, std::int32_t>>& all) {
  if (files_.empty()) return;
  auto was = keys_.begin();
  for (const auto& [key, value] : all) {
    while (was != keys_.end() && was->first < key) ++was;
    if (was != keys_.end() && was->first == key && was->second == value) continue;
    line("expect key " + script::writtenName(key) + " == " + std::to_string(value));
  }
  keys_ = all;
}

void Recorder::end() {
  if (files_.empty()) return;
  // Lines fed within the last frame ran in it; those after it never did.
  for (const auto& [frame, action] : coming_)
    if (frame < frame_) write(frame, action);
  coming_.clear();
  if (frame_ > 0) write(frame_ - 1, "quit");
  pending_ += "end\n";
}

void Recorder::set(const std::string& key, int value) { line("set " + script::writtenName(key) + " " + std::to_string(value)); }

std::vector<Recorder::Failure> Recorder::flush() {
  std::vector<Failure> failed;
  if (pending_.empty()) return failed;
  for (auto it = files_.begin(); it != files_.end();) {
    if (std::fwrite(pending_.data(), 1, pending_.size(), it->file) == pending_.size() && std::fflush(it->file) == 0) {
      ++it;
      continue;
    }
    failed.push_back({it->path, std::strerror(errno)});
    std::fclose(it->file);
    it = files_.erase(it);
  }
  pending_.clear();
  return failed;
}

std::vector<std::string> Recorder::close() {
  std::vector<std::string> whole;
  for (const File& f : files_)
    if (std::fclose(f.file) == 0) whole.push_back(f.path);
  files_.clear();
  return whole;
}

void Recorder::pointer(int id, PointerPhase phase, Vec2 position) {
  // The primary pointer has verbs without an id; any other id is written out so that the replay
  // can tell the fingers apart.
  if (id == Input::kMouse)
    line("pointer " + std::string(phaseName(phase)) + " " + at(position));
  else
    line("finger " + std::string(phaseName(phase)) + " " + std::to_string(id) + " " + at(position));
}

void Recorder::key(std::string_view name, bool down) {
  line(std::string(down ? "key down " : "key up ") + script::writtenName(name));
}

void Recorder::padButton(int pad, PadInput input, bool down) {
  line(std::string(down ? "pad down " : "pad up ") + std::to_string(pad) + " " +
       std::string(script::padInputName(input)));
}

void Recorder::padAxis(int pad, PadAxis axis, float value) {
  line("pad axis " + std::to_string(pad) + " " + std::string(script::padAxisName(axis)) + " " +
       script::formatFloat(value));
}

void Recorder::padGone(int pad) { line("pad gone " + std::to_string(pad)); }

void Recorder::focusLost() { line("focus lost"); }

// Drawing tells the input its screen every frame: only a change is written.
void Recorder::screenSize(IVec2 size) {
  if (size_ == size) return;
  size_ = size;
  line("size " + std::to_string(size.x) + " " + std::to_string(size.y));
}

void Recorder::safeInsets(SafeInsets insets) {
  if (safe_ == insets) return;
  safe_ = insets;
  line("safe " + std::to_string(insets.left) + " " + std::to_string(insets.top) + " " + std::to_string(insets.right) +
       " " + std::to_string(insets.bottom));
}

void Recorder::fullscreen(bool on) { line(on ? "fullscreen on" : "fullscreen off"); }

}  // namespace ct
