#include "platform/store/setting.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace ct {

std::int32_t Setting::read(const SaveStore& store, Log* log) const {
  const std::optional<std::int32_t> stored = store.find(name_);
  if (!stored) return fallback_;
  if (*stored >= lowest_ && *stored <= highest_) return *stored;
  if (log && store.firstNotice(name_))
    log->line("the setting " + std::string(name_) + " holds " + std::to_string(*stored) + ", outside " +
              std::to_string(lowest_) + " to " + std::to_string(highest_) + "; using " + std::to_string(fallback_));
  return fallback_;
}

void Setting::write(SaveStore& store, std::int32_t value) const {
  // With a range of 0 to 100, 130 is stored as 100.
  store.setInt(name_, std::clamp(value, lowest_, highest_));
}

}  // namespace ct
