// A script the page is given (Apri lezione, a file dropped on it) is read
// whole by the machine's own reader before the page starts afresh with it, so
// that a file that is no script leaves the run on the screen as it is. The
// page writes the file's name and then its text into one buffer of the
// program's memory and calls the check directly, as it calls every function
// while the program runs.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <algorithm>
#include <string>

#include "platform/machine/scripts/script.h"

namespace {

std::string& check_buffer() {
  static std::string buffer;
  return buffer;
}

}  // namespace

extern "C" {

// Room for bytes bytes: the name, then the text.
EMSCRIPTEN_KEEPALIVE char* sorgenti_check_buffer(unsigned bytes) {
  check_buffer().assign(bytes, '\0');
  return check_buffer().data();
}

// Empty when the buffer's text, its first name_bytes the file's name, is a
// script the program plays; else the reader's line ("NAME:LINE: what").
EMSCRIPTEN_KEEPALIVE const char* sorgenti_check_script(unsigned name_bytes) {
  static std::string answer;
  std::string& buffer = check_buffer();
  const size_t name_end = std::min<size_t>(name_bytes, buffer.size());
  const std::string name = buffer.substr(0, name_end);
  // Read as the program will read it, a line at a time, whatever its length.
  if (platform::check_script(buffer.substr(name_end), name, answer)) answer.clear();
  std::string().swap(buffer);
  return answer.c_str();
}

}  // extern "C"
