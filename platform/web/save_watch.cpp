/*
 * Compares the store's commit count and the urgent keys' values with those of the previous check,
 * and turns the difference into a request to the page.
 */
#include "platform/web/save_watch.h"

#include "platform/store/save_store.h"
#include "platform/web/page.h"

namespace ct {

SaveWatch::SaveWatch(const SaveStore& store, std::vector<std::string> urgentKeys)
    : store_(store), urgentKeys_(std::move(urgentKeys)), commits_(store.commits()) {
  urgentValues_.reserve(urgentKeys_.size());
  for (const std::string& key : urgentKeys_) urgentValues_.push_back(store_.getInt(key));
}

SaveWatch::Copy SaveWatch::due() {
  if (store_.commits() == commits_) return Copy::none;
  commits_ = store_.commits();
  Copy copy = Copy::soon;
  // No early exit: a value left stale here would make a later, unrelated write look urgent.
  for (std::size_t i = 0; i < urgentKeys_.size(); ++i) {
    const std::int32_t value = store_.getInt(urgentKeys_[i]);
    if (value != urgentValues_[i]) copy = Copy::now;
    urgentValues_[i] = value;
  }
  return copy;
}

void SaveWatch::afterFrame() {
  switch (due()) {
    case Copy::none: break;
    case Copy::soon: page::saveSoon(); break;
    case Copy::now: page::saveNow(); break;
  }
}

void SaveWatch::copyNow() {
  // Called for its side effect: marks the writes so far as seen, so the next afterFrame() doesn't
  // request them again.
  due();
  page::saveNow();
}

}  // namespace ct
