// The worker on a thread of its own: the build with threads (see worker.h).

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/worker.h"

namespace ct {

struct Worker::State {
  std::mutex mutex;
  std::condition_variable wake;  // a job posted, or the end
  std::condition_variable idle;  // the queue has run dry
  std::deque<Job> jobs;
  bool running = false;  // a job taken from the queue is running
  bool stop = false;
  std::thread thread;

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !jobs.empty(); });
      if (jobs.empty()) return;  // stopping, and nothing left to do
      Job job = std::move(jobs.front());
      jobs.pop_front();
      running = true;
      lock.unlock();
      job();
      job = nullptr;  // what the job holds goes on this thread, before it counts as done
      lock.lock();
      running = false;
      if (jobs.empty()) idle.notify_all();
    }
  }
};

Worker::Worker() : state_(std::make_unique<State>()) {}

Worker::~Worker() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_one();
  if (state_->thread.joinable()) state_->thread.join();
}

void Worker::post(Job job) {
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
  }
  if (!state_->thread.joinable()) state_->thread = std::thread([s = state_.get()] { s->run(); });
  state_->wake.notify_one();
}

void Worker::finish() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [s = state_.get()] { return s->jobs.empty() && !s->running; });
}

}  // namespace ct
