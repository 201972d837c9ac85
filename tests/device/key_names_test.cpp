// The keyboard's table of named keys, through the layers that read it: a
// script's `key NAME` gives the row's code, and the input log writes that code
// as the same line, which reads back as the same key.
#include "platform/device/key_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine/scripts/input_log.h"
#include "platform/machine/scripts/script.h"

namespace {

using platform::InputEvent;
using platform::KeyKind;
using platform::NamedKey;
using Type = InputEvent::Type;

std::vector<InputEvent> events_of(const std::string& text) {
  platform::Script s;
  std::string error;
  EXPECT_TRUE(platform::parse_script(text, "k.script", s, error)) << error << "\n" << text;
  std::vector<InputEvent> events;
  for (const platform::ScriptCommand& c : s.commands) {
    events.insert(events.end(), c.events.begin(), c.events.end());
  }
  return events;
}

TEST(KeyNames, EveryNamedKeyReadsAndIsWrittenAsItsRow) {
  for (const NamedKey& k : platform::kNamedKeys) {
    SCOPED_TRACE(k.dom_key);
    if (k.script_name == nullptr) {
      EXPECT_EQ(k.kind, KeyKind::none) << "a key that gives a code has a script name";
      continue;
    }
    const std::vector<InputEvent> read = events_of(std::string("key ") + k.script_name);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].type, k.kind == KeyKind::scan ? Type::special_key : Type::key);
    EXPECT_EQ(read[0].code, k.code);
    EXPECT_STREQ(platform::script_key_name(read[0]), k.script_name);

    platform::InputLog log;
    log.begin(0, 1);
    log.note(1'000'000, read[0]);
    const std::string text = platform::script_of_log(log, 0, 2'000'000, "k.gif", "");
    EXPECT_NE(text.find(std::string("\nkey ") + k.script_name + "\n"), std::string::npos) << text;
    const std::vector<InputEvent> again = events_of(text);
    ASSERT_EQ(again.size(), 1u) << text;
    EXPECT_EQ(again[0].type, read[0].type);
    EXPECT_EQ(again[0].code, read[0].code);
  }
}

TEST(KeyNames, KeysWithoutARowHaveNoScriptName) {
  InputEvent e;
  e.type = Type::special_key;
  e.code = 84;  // a scan code between the table's
  EXPECT_EQ(platform::script_key_name(e), nullptr);
  e.type = Type::key;
  e.code = 'a';  // typed text, not a named key
  EXPECT_EQ(platform::script_key_name(e), nullptr);
  e.type = Type::pointer_move;
  e.code = 13;  // Enter's code on an event that is no key
  EXPECT_EQ(platform::script_key_name(e), nullptr);
}

}  // namespace
