// The lesson the page opened reaches the program without files: before main
// the page copies its file name and then its text into one buffer of the
// program's memory, and says where the name ends; the script is then held
// under that name, where reading the script finds it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "platform/hosts/shared/held_files.h"

namespace {

std::string& page_buffer() {
  static std::string buffer;
  return buffer;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* sorgenti_script_buffer(unsigned bytes) {
  page_buffer().assign(bytes, '\0');
  return page_buffer().data();
}

EMSCRIPTEN_KEEPALIVE void sorgenti_hold_script(unsigned name_bytes) {
  std::string& buffer = page_buffer();
  const size_t name_end = std::min<size_t>(name_bytes, buffer.size());
  platform::hold_file(buffer.substr(0, name_end), buffer.substr(name_end));
  std::string().swap(buffer);
}

}  // extern "C"
