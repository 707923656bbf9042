/*
 * Counts the sources holding each action, so that the first down and the last up alone are queued,
 * and apply() replays the queue on the canvas in the order it was filled.
 */
#include "platform/sdl/controls.h"

#include "platform/ui/ui.h"

namespace ct {

void Controls::down(Action action) {
  if (!bindingOf(action).hold) {
    queue(action, Change::Click);
  } else if (holders_[std::size_t(action)]++ == 0) {
    queue(action, Change::Press);
  }
}

// After releaseAll() a key's own up may still come. The test for holders > 0 ignores it: a count
// of -1 would make the next down miss its press.
void Controls::up(Action action) {
  int& holders = holders_[std::size_t(action)];
  if (bindingOf(action).hold && holders > 0 && --holders == 0) queue(action, Change::Release);
}

void Controls::releaseAll() {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    if (holders_[i] > 0) {
      holders_[i] = 0;
      queue(Action(i), Change::Release);
    }
  }
}

void Controls::queue(Action action, Change change) {
  // More than a frame's worth of key changes: the oldest stand, the rest are dropped.
  if (queued_ < int(pending_.size())) pending_[std::size_t(queued_++)] = {action, change};
}

void Controls::apply(Canvas& canvas) {
  for (int i = 0; i < queued_; ++i) {
    const Pending& p = pending_[std::size_t(i)];
    const ActionBinding& binding = bindingOf(p.action);
    // Press and release work out the same id: Reload, action 3, is pointer 1003.
    int pointer = kFirstPointer + int(p.action);
    switch (p.change) {
      case Change::Press:
        canvas.pressByOperation(binding.operations[0], pointer);
        break;
      case Change::Release:
        canvas.releasePointer(pointer);
        break;
      case Change::Click:
        for (std::string_view op : binding.operations) {
          // Unused entries are empty and skipped.
          if (!op.empty() && canvas.findControl(op)) {
            canvas.clickByOperation(op);
            break;
          }
        }
        break;
    }
  }
  queued_ = 0;
}

}  // namespace ct
