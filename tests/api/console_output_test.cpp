// The text console: cell geometry, whole-cell glyphs, code page 437, line ends,
// wrapping, the last row, and text and numbers written through the standard
// output.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "platform/api/console.h"
#include "platform/api/graphics.h"
#include "platform/device/console.h"
#include "platform/device/console_numbers.h"
#include "platform/device/fonts.h"
#include "platform/device/screen.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::screen;

// Whether the standard output takes a T: a char would show as its code.
template <typename T, typename = void>
struct Writable : std::false_type {};
// Chosen only when the << expression compiles for a T; otherwise the substitution fails without an
// error and the false primary above stands.
template <typename T>
struct Writable<T, std::void_t<decltype(std::declval<ConsoleOutput&>() << std::declval<T>())>>
    : std::true_type {};
// Checked at compile time, so an overload lost from the output stops the build rather than a test.
static_assert(Writable<const char*>::value && Writable<float>::value && Writable<int>::value &&
              Writable<int16_t>::value);
// A char would promote to int and print 'A' as 65. With double refused too, the literals streamed
// below need their f suffix.
static_assert(!Writable<char>::value && !Writable<double>::value);

// No test here sets a text colour, so this has to match the colour the console writes with once
// the fixture has set the machine up.
constexpr uint8_t kInk = 4;
constexpr uint8_t kFullBlock = 0xDB;

// The cell shows exactly the glyph of code, ink on black.
bool cell_is(int col, int row, uint8_t code) {
  for (int r = 0; r < 16; ++r) {
    for (int b = 0; b < 8; ++b) {
      // Bit 7 of a font byte is the leftmost pixel. Cells count from 1 and pixels from 0, so cell
      // (20, 4) starts at x = 8 * 19 = 152, y = 16 * 3 = 48.
      const uint8_t want = (platform::kFont8x16[code][r] & (0x80u >> b)) ? kInk : 0;
      if (screen().pixel(8 * (col - 1) + b, 16 * (row - 1) + r) != want) return false;
    }
  }
  return true;
}

void expect_cursor(int col, int row) {
  EXPECT_EQ(platform::console_column(), col);
  EXPECT_EQ(platform::console_row(), row);
}

class Console : public MachineTest {};

TEST_F(Console, GotoxyPutsTheCellOnItsPixels) {
  struct Case {
    int col, row, x, y;
  };
  // The corners of the 80 by 30 grid and cells between them. No two touch, because the screen is
  // not cleared between cases and a neighbour's ink would fail the edge checks below.
  const Case cases[] = {
      {1, 1, 0, 0}, {20, 4, 152, 48}, {5, 9, 32, 128}, {61, 6, 480, 80}, {80, 30, 632, 464},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.col << "," << c.row);
    gotoxy(c.col, c.row);
    expect_cursor(c.col, c.row);
    platform::console_write("\xE2\x96\x88");  // █ fills the cell
    for (int dy = 0; dy < 16; ++dy) {
      for (int dx = 0; dx < 8; ++dx) ASSERT_EQ(screen().pixel(c.x + dx, c.y + dy), kInk);
    }
    // One pixel beyond each side must still be black; the guards skip a side that lies on the
    // screen's border.
    if (c.x > 0) {
      EXPECT_EQ(screen().pixel(c.x - 1, c.y), 0);
    }
    if (c.y > 0) {
      EXPECT_EQ(screen().pixel(c.x, c.y - 1), 0);
    }
    if (c.x + 8 < platform::kScreenWidth) {
      EXPECT_EQ(screen().pixel(c.x + 8, c.y), 0);
    }
    if (c.y + 16 < platform::kScreenHeight) {
      EXPECT_EQ(screen().pixel(c.x, c.y + 16), 0);
    }
  }
}

TEST_F(Console, GotoxyOutsideTheScreenIsIgnored) {
  const int cells[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 31}, {-5, -5}, {100000, 3}};
  for (const auto& cell : cells) {
    // A known position before each bad one, so a clamped or half-applied move would show.
    gotoxy(7, 8);
    gotoxy(cell[0], cell[1]);
    expect_cursor(7, 8);
  }
}

