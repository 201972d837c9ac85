// The page's calls into the machine, with the strings, sizes and buffers that
// JavaScript could hand them: a lesson's, values' or speed's check, the
// script check (any name length, any text), and a named key. Each answer is a
// C string of one line at most; a script check names the file; a key is
// queued exactly when the table has it for the program.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/device/key_names.h"

extern "C" {
const char* sorgenti_lessons();
const char* sorgenti_check_lesson(const char* name);
const char* sorgenti_check_values(const char* values);
const char* sorgenti_check_speed(const char* speed);
char* sorgenti_check_buffer(unsigned bytes);
const char* sorgenti_check_script(unsigned name_bytes);
char* sorgenti_key_buffer(unsigned bytes);
int sorgenti_key(const char* dom_key);
}

namespace {

int queued = 0;  // the keys page_keys.cpp handed to the web host

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "page_entry_points_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

void one_line(const char* answer, const char* call) {
  if (answer == nullptr) fail("no answer", call);
  const std::string text = answer;
  const size_t newline = text.find('\n');
  if (newline != std::string::npos) fail("an answer of more than one line", call + (": " + text));
}

uint32_t number(const std::string& bytes) {
  uint32_t n = 0;
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) {
    n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  }
  return n;
}

}  // namespace

// The web host's key exports, which page_keys.cpp calls.
extern "C" void sorgenti_control(int) {
  ++queued;
}
extern "C" void sorgenti_special(int) {
  ++queued;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Fields split at NUL bytes: lesson, values, speed, a number, a script's
  // name, its text (the rest, NULs and all).
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string fields[5];
  size_t at = 0;
  for (std::string& field : fields) {
    const size_t end = std::min(input.find('\0', at), input.size());
    field = input.substr(std::min(at, input.size()), end - std::min(at, input.size()));
    at = end + 1;
  }
  const std::string text = at < input.size() ? input.substr(at) : "";

  static bool listed = false;
  if (!listed) {
    listed = true;
    if (std::strlen(sorgenti_lessons()) == 0) fail("no lessons", "");
  }
  one_line(sorgenti_check_lesson(fields[0].c_str()), "sorgenti_check_lesson");
  one_line(sorgenti_check_values(fields[1].c_str()), "sorgenti_check_values");
  one_line(sorgenti_check_speed(fields[2].c_str()), "sorgenti_check_speed");

  // The script check: name and text in one buffer, the name's length any
  // number at all (the page's putTexts gives the true one).
  const std::string& name = fields[4];
  char* buffer = sorgenti_check_buffer(static_cast<unsigned>(name.size() + text.size()));
  std::memcpy(buffer, name.data(), name.size());
  std::memcpy(buffer + name.size(), text.data(), text.size());
  const uint32_t name_bytes =
      (number(fields[3]) & 1u) != 0 ? number(fields[3]) : static_cast<uint32_t>(name.size());
  const char* problem = sorgenti_check_script(name_bytes);
  one_line(problem, "sorgenti_check_script");
  // A short plain name heads its problem as it is (others come escaped or cut).
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
  if (plain && name.size() <= 32 && name_bytes == name.size() && *problem != '\0' &&
      std::strncmp(problem, name.c_str(), name.size()) != 0) {
    fail("a script's problem that does not name it", problem);
  }

  // A named key, as KeyboardEvent.key: the buffer made for its length.
  const std::string& key = fields[2];
  char* key_buffer = sorgenti_key_buffer(static_cast<unsigned>(key.size()));
  std::memcpy(key_buffer, key.c_str(), key.size() + 1);
  const int before = queued;
  const int taken = sorgenti_key(key_buffer);
  const platform::NamedKey* row = platform::key_by_dom_name(key.c_str());
  const bool reaches = row != nullptr && !row->host_keeps && row->kind != platform::KeyKind::none;
  if (taken != (reaches ? 1 : 0) || queued - before != taken) fail("a key queued", key);
  if (sorgenti_key(nullptr) != 0) fail("a key without a name", "");
  return 0;
}
