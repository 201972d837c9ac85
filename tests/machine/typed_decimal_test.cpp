// A typed decimal, through each place that takes one: SORGENTI_SPEED, a
// script's `speed` line and a value of SORGENTI_VALUES (?valori= in the page).
// One rule; each place allows its own liberties: blanks around a setting and
// a value and between a line's words, a minus and a decimal comma in a value.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/machine/scripts/demonstrations.h"
#include "platform/machine/scripts/script.h"
#include "platform/machine/settings.h"

namespace {

using platform::InputEvent;
using platform::Script;
using platform::ScriptCommand;

constexpr std::nullopt_t kRefused = std::nullopt;
constexpr const char* kNotTyped = nullptr;

// The speed SORGENTI_SPEED gives, alone among the settings.
std::optional<double> setting_speed(const std::string& text) {
  for (const char* name : {"SORGENTI_HOST", "SORGENTI_SCRIPT", "SORGENTI_LESSON", "SORGENTI_VALUES",
                           "SORGENTI_SCALE", "SORGENTI_OUTPUT"}) {
    unsetenv(name);
  }
  setenv("SORGENTI_SPEED", text.c_str(), 1);
  const platform::Settings s = platform::settings_from_environment();
  unsetenv("SORGENTI_SPEED");
  if (!s.error.empty()) return kRefused;
  return s.speed;
}

// The speed of a script's line `speed TEXT`.
std::optional<double> script_speed(const std::string& text) {
  Script s;
  std::string error;
  if (!platform::parse_script("speed " + text, "s.script", s, error)) return kRefused;
  if (s.commands.size() != 1 || s.commands[0].kind != ScriptCommand::Kind::speed) return kRefused;
  return s.commands[0].speed;
}

// What the values "TEXT;0;1;2" type for their first value.
std::optional<std::string> typed_value(const std::string& text) {
  Script s;
  std::string error;
  if (!platform::values_script(text + ";0;1;2", {}, {}, s, error)) return kRefused;
  std::string typed;
  for (const ScriptCommand& c : s.commands) {
    for (const InputEvent& e : c.events) {
      if (e.type == InputEvent::Type::key) typed += static_cast<char>(e.code);
    }
  }
  return typed.substr(0, typed.find('\r'));
}

TEST(TypedDecimal, EachPlaceTakesItsForms) {
  const std::string huge = "1" + std::string(400, '0');  // beyond a double
  struct Case {
    std::string text;
    std::optional<double> setting;
    std::optional<double> script;
    const char* typed;
  };
  const Case cases[] = {
      {"2", 2, 2, "2"},
      {"0.5", 0.5, 0.5, "0.5"},
      {"007", 7, 7, "007"},
      {"3.0", 3, 3, "3.0"},
      {"0.015625", 0.015625, 0.015625, "0.015625"},
      // A number, but no speed of the panel's range: a value all the same.
      {"99999999999999999999999", kRefused, kRefused, "99999999999999999999999"},
      // Longer than 24 characters, as a recording may write a speed.
      {"1.000000000000000222044605", 1.000000000000000222044605, 1.000000000000000222044605,
       "1.000000000000000222044605"},
      {huge, kRefused, kRefused, huge.c_str()},
      // A decimal comma and a minus: values only.
      {"0,5", kRefused, kRefused, "0.5"},
      {"-1", kRefused, kRefused, "-1"},
      {"-0", kRefused, kRefused, "-0"},
      {"-2,25", kRefused, kRefused, "-2.25"},
      // Blanks: around a setting and a value; a line's own blanks around its word.
      {" 2", 2, 2, "2"},
      {"2\t", 2, 2, "2"},
      {" \t0.5 ", 0.5, 0.5, "0.5"},
      {"1 000", kRefused, kRefused, kNotTyped},
      {"- 1", kRefused, kRefused, kNotTyped},
      // No place takes these.
      {".5", kRefused, kRefused, kNotTyped},
      {"2.", kRefused, kRefused, kNotTyped},
      {"2,", kRefused, kRefused, kNotTyped},
      {".", kRefused, kRefused, kNotTyped},
      {"-", kRefused, kRefused, kNotTyped},
      {"-.5", kRefused, kRefused, kNotTyped},
      {"+1", kRefused, kRefused, kNotTyped},
      {"1e3", kRefused, kRefused, kNotTyped},
      {"0x10", kRefused, kRefused, kNotTyped},
      {"inf", kRefused, kRefused, kNotTyped},
      {"nan", kRefused, kRefused, kNotTyped},
      {"1.2.3", kRefused, kRefused, kNotTyped},
      {"1,5,5", kRefused, kRefused, kNotTyped},
      {"1.5,5", kRefused, kRefused, kNotTyped},
      {"--1", kRefused, kRefused, kNotTyped},
      {"2\n", kRefused, 2, kNotTyped},              // a line ends at its newline
      {"\xD9\xA3", kRefused, kRefused, kNotTyped},  // an Arabic-Indic three
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(setting_speed(c.text), c.setting);
    EXPECT_EQ(script_speed(c.text), c.script);
    EXPECT_EQ(typed_value(c.text),
              c.typed != nullptr ? std::optional<std::string>(c.typed) : std::nullopt);
  }
}

}  // namespace
