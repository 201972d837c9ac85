// A fresh headless machine for every test: power-on state, graphics started,
// and inputs given as an input script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class HeadlessHost;
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;     // power on a headless machine and start graphics
  void TearDown() override;  // close graphics

  // The inputs the program will meet, in the input script language; times count
  // from the moment of the call. Replaces any script given before.
  void script(const std::string& text);

  // Runs one routine of the program. Returns true when it returned, false when
  // the machine was switched off first (the script ran out, or said end).
  bool run(const std::function<void()>& routine);

  // A screen pixel, whatever the viewport.
  uint8_t pixel(int x, int y) const;
  // How many pixels of the rectangle (corners inclusive) show the colour.
  int count(int x0, int y0, int x1, int y1, uint8_t colour) const;

  // Succeeds when the console cells from (col, row) on show exactly what the
  // console draws for utf8 written there; a failure shows the text the cells
  // show (read back through the console's font) beside the text expected.
  ::testing::AssertionResult cells_show(int col, int row, const std::string& utf8) const;

  // The machine's host: frames shown, pointer visibility, tones.
  platform::HeadlessHost& headless() const;
};
