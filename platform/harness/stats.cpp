#include "platform/harness/stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/engine.h"
#include "platform/store/save_store.h"
#include "platform/core/scene.h"

namespace ct {

namespace {

// The length of the UTF-8 sequence at the start of `s` (strict: no overlong forms, no
// surrogates, nothing past U+10FFFF), 0 when it is not one.
std::size_t sequenceLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string reportedKey(std::string_view key) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(key.size());
  while (!key.empty()) {
    const std::size_t length = sequenceLength(key);
    if (length == 0) {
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

FrameCosts::FrameCosts(std::size_t capacity) { costs_.reserve(std::max<std::size_t>(capacity, 1)); }

void FrameCosts::add(double ms) {
  if (costs_.size() < costs_.capacity()) {
    costs_.push_back(ms);
    return;
  }
  costs_[next_] = ms;
  next_ = (next_ + 1) % costs_.size();
}

FrameCosts::Summary FrameCosts::summary() const {
  if (costs_.empty()) return {};
  std::vector<double> sorted = costs_;
  std::sort(sorted.begin(), sorted.end());
  auto rank = [&](double p) {
    auto i = static_cast<std::size_t>(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(i, 1, sorted.size()) - 1];
  };
  return {rank(0.50), rank(0.90), rank(0.99), sorted.back()};
}

nlohmann::json runStats(Engine& engine, const FrameCosts& costs, std::uint64_t seed) {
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
  return {
      {"frames", engine.time().frameCount()},
      {"seed", seed},
      {"scene", engine.scenes().currentNumber()},
      {"timescale", engine.time().timeScale()},
      {"keys", keys},
      {"objects", objects},
      {"tags", tags},
      {"frame_ms", {{"p50", ms.p50}, {"p90", ms.p90}, {"p99", ms.p99}, {"max", ms.max}}},
      {"sounds", sounds},
      {"peak_rss_kb", peakRss},
  };
}

bool writeStats(const std::string& path, const nlohmann::json& stats, std::string& error) {
  std::ofstream out(path, std::ios::trunc);
  if (out) out << stats.dump(2) << '\n';
  out.close();
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace ct
