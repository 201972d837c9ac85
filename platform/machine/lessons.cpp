#include "platform/machine/boot.h"
#include "platform/machine/scripts/lesson_texts.h"

namespace platform {

std::vector<Lesson> lessons() {
  std::vector<Lesson> out;
  for (const LessonText& t : lesson_texts()) out.push_back({t.name, t.italian, t.title});
  return out;
}

}  // namespace platform
