#pragma once
// The run's report (--stats): what a run ended with and what its frames cost, as JSON.
//
//   frames, seed, scene, timescale, keys {key: value}, objects (live), tags {tag: live},
//   frame_ms {p50, p90, p99, max}, draw_calls {p50, max} of the frames drawn (none
//   when no frame was: headless without a screenshot), sounds {clip: plays}, peak_rss_kb (the process's most),
//   startup_ms: milliseconds up to the end of the first drawn frame, by phase (see
//   phase_times.h: scene_build, synthesis, window, rasterising, picture_store, atlas,
//   labels, drawing, and first_frame from the start of the run),
//   view {width: [least, most], height: [least, most]}: the world's view over the frames
//   that showed one, in world units (absent when none did)

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ct {

class Engine;

// A figure of each frame (its cost in milliseconds, its draw calls), kept in room reserved up front so that recording a
// frame never allocates. Once full, the newest costs replace the oldest.
class FrameCosts {
 public:
  explicit FrameCosts(std::size_t capacity);
  void add(double ms);
  std::size_t size() const { return costs_.size(); }

  struct Summary {
    double p50 = 0, p90 = 0, p99 = 0, max = 0;
  };
  // Nearest-rank percentiles of the kept costs (all zero when there are none).
  Summary summary() const;

 private:
  std::vector<double> costs_;
  std::size_t next_ = 0;
};

// Times one frame with the steady clock into `costs`.
class FrameTimer {
 public:
  explicit FrameTimer(FrameCosts& costs) : costs_(costs), start_(std::chrono::steady_clock::now()) {}
  ~FrameTimer() {
    costs_.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
  }
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

 private:
  FrameCosts& costs_;
  std::chrono::steady_clock::time_point start_;
};

// The least and most of the camera's view over the run, looked at after every frame.
class ViewSizes {
 public:
  void look(Engine& engine);
  bool seen() const { return seen_; }
  nlohmann::json report() const;

 private:
  bool seen_ = false;
  float width_[2] = {0, 0}, height_[2] = {0, 0};
};

nlohmann::json runStats(Engine& engine, const FrameCosts& costs, const FrameCosts& drawCalls, const ViewSizes& views,
                        std::uint64_t seed);

// A saved key as the report names it: JSON holds only UTF-8, so a byte that is not part
// of a UTF-8 character is written "\xNN" (two lower-case hex digits), and a backslash
// "\\", so that no two keys read alike.
std::string reportedKey(std::string_view key);

// Writes the report; false with a reason when the file cannot be written.
bool writeStats(const std::string& path, const nlohmann::json& stats, std::string& error);

}  // namespace ct
