#include "platform/hosts/shared/input_queue.h"

namespace platform {

void InputQueue::push(const InputEvent& event) {
  if (event.type == InputEvent::Type::pointer_move && !events_.empty() &&
      events_.back().type == InputEvent::Type::pointer_move) {
    events_.back() = event;
    return;
  }
  events_.push_back(event);
}

bool InputQueue::pop(InputEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

}  // namespace platform
