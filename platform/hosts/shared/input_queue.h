// The events a host has taken in and the machine has not taken yet, handed out
// one per poll. A move right after a move replaces it, so a long animation never
// lags behind the pointer; buttons and keys are never dropped.
#pragma once

#include <deque>

#include "platform/host.h"

namespace platform {

class InputQueue {
 public:
  void push(const InputEvent& event);
  bool pop(InputEvent& event);
  bool empty() const { return events_.empty(); }
  void clear() { events_.clear(); }

 private:
  std::deque<InputEvent> events_;
};

}  // namespace platform
