// The browser tests press the buttons where tests/web/buttons.mjs says; those
// points are the middles of the program's own rectangles, as the C++ tests take
// them, and lie inside the button each names.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "app/bottoni.h"
#include "tests/support/buttons.h"
#include "tests/support/test_files.h"

namespace {

// Each `export const NAME = [X, Y];` of the module.
std::map<std::string, buttons::ScreenPoint> module_points() {
  const std::string text = read_bytes("web/buttons.mjs");  // the tests' folder is the working one
  const std::regex point(R"(export const (\w+) = \[(\d+), (\d+)\];)");
  std::map<std::string, buttons::ScreenPoint> points;
  for (std::sregex_iterator m(text.begin(), text.end(), point), end; m != end; ++m) {
    points[(*m)[1]] = {std::stoi((*m)[2]), std::stoi((*m)[3])};
  }
  return points;
}

TEST(ButtonsModule, NamesTheMiddleOfEachOfTheProgramsButtons) {
  struct Case {
    const char* name;
    const opzione& button;
    buttons::ScreenPoint point;
  };
  const Case cases[] = {
      {"NUOVA_ONDA", op_new, buttons::nuova_onda()},
      {"DISEGNA_ONDA", op_draw, buttons::disegna_onda()},
      {"CAMBIA_VALORI", op_change, buttons::cambia_valori()},
  };
  const std::map<std::string, buttons::ScreenPoint> points = module_points();
  EXPECT_EQ(points.size(), std::size(cases)) << "tests/web/buttons.mjs names other points";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = points.find(c.name);
    ASSERT_NE(found, points.end()) << "tests/web/buttons.mjs has no " << c.name;
    EXPECT_EQ(found->second.x, c.point.x);
    EXPECT_EQ(found->second.y, c.point.y);
    // Strictly inside, where the button's own hit test answers.
    EXPECT_GT(c.point.x, c.button.ominx);
    EXPECT_LT(c.point.x, c.button.omaxx);
    EXPECT_GT(c.point.y, c.button.ominy);
    EXPECT_LT(c.point.y, c.button.omaxy);
  }
}

}  // namespace
