// The test machine: a headless host, graphics started, inputs from scripts.
#include "tests/support/machine_fixture.h"

#include <cstring>
#include <memory>

#include "app/fatti.h"
#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/device/cp437.h"
#include "platform/device/fonts.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/poll.h"
#include "platform/machine/power.h"
#include "platform/machine/scripts/script.h"

namespace {

// The character a console cell shows, read back through the console's own font
// as UTF-8; "?" for a cell that holds no glyph in the console's colours. Of the
// codes that share a glyph, the printable ones come first (a blank is a space).
std::string shown_character(const platform::Screen& s, int col, int row) {
  uint8_t rows[16] = {};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint8_t p = s.pixel(8 * (col - 1) + x, 16 * (row - 1) + y);
      if (p == platform::kConsoleInk) {
        rows[y] = static_cast<uint8_t>(rows[y] | (0x80u >> x));
      } else if (p != platform::kConsolePaper) {
        return "?";
      }
    }
  }
  for (int n = 0; n < 256; ++n) {
    const auto code = static_cast<uint8_t>((n + 0x20) & 0xFF);
    if (std::memcmp(platform::kFont8x16[code], rows, sizeof rows) != 0) continue;
    const char32_t u = platform::cp437_to_unicode(code);
    std::string out;
    platform::append_utf8(out, u);
    return out;
  }
  return "?";
}

}  // namespace

void MachineTest::SetUp() {
  platform::power_on(std::make_unique<platform::HeadlessHost>(), 1, fatti.pixels_per_refresh);
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), GRAPHICS_OK) << grapherrormsg(graphresult());
}

void MachineTest::TearDown() {
  closegraph();
}

platform::HeadlessHost& MachineTest::headless() const {
  return static_cast<platform::HeadlessHost&>(*platform::host());
}

void MachineTest::script(const std::string& text) {
  platform::Script parsed;
  std::string error;
  if (!platform::parse_script(text, "script", parsed, error)) {
    ADD_FAILURE() << error;
    return;
  }
  platform::poll_play(parsed);
}

bool MachineTest::run(const std::function<void()>& routine) {
  try {
    routine();
    return true;
  } catch (const platform::PowerOff&) {
    return false;
  }
}

uint8_t MachineTest::pixel(int x, int y) const {
  return platform::screen().pixel(x, y);
}

int MachineTest::count(int x0, int y0, int x1, int y1, uint8_t colour) const {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += pixel(x, y) == colour;
  return n;
}

::testing::AssertionResult MachineTest::cells_show(int col, int row,
                                                   const std::string& utf8) const {
  using platform::screen;
  // Writes the text again over a copy of the screen: where the cells already
  // show it, nothing changes. Screen and cursor are put back afterwards.
  const auto before = std::make_unique<platform::Screen>(screen());
  const int cursor_col = platform::console_column(), cursor_row = platform::console_row();
  gotoxy(col, row);
  platform::console_write(utf8);
  const auto written = std::make_unique<platform::Screen>(screen());
  screen() = *before;
  gotoxy(cursor_col, cursor_row);

  // The cells the text covers: one a character, a line end to the next row.
  constexpr int kColumns = platform::kScreenWidth / 8, kRows = platform::kScreenHeight / 16;
  bool same = true;
  std::string shown;
  int c = col, r = row;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0u) == 0x80u) continue;  // inside a character
    if (byte == '\n') {
      c = 1, r = r < kRows ? r + 1 : r;
      shown += '\n';
      continue;
    }
    for (int y = 16 * (r - 1); y < 16 * r; ++y) {
      for (int x = 8 * (c - 1); x < 8 * c; ++x) {
        if (before->pixel(x, y) != written->pixel(x, y)) same = false;
      }
    }
    shown += shown_character(*before, c, r);
    if (++c > kColumns) c = 1, r = r < kRows ? r + 1 : r;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the cells from column " << col << ", row " << row << "\n  show     \"" << shown
         << "\"\n  expected \"" << utf8 << "\"";
}
