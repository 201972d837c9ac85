// What the browser page asks the machine before it starts the program: the
// lessons to list, and whether the lesson, the values or the speed its address
// names would start, by the very checks boot makes of SORGENTI_LESSON,
// SORGENTI_VALUES and SORGENTI_SPEED; and whether the observers its address
// names stand in the program's drawing panel, by the check of
// SORGENTI_OBSERVER. Each answer is a C string that holds until the next call.
// The page calls the first before the program's static objects are made, so
// they use none; the observers' check it makes once the program's screen has
// opened, when boot has told the machine where the drawing panel is.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <string>
#include <vector>

#include "platform/machine/boot.h"
#include "platform/machine/observers.h"
#include "platform/machine/scripts/demonstrations.h"
#include "platform/machine/settings.h"

namespace {

const char* answer(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace

extern "C" {

// One line a lesson: its name, its Italian name and its title, tabs between.
EMSCRIPTEN_KEEPALIVE const char* sorgenti_lessons() {
  std::string list;
  for (const platform::Lesson& l : platform::lessons()) {
    list.append(l.name).append("\t").append(l.italian).append("\t").append(l.title).append("\n");
  }
  return answer(std::move(list));
}

// Empty when SORGENTI_LESSON=name would play; else boot's line about it.
EMSCRIPTEN_KEEPALIVE const char* sorgenti_check_lesson(const char* name) {
  platform::Script script;
  std::string error;
  if (platform::lesson_script(name, script, error)) return answer("");
  return answer("SORGENTI_LESSON: " + error);
}

// Empty when SORGENTI_VALUES=values would play; else boot's line about it.
// Where the script would press does not change what it accepts.
EMSCRIPTEN_KEEPALIVE const char* sorgenti_check_values(const char* values) {
  platform::Script script;
  std::string error;
  if (platform::values_script(values, {}, {}, script, error)) return answer("");
  return answer("SORGENTI_VALUES: " + error);
}

// Empty when SORGENTI_SPEED=speed would start; else boot's line about it.
EMSCRIPTEN_KEEPALIVE const char* sorgenti_check_speed(const char* speed) {
  double value = 1;
  std::string error;
  if (platform::speed_setting(speed, value, error)) return answer("");
  return answer(error);
}

// Empty when SORGENTI_OBSERVER=points would place its observers; else the
// setting's line about it.
EMSCRIPTEN_KEEPALIVE const char* sorgenti_check_observer(const char* points) {
  std::vector<platform::ScreenPoint> placed;
  std::string error;
  if (platform::observer_setting(points, placed, error)) return answer("");
  return answer(error);
}

// The drawing panel, where observers stand: "LEFT,TOP,RIGHT,BOTTOM" in screen
// pixels, inclusive, once the program's screen has opened.
EMSCRIPTEN_KEEPALIVE const char* sorgenti_observer_area() {
  platform::ScreenPoint top_left, bottom_right;
  platform::observer_area(top_left, bottom_right);
  return answer(std::to_string(top_left.x) + "," + std::to_string(top_left.y) + "," +
                std::to_string(bottom_right.x) + "," + std::to_string(bottom_right.y));
}

}  // extern "C"
