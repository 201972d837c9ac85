// The console calls of the program. The waiting ones let the machine poll:
// kbhit at every call, getch while no key is waiting, delay for its whole
// length, input_float through getch.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/api/console.h"
#include "platform/device/console.h"
#include "platform/device/console_numbers.h"
#include "platform/device/keyboard.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kBackspace = 8;

bool printable(uint8_t code) {
  return (code >= 32 && code < 127) || code >= 128;
}

}  // namespace

// Cells outside the screen are ignored, the cursor stays where it was.
void gotoxy(int col, int row) {
  if (col < 1 || col > platform::kConsoleColumns || row < 1 || row > platform::kConsoleRows) {
    return;
  }
  platform::console_place(col, row);
}

int kbhit() {
  platform::poll_point();
  return platform::keyboard_waiting() ? 1 : 0;
}

// A code already waiting is taken at once, as from a keyboard buffer; only an
// empty queue makes getch poll, so keys that came in together (a special key's
// two codes, keys typed ahead) are all read before the next poll.
int getch() {
  while (!platform::keyboard_waiting()) platform::poll_point();
  return platform::keyboard_take();
}

void delay(unsigned ms) {
  platform::wait_ms(static_cast<uint32_t>(ms));
}

// A square-wave tone through the host; a host without audio stays silent.
void sound(unsigned hz) {
  platform::speaker_tone(hz);
}

void nosound() {
  sound(0);
}

// The line typed at the cursor, echoed and editable, ended by Enter, then read
// as a C++ stream reads a float. Every reading takes a line of its own, so a
// line without a number spoils nothing after it. The line ends at the screen's
// last column: keys beyond it are dropped, so it never holds more than 80
// characters. After Enter the cursor is on column 1 of
// the next row (the last row stays the last).
void input_float(float& value) {
  struct Reading {
    Reading() { platform::keyboard_set_line_reading(true); }
    ~Reading() { platform::keyboard_set_line_reading(false); }
  } reading;
  const int col = platform::console_column();
  const int row = platform::console_row();
  const size_t room = static_cast<size_t>(platform::kConsoleColumns - col + 1);
  std::array<char, platform::kConsoleColumns> line{};
  size_t length = 0;
  for (;;) {
    const uint8_t code = static_cast<uint8_t>(getch());
    if (code == kEnter) break;
    if (code == 0) {
      getch();  // the scan code of a key without a character
    } else if (code == kBackspace) {
      if (length > 0) {
        --length;
        platform::console_draw_cell(col + static_cast<int>(length), row, ' ');
      }
    } else if (printable(code) && length < room) {
      platform::console_draw_cell(col + static_cast<int>(length), row, code);
      line[length++] = static_cast<char>(code);
    }
    // On a full line the cursor waits on the last cell, never past the screen.
    platform::console_place(std::min(col + static_cast<int>(length), platform::kConsoleColumns),
                            row);
  }
  platform::console_place(1, row < platform::kConsoleRows ? row + 1 : row);
  platform::read_float(std::string_view(line.data(), length), value);
}
