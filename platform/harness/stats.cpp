#include "platform/harness/stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"
#include "platform/core/utf8.h"

namespace ct {

std::string reportedKey(std::string_view key) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(key.size());
  while (!key.empty()) {
    const std::size_t length = utf8::sequenceLength(key);
    if (length == 0) {
      // Unsigned, so that the shift gives a digit index from 0 to 15: byte 0xE9 becomes e and 9.
      const auto byte = static_cast<unsigned char>(key[0]);
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    } else if (key[0] == '\\') {
      text += "\\\\";
    } else {
      text.append(key.substr(0, length));
    }
    key.remove_prefix(length == 0 ? 1 : length);
  }
  return text;
}

// At least one slot, or add() would have nothing to overwrite and would divide by zero.
FrameCosts::FrameCosts(std::size_t capacity) { costs_.reserve(std::max<std::size_t>(capacity, 1)); }

void FrameCosts::add(double ms) {
  if (costs_.size() < costs_.capacity()) {
    costs_.push_back(ms);
    return;
  }
  // The ring is full and next_ is the oldest cost. With room for 3, the fourth cost goes to slot 0
  // and next_ becomes 1.
  costs_[next_] = ms;
  next_ = (next_ + 1) % costs_.size();
}

FrameCosts::Summary FrameCosts::summary() const {
  if (costs_.empty()) return {};
  std::vector<double> sorted = costs_;
  std::sort(sorted.begin(), sorted.end());
  auto rank = [&](double p) {
    // The rank counts from 1: of 10 costs, p50 is the 5th and p99, from 9.9 rounded up, the 10th.
    auto i = static_cast<std::size_t>(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(i, 1, sorted.size()) - 1];
  };
  return {rank(0.50), rank(0.90), rank(0.99), sorted.back()};
}

void ViewSizes::look(Engine& engine) {
  const Camera* camera = engine.scene().camera();
  const IVec2 screen = engine.input().screenSize();
  if (!camera || screen.x <= 0 || screen.y <= 0) return;
  const float height = camera->height;
  const float width = height * float(screen.x) / float(screen.y);
  if (!seen_) {
    width_[0] = width_[1] = width;
    height_[0] = height_[1] = height;
    seen_ = true;
    return;
  }
  width_[0] = std::min(width_[0], width);
  width_[1] = std::max(width_[1], width);
  height_[0] = std::min(height_[0], height);
  height_[1] = std::max(height_[1], height);
}

nlohmann::json ViewSizes::report() const {
  auto rounded = [](float v) { return std::round(double(v) * 1000) / 1000; };
  return {{"width", {rounded(width_[0]), rounded(width_[1])}}, {"height", {rounded(height_[0]), rounded(height_[1])}}};
}

namespace {

// Milliseconds up to the end of the first drawn frame, by phase.
nlohmann::json startupReport(const PhaseTimes& t) {
  static constexpr std::pair<Phase, const char*> kNames[] = {
      {Phase::SceneBuild, "scene_build"}, {Phase::Synthesis, "synthesis"},   {Phase::Window, "window"},
      {Phase::Rasterising, "rasterising"}, {Phase::PictureStore, "picture_store"}, {Phase::Atlas, "atlas"},
      {Phase::Labels, "labels"},          {Phase::Drawing, "drawing"},       {Phase::FirstFrame, "first_frame"},
  };
  nlohmann::json report = nlohmann::json::object();
  for (const auto& [phase, name] : kNames) report[name] = std::round(t.firstFrame(phase) * 100) / 100;
  return report;
}

}  // namespace

nlohmann::json runStats(Engine& engine, const FrameCosts& costs, const FrameCosts& drawCalls, const ViewSizes& views,
                        std::uint64_t seed) {
  nlohmann::json keys = nlohmann::json::object();
  for (const auto& [key, value] : engine.store().all()) keys[reportedKey(key)] = value;

  int objects = 0;
  std::map<std::string, int> tags;
  engine.scene().forEachObject([&](Object& o) {
    if (o.markedForDestruction()) return;
    ++objects;
    if (!o.tag().empty()) ++tags[o.tag()];
  });

  nlohmann::json sounds = nlohmann::json::object();
  for (const auto& [clip, plays] : engine.audio().counts()) sounds[std::string(clip)] = plays;

  // The most memory the process has held at once, in KiB (Linux counts it so).
  rusage usage{};
  const long peakRss = getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;

  FrameCosts::Summary ms = costs.summary();
  nlohmann::json report = {
      {"frames", engine.time().frameCount()},
      {"seed", seed},
      {"scene", engine.scenes().currentNumber()},
      {"timescale", engine.time().timeScale()},
      {"keys", keys},
      {"objects", objects},
      {"tags", tags},
      {"frame_ms", {{"p50", ms.p50}, {"p90", ms.p90}, {"p99", ms.p99}, {"max", ms.max}}},
      {"sounds", sounds},
      {"sound", {{"clamped_before_limit", engine.audio().output().clampedBeforeLimit()}}},
      {"peak_rss_kb", peakRss},
  };
  if (drawCalls.size() > 0) {
    FrameCosts::Summary calls = drawCalls.summary();
    report["draw_calls"] = {{"p50", calls.p50}, {"max", calls.max}};
  }
  if (engine.phases().frozen()) report["startup_ms"] = startupReport(engine.phases());
  if (views.seen()) report["view"] = views.report();
  return report;
}

bool writeStats(const std::string& path, const nlohmann::json& stats, std::string& error) {
  std::ofstream out(path, std::ios::trunc);
  if (out) out << stats.dump(2) << '\n';
  // Closing flushes the buffer, so a full disk may show only now; the stream is tested afterwards
  // for that reason.
  out.close();
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace ct