TEST_F(Console, GlyphReplacesTheWholeCellAndCountsItsPixels) {
  // Colours columns 1 to 3 of text rows 2 and 3, which surrounds cell (2, 2) on the left, on the
  // right and below.
  for (int y = 16; y < 48; ++y) {
    for (int x = 0; x < 24; ++x) screen().set(x, y, 9);
  }
  // Forgets the rows dirtied by the fill, so those found dirty later come from the glyph alone.
  screen().clear_dirty();
  const uint64_t written = screen().pixels_written();
  gotoxy(2, 2);
  platform::console_write("A");
  EXPECT_TRUE(cell_is(2, 2, 'A'));
  // Background pixels count as well as ink. The timer charges time by this counter: 128 pixels
  // cost about 10.8 microseconds at speed 1.
  EXPECT_EQ(screen().pixels_written() - written, 8u * 16u);
  for (int y = 16; y < 32; ++y) EXPECT_TRUE(screen().row_dirty(y)) << y;
  EXPECT_FALSE(screen().row_dirty(32));
  // The neighbours keep their colour.
  EXPECT_EQ(screen().pixel(7, 20), 9);
  EXPECT_EQ(screen().pixel(16, 20), 9);
  EXPECT_EQ(screen().pixel(10, 32), 9);
}

TEST_F(Console, Utf8ShowsCodePage437Glyphs) {
  struct Case {
    const char* utf8;
    std::basic_string<uint8_t> codes;
  };
  // Literals are split before an A because it is a hex digit and would be read as part of the
  // escape.
  const Case cases[] = {
      {"\xC3\xA0", {0x85}},  // à
      {"Velocit\xC3\xA0", {'V', 'e', 'l', 'o', 'c', 'i', 't', 0x85}},
      {"\xC3\xA8\xC2\xB0\xE2\x96\x91", {0x8A, 0xF8, 0xB0}},  // è ° ░
      {"\xE2\x98\xBA", {0x01}},                              // ☺, the glyph of code 1
      {"\xE2\x82\xAC", {'?'}},                               // € is not in the code page
      {"\xFF"
       "A",
       {'?', 'A'}},  // a byte that never starts a character
      {"\xC3"
       "A",
       {'?', 'A'}},                       // a sequence cut short
      {"\x80\x80", {'?', '?'}},           // stray continuation bytes
      {"\xC0\xAF", {'?', '?'}},           // an overlong form
      {"\xED\xA0\x80", {'?', '?', '?'}},  // a surrogate
      {"\xF0\x9F\x98\x80", {'?'}},        // beyond the code page, one cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    gotoxy(3, 3);
    platform::console_write(c.utf8);
    // The number of codes is also the number of cells the cursor must advance, so a multibyte
    // character that took one cell per byte would fail.
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_TRUE(cell_is(3 + static_cast<int>(i), 3, c.codes[i])) << "cell " << i;
    }
    expect_cursor(3 + static_cast<int>(c.codes.size()), 3);
  }
}

TEST_F(Console, CharacterSplitAcrossWritesIsKept) {
  gotoxy(1, 1);
  // Half a character draws nothing and leaves the cursor alone; the decoder has to hold the byte
  // until the next write.
  cout << "\xC3";
  expect_cursor(1, 1);
  cout << "\xA0"
       << "x";
  EXPECT_TRUE(cell_is(1, 1, 0x85));
  EXPECT_TRUE(cell_is(2, 1, 'x'));
  cout << "\xE2\x96";
  cout << "\x88";
  EXPECT_TRUE(cell_is(3, 1, kFullBlock));
  expect_cursor(4, 1);
}

