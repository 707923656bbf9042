/*
 * Stores and echoes each line under one mutex, so memory and standard error keep the same order.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace ct {

void Log::line(std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.emplace_back(text);
  if (echo_) std::fprintf(stderr, "crosstown: %.*s\n", int(text.size()), text.data());
}

std::vector<std::string> Log::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace ct
