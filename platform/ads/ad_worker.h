#pragma once
// The local ad network's own thread. The game thread posts jobs that come due at a
// time of the network's clock; the thread does each once its time has come and posts
// a notice to a queue that the game thread takes in settle(). The clock is the
// engine's real time, moved only by settle(), which waits until every job due by then
// is done, so the notices of a seeded run come in the same frames every time.
// A build with one thread (CROSSTOWN_NO_THREADS, the web page) has no such thread:
// settle() does the jobs due itself, in the same order, so the notices are the same.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ads.h"

namespace ct {

class AdWorker {
 public:
  enum class Kind { Init, Load, Reward };

  struct Job {
    Kind kind;
    std::uint64_t id;  // the load a notice answers
    double due;        // network clock
    std::string unit;  // for a load
  };

  struct Notice {
    Kind kind;
    std::uint64_t id;
    bool ok;  // a load: filled; a reward: paid
    bool unknownUnit;  // a load failed for its ad unit id
    AdReward reward;
  };

  explicit AdWorker(std::uint64_t seed);
  ~AdWorker();
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  // The units it serves and its fill rate (the game thread, under the lock).
  void configure(std::vector<std::string> knownUnits, float fill);
  // Game thread. The thread starts with the first job.
  void post(Job job);
  // Game thread: moves the clock to `now`, waits until the jobs due by then are done,
  // and appends the notices posted so far to `out`.
  void settle(double now, std::vector<Notice>& out);
  // Game thread: whether settle(now) would hand out anything (a job due, a notice posted).
  bool hasWork(double now) const;

 private:
  void run();
  void doDueJobs();
  bool dueJob(std::size_t& index) const;
  Notice work(const Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;     // a job or a clock move for the thread
  std::condition_variable settled_;  // the thread has done what was due
  std::vector<Job> jobs_;
  std::vector<Notice> notices_;
  std::vector<std::string> known_;
  float fill_ = 1;
  std::mt19937_64 draws_;
  double clock_ = 0;
  double settledAt_ = -1;  // the clock at which nothing due was left undone
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ct
