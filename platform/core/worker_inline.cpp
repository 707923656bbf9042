// The worker of a build without threads (see worker.h): every job runs at once, on the
// thread that posts it, so finish() has nothing left to wait for.

#include "platform/core/worker.h"

namespace ct {

struct Worker::State {};

Worker::Worker() = default;
Worker::~Worker() = default;

void Worker::post(Job job) { job(); }

void Worker::finish() {}

}  // namespace ct
