// The test machine: a headless host, graphics started, inputs from scripts.
#include "tests/support/machine_fixture.h"

#include <memory>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/device/screen.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/shared/script.h"
#include "platform/machine/power.h"

void MachineTest::SetUp() {
  platform::power_on(std::make_unique<platform::HeadlessHost>());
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
  headless().play(parsed);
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

bool MachineTest::cells_show(int col, int row, const std::string& utf8) const {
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
  int c = col, r = row;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0u) == 0x80u) continue;  // inside a character
    if (byte == '\n') {
      c = 1, r = r < kRows ? r + 1 : r;
      continue;
    }
    for (int y = 16 * (r - 1); y < 16 * r; ++y) {
      for (int x = 8 * (c - 1); x < 8 * c; ++x) {
        if (before->pixel(x, y) != written->pixel(x, y)) same = false;
      }
    }
    if (++c > kColumns) c = 1, r = r < kRows ? r + 1 : r;
  }
  return same;
}
