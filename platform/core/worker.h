#pragma once
// A worker that runs jobs off the game thread, one at a time, in the order they were
// posted. The scene manager keeps one for the life of the engine and builds every
// background scene on it.
//
// Why one worker and not a thread per job: the object pool (object_memory.h) keeps
// lists of free blocks per thread. The blocks of a scene built on a thread stay in that
// thread's lists when the scene is gone; once the thread has ended they are never handed
// out again. A thread per scene build made the game grow by every scene it loaded; one
// worker that lives as long as the engine gets its blocks back and reuses them.
//
// The contract, for both builds below:
// - post() and finish() are called from one thread, the game thread.
// - A job runs exactly once; it must not throw (catch and report inside the job) and
//   must not post to its own worker or call finish().
// - Everything a job wrote is visible to the game thread once finish() has returned
//   (or once the job has published it itself, through an atomic it sets last).
// - The destructor finishes the jobs posted so far.
//
// Two builds of the same header:
// - worker_thread.cpp: one std::thread, started with the first job and joined by the
//   destructor.
// - worker_inline.cpp: for a build without threads (the web build, CMake option
//   CROSSTOWN_THREADS=OFF): post() runs the job at once, on the game thread. A build
//   that would rather spread the work keeps the job in post() and runs it in finish();
//   callers never assume that a job has or has not run before finish().

#include <functional>
#include <memory>

namespace ct {

class Worker {
 public:
  using Job = std::function<void()>;

  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Queues a job to run after those posted before it.
  void post(Job job);
  // Returns once every job posted so far has run.
  void finish();

 private:
  struct State;  // each build's own, in its .cpp
  std::unique_ptr<State> state_;
};

}  // namespace ct
