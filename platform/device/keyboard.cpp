// The key queue, bounded like a keyboard buffer: a key that finds it full is
// dropped.
#include "platform/device/keyboard.h"

#include <array>
#include <cstddef>

namespace platform {
namespace {

constexpr size_t kCapacity = 256;

struct Queue {
  std::array<uint8_t, kCapacity> codes{};
  size_t first = 0;
  size_t count = 0;
};

Queue queue_;
bool line_reading_ = false;

void put(uint8_t code) {
  queue_.codes[(queue_.first + queue_.count) % kCapacity] = code;
  ++queue_.count;
}

}  // namespace

void keyboard_power_on() {
  queue_ = Queue{};
  line_reading_ = false;
}

void keyboard_push(uint8_t code) {
  if (queue_.count < kCapacity) put(code);
}

// Both codes or neither: a lone 0 would turn the next key into a scan code.
void keyboard_push_special(uint8_t scan) {
  if (queue_.count + 2 > kCapacity) return;
  put(0);
  put(scan);
}

bool keyboard_waiting() {
  return queue_.count > 0;
}

uint8_t keyboard_take() {
  if (queue_.count == 0) return 0;
  const uint8_t code = queue_.codes[queue_.first];
  queue_.first = (queue_.first + 1) % kCapacity;
  --queue_.count;
  return code;
}

void keyboard_set_line_reading(bool reading) {
  line_reading_ = reading;
}

bool keyboard_line_reading() {
  return line_reading_;
}

}  // namespace platform
