// The console's reading of a float fed any keys: the value afterwards is either
// the one it had or exactly the number the typed line begins with, the line
// stays on its row, and the cursor ends on column 1 of the next row.
//
// Input: column, row, the value's four bytes, then key codes (0 is followed by
// a scan code, 8 is Backspace, 13 ends the line; an Enter is added at the end).
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/device/keyboard.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/power.h"

namespace {

constexpr size_t kMostKeys = 250;  // the key queue holds 256

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "console_float_fuzz: %s\n", what);
  std::abort();
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The line as the reading edits it: Backspace takes back one character, keys
// past the last column are dropped, a 0 swallows the scan code after it.
std::string typed_line(const uint8_t* keys, size_t count, int col) {
  const size_t room = static_cast<size_t>(platform::kConsoleColumns - col + 1);
  std::string line;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t k = keys[i];
    if (k == 13) break;
    if (k == 0) {
      ++i;
    } else if (k == 8) {
      if (!line.empty()) line.pop_back();
    } else if (((k >= 32 && k < 127) || k >= 128) && line.size() < room) {
      line += static_cast<char>(k);
    }
  }
  return line;
}

// The number the line begins with: blanks, a sign, digits with a fraction (one
// digit at least), an exponent only when it has digits. False when there is none.
bool leading_number(const std::string& line, float& value) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const size_t start = i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  size_t digits = 0;
  while (i < line.size() && is_digit(line[i])) ++i, ++digits;
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && is_digit(line[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    size_t j = i + 1;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
    if (j < line.size() && is_digit(line[j])) {
      while (j < line.size() && is_digit(line[j])) ++j;
      i = j;
    }
  }
  const std::string number = line.substr(start, i - start);
  errno = 0;
  value = std::strtof(number.c_str(), nullptr);  // correctly rounded
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
  return true;
}

// Every pixel outside row from col on is still black. Kept out of the
// coverage feedback: it is the check, not the code under test.
__attribute__((no_sanitize("coverage", "address"))) bool only_row_changed(int row, int col) {
  const platform::Screen& s = platform::screen();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    // On the line's row the cells from col on may change, elsewhere nothing.
    const int from = y / 16 + 1 == row ? 8 * (col - 1) : platform::kScreenWidth;
    const uint8_t* pixels = s.row(y);
    for (int x = 0; x < from; ++x) {
      if (pixels[x] != 0) return false;
    }
  }
  return true;
}

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const int col = 1 + data[0] % platform::kConsoleColumns;
  const int row = 1 + data[1] % platform::kConsoleRows;
  float value = 0;
  std::memcpy(&value, data + 2, sizeof value);
  const float before = value;
  const uint8_t* keys = data + 6;
  const size_t count = std::min(size - 6, kMostKeys);

  platform::power_on(std::make_unique<platform::HeadlessHost>());
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  gotoxy(col, row);
  for (size_t i = 0; i < count; ++i) platform::keyboard_push(keys[i]);
  platform::keyboard_push(13);
  platform::keyboard_push(13);  // in case a trailing 0 takes the first as its scan code

  input_float(value);

  float expected = before;
  leading_number(typed_line(keys, count, col), expected);
  if (!same_bits(value, expected)) fail("the value is neither the old one nor the typed number");

  const int next_row = row < platform::kConsoleRows ? row + 1 : row;
  if (platform::console_column() != 1 || platform::console_row() != next_row) {
    fail("the cursor is not at the start of the next row");
  }
  // Echo and editing stay on the line's own row of cells.
  if (!only_row_changed(row, col)) fail("a pixel outside the line's cells changed");
  closegraph();
  return 0;
}