TEST_F(Console, LineEndsAndWrapping) {
  struct Case {
    int col, row;
    const char* text;
    int end_col, end_row;
  };
  // Wrapping happens as soon as column 80 is filled, not at the next character: "a" at (80, 2)
  // already leaves the cursor at (1, 3). A tab from column 3 goes to 9, so the x ends at 10.
  const Case cases[] = {
      {79, 3, "abc", 2, 4},                              // past column 80 on to the next row
      {80, 2, "a", 1, 3},      {10, 5, "ab\ncd", 3, 6},  // a line end goes to column 1
      {10, 5, "abc\rX", 2, 5},                           // a carriage return too, on the same row
      {1, 7, "ab\b", 2, 7},                              // a backspace goes back one column
      {1, 7, "\b", 1, 7},                                // not past column 1
      {3, 8, "\tx", 10, 8},                              // tab stops every eight columns
      {78, 8, "\t", 1, 9},     {5, 9, "\a", 5, 9},       // a bell shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gotoxy(c.col, c.row);
    platform::console_write(c.text);
    expect_cursor(c.end_col, c.end_row);
  }
  // These look at what the whole table left on the screen, so a new case must not write over the
  // cells read here.
  EXPECT_TRUE(MachineTest::cells_show(79, 3, "ab"));
  EXPECT_TRUE(cell_is(1, 4, 'c'));
  EXPECT_TRUE(cell_is(1, 6, 'c'));
  EXPECT_TRUE(cell_is(1, 5, 'X'));
  EXPECT_TRUE(cell_is(11, 5, 'b'));
  EXPECT_TRUE(cell_is(9, 8, 'x'));
  EXPECT_TRUE(cell_is(5, 9, ' '));
}

TEST_F(Console, LastRowNeverScrolls) {
  // Text on row 29 is the witness: a scroll would move it up.
  gotoxy(1, 29);
  platform::console_write("keep");
  gotoxy(79, 30);
  platform::console_write("abc");  // wraps onto the start of row 30
  expect_cursor(2, 30);
  EXPECT_TRUE(cell_is(79, 30, 'a'));
  EXPECT_TRUE(cell_is(80, 30, 'b'));
  EXPECT_TRUE(cell_is(1, 30, 'c'));
  // A line end on row 30 only returns to column 1, so Z replaces the c.
  platform::console_write("\nZ");
  expect_cursor(2, 30);
  EXPECT_TRUE(cell_is(1, 30, 'Z'));
  EXPECT_TRUE(cells_show(1, 29, "keep"));
}

TEST_F(Console, NumbersThroughTheStandardOutputInTheDefaultFormat) {
  struct Case {
    float value;
    const char* text;
  };
  // At most seven significant digits, trailing zeros dropped. The exponent form starts below
  // 0.0001 and, at the other end, covers the eight-digit 12345678.
  const Case cases[] = {
      {10.0f, "10"},       {2.5f, "2.5"},
      {0.1f, "0.1"},       {1.2345678f, "1.234568"},
      {0.00001f, "1e-05"}, {1.2345678e7f, "1.234568e+07"},
      {-3.0f, "-3"},       {0.0f, "0"},
      {0.0001f, "0.0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gotoxy(5, 10);
    cout << c.value;  // no flush: drawn at once
    EXPECT_TRUE(cells_show(5, 10, c.text));
    expect_cursor(5 + static_cast<int>(std::string(c.text).size()), 10);
    // Blanks the result so the next case cannot pass on leftover characters.
    platform::console_write("              ");
  }
  gotoxy(5, 11);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int; minus binds
  // tighter than <<, so one number is printed.
  cout << 42 << " " << -7 << " " << int16_t{99} << " " << -2147483647 - 1;
  EXPECT_TRUE(cells_show(5, 11, "42 -7 99 -2147483648"));
}

TEST_F(Console, SummaryLineRunsToColumn58) {
  gotoxy(20, 4);
  // 39 cells from column 20 end at column 58; the à is two bytes but one cell.
  cout << "S: Velocit\xC3\xA0 = " << 2.25f << "  Accelerazione = " << 1.5f;
  EXPECT_TRUE(cells_show(20, 4, "S: Velocit\xC3\xA0 = 2.25  Accelerazione = 1.5"));
  EXPECT_TRUE(cell_is(58, 4, '5'));
  expect_cursor(59, 4);
}

TEST_F(Console, ClosegraphGivesTheTerminalBack) {
  closegraph();
  // Taken after closegraph, so anything drawn while closing is not counted.
  const uint64_t written = screen().pixels_written();
  testing::internal::CaptureStdout();
  cout << "Velocit\xC3\xA0 = " << 2.25f << " " << 1.2345678e7f << " " << 42 << "\n";
  // The terminal gets the UTF-8 bytes unchanged, not code page bytes, with numbers formatted as on
  // the screen.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Velocit\xC3\xA0 = 2.25 1.234568e+07 42\n");
  EXPECT_EQ(screen().pixels_written(), written);
}

}  // namespace
