#include "platform/ads/ad_worker.h"

#include <algorithm>
#include <limits>

namespace ct {

namespace {

// What one video watched through pays, as the network reports it.
const AdReward kReward{"coins", 10};

}  // namespace

AdWorker::AdWorker(std::uint64_t seed) : draws_(seed) {}

AdWorker::~AdWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void AdWorker::configure(std::vector<std::string> knownUnits, float fill) {
  std::lock_guard lock(mutex_);
  known_ = std::move(knownUnits);
  fill_ = fill;
}

void AdWorker::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    settledAt_ = -1;  // the new job has to be looked at before the clock counts as settled
#ifndef CROSSTOWN_NO_THREADS
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
#endif
  }
  wake_.notify_one();
}

bool AdWorker::hasWork(double now) const {
  std::lock_guard lock(mutex_);
  return !notices_.empty() ||
         std::any_of(jobs_.begin(), jobs_.end(), [now](const Job& j) { return j.due <= now; });
}

void AdWorker::settle(double now, std::vector<Notice>& out) {
  std::unique_lock lock(mutex_);
#ifdef CROSSTOWN_NO_THREADS
  // One thread (the web page): the jobs due by now are done here, as the network's
  // thread would have done them before this returned.
  clock_ = std::max(clock_, now);
  doDueJobs();
#else
  if (thread_.joinable()) {
    clock_ = std::max(clock_, now);
    wake_.notify_one();
    settled_.wait(lock, [&] { return settledAt_ >= clock_; });
  }
#endif
  for (Notice& n : notices_) out.push_back(std::move(n));
  notices_.clear();
}

// The earliest job whose time has come (the first posted among equals).
bool AdWorker::dueJob(std::size_t& index) const {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < jobs_.size(); ++i)
    if (jobs_[i].due <= clock_ && jobs_[i].due < best) {
      best = jobs_[i].due;
      index = i;
    }
  return best <= clock_;
}

// Under the lock: every job whose time has come, earliest first.
void AdWorker::doDueJobs() {
  std::size_t i = 0;
  while (dueJob(i)) {
    Job job = std::move(jobs_[i]);
    jobs_.erase(jobs_.begin() + std::ptrdiff_t(i));
    Notice notice = work(job);
    notices_.push_back(std::move(notice));
  }
}

void AdWorker::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    doDueJobs();
    settledAt_ = clock_;
    settled_.notify_all();
    wake_.wait(lock);
  }
}

// Runs on the network's thread, under the lock: the draws happen in the order of the
// jobs, so a seeded run fills the same requests every time.
AdWorker::Notice AdWorker::work(const Job& job) {
  Notice n{job.kind, job.id, true, false, {}};
  switch (job.kind) {
    case Kind::Init:
      break;
    case Kind::Load: {
      const bool known =
          !job.unit.empty() && std::find(known_.begin(), known_.end(), job.unit) != known_.end();
      n.unknownUnit = !known;
      n.ok = known && std::uniform_real_distribution<double>(0, 1)(draws_) < double(fill_);
      break;
    }
    case Kind::Reward:
      n.reward = kReward;
      break;
  }
  return n;
}

}  // namespace ct
