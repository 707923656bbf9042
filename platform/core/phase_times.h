#pragma once
// What the start of a run costs, phase by phase: building scenes, synthesising sounds,
// opening the window, rasterising pictures or reading them back from the picture store,
// packing them into the atlas, drawing labels, and the drawing of frames. Always on and
// cheap: two clock reads around work that is rare after the first frames. Adding is
// thread-safe, since scenes are built and sounds are made on a worker.
//
// The run harness freezes the figures once the first frame is on the screen (or drawn
// offscreen), together with the time from the start of the run to there: the --stats
// report gives that picture of start-up, however long the run went on.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace ct {

enum class Phase : std::size_t {
  SceneBuild,    // scenes built from their recipes (synthesis made while building included)
  Synthesis,     // sounds made from their recipes
  Window,        // the window, its renderer and the sound device opened
  Rasterising,   // pictures rasterised from their SVG files
  PictureStore,  // pictures and labels read back from the picture store, labels kept in it
  Atlas,         // rasters and labels copied into the atlas's pages
  Labels,        // labels rendered from the font
  Drawing,       // frames drawn and presented (rasterising, store, atlas, labels included)
  FirstFrame,    // from the start of the run to the end of its first frame
  Count
};

class PhaseTimes {
 public:
  using Clock = std::chrono::steady_clock;

  void add(Phase phase, Clock::duration spent) {
    nanoseconds_[std::size_t(phase)].fetch_add(std::chrono::nanoseconds(spent).count(), std::memory_order_relaxed);
  }
  // The phases as they stand, and from the run's start to now as FirstFrame, kept for
  // firstFrame(); the first call only.
  void freeze(Clock::time_point runStarted) {
    if (frozen_) return;
    add(Phase::FirstFrame, Clock::now() - runStarted);
    for (std::size_t i = 0; i < atFirstFrame_.size(); ++i) atFirstFrame_[i] = nanoseconds_[i].load();
    frozen_ = true;
  }
  bool frozen() const { return frozen_; }
  // Milliseconds of a phase up to the end of the first frame.
  double firstFrame(Phase phase) const { return double(atFirstFrame_[std::size_t(phase)]) / 1e6; }
  // Milliseconds of a phase so far.
  double total(Phase phase) const { return double(nanoseconds_[std::size_t(phase)].load()) / 1e6; }

 private:
  std::array<std::atomic<std::int64_t>, std::size_t(Phase::Count)> nanoseconds_{};
  std::array<std::int64_t, std::size_t(Phase::Count)> atFirstFrame_{};
  bool frozen_ = false;
};

// Times a scope into a phase; null times nothing.
class PhaseTimer {
 public:
  PhaseTimer(PhaseTimes* times, Phase phase)
      : times_(times), phase_(phase), start_(times ? PhaseTimes::Clock::now() : PhaseTimes::Clock::time_point{}) {}
  ~PhaseTimer() {
    if (times_) times_->add(phase_, PhaseTimes::Clock::now() - start_);
  }
  PhaseTimer(const PhaseTimer&) = delete;
  PhaseTimer& operator=(const PhaseTimer&) = delete;

 private:
  PhaseTimes* times_;
  Phase phase_;
  PhaseTimes::Clock::time_point start_;
};

}  // namespace ct
