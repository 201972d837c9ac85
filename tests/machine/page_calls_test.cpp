// What the browser page asks the machine before the program starts: the
// lessons to list, and whether its address's lesson, values or speed would start,
// answered with the line boot itself would say (script_boot_test checks those
// lines against the program's own start).
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/observers.h"
#include "platform/machine/scripts/lesson_texts.h"

extern "C" {
const char* sorgenti_lessons();
const char* sorgenti_check_lesson(const char* name);
const char* sorgenti_check_values(const char* values);
const char* sorgenti_check_speed(const char* speed);
const char* sorgenti_check_observer(const char* points);
const char* sorgenti_observer_area();
}

namespace {

#define LESSON_NAMES                                                                           \
  "(sorgente_ferma or at_rest, piu_lenta_dell_onda or slower_than_wave, piu_veloce_dell_onda " \
  "or faster_than_wave, in_accelerazione or accelerating, due_osservatori or two_observers)"

TEST(PageCalls, ListEveryCompiledInLessonWithItsNamesAndTitleInOrder) {
  std::string wanted;
  for (const auto& t : platform::lesson_texts()) {
    ASSERT_FALSE(t.title.empty()) << t.name;
    wanted.append(t.name).append("\t").append(t.italian).append("\t").append(t.title).append("\n");
  }
  EXPECT_EQ(sorgenti_lessons(), wanted);
  EXPECT_EQ(wanted.rfind("at_rest\tsorgente_ferma\tSorgente ferma\n", 0), 0u)
      << "the teaching order";
}

TEST(PageCalls, CheckAsBootDoes) {
  struct Case {
    const char* (*check)(const char*);
    const char* given;
    const char* said;  // empty: it would start
  } cases[] = {
      {sorgenti_check_lesson, "at_rest", ""},
      {sorgenti_check_lesson, "accelerating", ""},
      {sorgenti_check_lesson, "in_accelerazione", ""},
      {sorgenti_check_lesson, "Piu_Veloce_Dell_Onda", ""},
      {sorgenti_check_lesson, "at_rset",
       "SORGENTI_LESSON: no lesson called \"at_rset\" " LESSON_NAMES},
      {sorgenti_check_lesson, "", "SORGENTI_LESSON: no lesson called \"\" " LESSON_NAMES},
      {sorgenti_check_values, "1;0;1;2", ""},
      {sorgenti_check_values, "0,5;-1;0.25;10", ""},
      {sorgenti_check_values, "1; 0; 1; 2", ""},
      {sorgenti_check_values, " 0,5 ;\t-1; 0.25 ;10 ", ""},
      {sorgenti_check_values, "1; 0; 1 2; 2",
       "SORGENTI_VALUES: \"1; 0; 1 2; 2\" is not four values V;A;T;O (numbers such as 2, -0.5 or "
       "1,5 between semicolons)"},
      {sorgenti_check_values, "1;2;3",
       "SORGENTI_VALUES: \"1;2;3\" is not four values V;A;T;O (numbers such as 2, -0.5 or 1,5 "
       "between semicolons)"},
      {sorgenti_check_values, "1;2;x;4",
       "SORGENTI_VALUES: \"1;2;x;4\" is not four values V;A;T;O (numbers such as 2, -0.5 or 1,5 "
       "between semicolons)"},
      // What the page passes on is the machine's line, escaped as the terminal gets it.
      {sorgenti_check_lesson, "at_rest\x1B[2J\x02",
       "SORGENTI_LESSON: no lesson called \"at_rest\\x1B[2J\\x02\" (sorgente_ferma or at_rest, "
       "piu_lenta_dell_onda or slower_than_wave, piu_veloce_dell_onda or faster_than_wave, "
       "in_accelerazione or accelerating, due_osservatori or two_observers)"},
      {sorgenti_check_values, "1;0;1;\x1B[31m\x7F",
       "SORGENTI_VALUES: \"1;0;1;\\x1B[31m\\x7F\" is not four values V;A;T;O (numbers such as 2, "
       "-0.5 or 1,5 between semicolons)"},
      {sorgenti_check_speed, "0", ""},
      {sorgenti_check_speed, "0.015625", ""},
      {sorgenti_check_speed, "64", ""},
      {sorgenti_check_speed, "0.0000001",
       "SORGENTI_SPEED: \"0.0000001\" is not a speed (0.015625 to 64, or 0 fastest)"},
      {sorgenti_check_speed, "fast",
       "SORGENTI_SPEED: \"fast\" is not a speed (0.015625 to 64, or 0 fastest)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(std::string(c.check(c.given)), c.said);
  }
}

// The page asks once the program's screen is open, when boot has set the
// drawing panel: its edges are in, a pixel beyond them is not.
TEST(PageCalls, CheckObserversInTheDrawingPanelAsBootDoes) {
  platform::set_observer_area({24, 124}, {616, 456});
  EXPECT_EQ(std::string(sorgenti_observer_area()), "24,124,616,456");
  const std::string outside =
      " is not one or two points X,Y;X,Y inside the drawing panel (24,124)-(616,456)";
  const struct {
    const char* given;
    std::string said;
  } cases[] = {
      {"320,290", ""},
      {"24,124;616,456", ""},
      {" 100 , 200 ; 500,200 ", ""},
      {"23,200", "SORGENTI_OBSERVER: \"23,200\"" + outside},
      {"100,457", "SORGENTI_OBSERVER: \"100,457\"" + outside},
      {"100,200;300,200;400,200", "SORGENTI_OBSERVER: \"100,200;300,200;400,200\"" + outside},
      {"100;200", "SORGENTI_OBSERVER: \"100;200\"" + outside},
      {"100,200;", "SORGENTI_OBSERVER: \"100,200;\"" + outside},
      {"-100,200", "SORGENTI_OBSERVER: \"-100,200\"" + outside},
      {"100,2e2", "SORGENTI_OBSERVER: \"100,2e2\"" + outside},
      {"", "SORGENTI_OBSERVER: \"\"" + outside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(std::string(sorgenti_check_observer(c.given)), c.said);
  }
}

}  // namespace
