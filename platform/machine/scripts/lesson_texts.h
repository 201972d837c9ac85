// The lesson scripts of docs/lessons/, compiled into the program so that a
// lesson plays without its files (the page has none).
#pragma once

#include <string_view>
#include <vector>

namespace platform {

struct LessonText {
  std::string_view name;     // the file's name without .script
  std::string_view italian;  // from its "# Italian name: NAME" line
  std::string_view title;    // from its "# lesson N: TITLE" line
  std::string_view text;
};

// In the order of the N of their "# lesson N: TITLE" lines.
const std::vector<LessonText>& lesson_texts();

}  // namespace platform
