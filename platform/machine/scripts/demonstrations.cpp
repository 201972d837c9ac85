#include "platform/machine/scripts/demonstrations.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine/decimal.h"
#include "platform/machine/scripts/lesson_texts.h"
#include "platform/machine/scripts/script_reading.h"

namespace platform {
namespace {

// A value as the program's entry takes it ("-12.5"), or with a decimal comma,
// blanks around it allowed ("1; 0; 1; 2").
constexpr DecimalForm kValue{/*minus=*/true, /*comma=*/true, /*blanks_around=*/true};

bool shows_only(const ScriptCommand& c) {
  return c.kind == ScriptCommand::Kind::wait || c.kind == ScriptCommand::Kind::frames ||
         c.kind == ScriptCommand::Kind::input || c.kind == ScriptCommand::Kind::pause;
}

// ASCII letters compared without their case: the names are ASCII.
bool same_name(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string move_to(ScreenPoint p) {
  return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

}  // namespace

bool lesson_script(const std::string& name, Script& out, std::string& error) {
  const auto& texts = lesson_texts();
  const auto found = std::find_if(texts.begin(), texts.end(), [&](const LessonText& t) {
    return same_name(t.italian, name) || same_name(t.name, name);
  });
  if (found == texts.end()) {
    std::string names;
    for (const LessonText& t : texts) {
      names += (names.empty() ? "" : ", ") + std::string(t.italian) + " or " + std::string(t.name);
    }
    error = "no lesson called \"" + shown(name) + "\" (" + names + ")";
    return false;
  }
  Script script;
  if (!parse_script(std::string(found->text), "lesson " + std::string(found->name), script,
                    error)) {
    return false;
  }
  const auto end =
      std::find_if(script.commands.begin(), script.commands.end(),
                   [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::end; });
  script.commands.erase(end, script.commands.end());
  script.commands.erase(std::remove_if(script.commands.begin(), script.commands.end(),
                                       [](const ScriptCommand& c) { return !shows_only(c); }),
                        script.commands.end());
  script.hands_over = true;
  out = std::move(script);
  return true;
}

bool values_script(const std::string& values, ScreenPoint entry_button, ScreenPoint start_button,
                   Script& out, std::string& error) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t stop = std::min(values.find(';', start), values.size());
    parts.push_back(std::string_view(values).substr(start, stop - start));
    if (stop == values.size()) break;
    start = stop + 1;
  }
  std::string typed;
  for (const std::string_view part : parts) {
    const std::optional<std::string> number = decimal_text(part, kValue);
    if (!number || parts.size() != 4) {
      error = "\"" + shown(values) +
              "\" is not four values V;A;T;O (numbers such as 2, -0.5 or 1,5 between semicolons)";
      return false;
    }
    typed += *number + "\\n";
  }
  // The entry's button, the four values, the start's button: the lessons' own steps.
  const std::string text = "wait 300\n" + move_to(entry_button) +
                           "press left\nwait 50\nrelease left\ntype " + typed + "\nwait 200\n" +
                           move_to(start_button) + "press left\nwait 50\nrelease left\n";
  if (!parse_script(text, "values", out, error)) return false;
  out.hands_over = true;
  return true;
}

}  // namespace platform
