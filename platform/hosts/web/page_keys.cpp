// The page's named keys: a KeyboardEvent.key looked up in the keyboard's table
// and queued through the key exports of web_host.cpp, so the page keeps no
// codes of its own. The page writes the name into a buffer of the program's
// memory and calls sorgenti_key directly: the glue's ccall would take any call
// made while the program sleeps for an asynchronous one.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/device/key_names.h"

extern "C" {

// In web_host.cpp.
void sorgenti_control(int code);
void sorgenti_special(int scan);

// Room for a key's name of bytes bytes, and the NUL after it.
EMSCRIPTEN_KEEPALIVE char* sorgenti_key_buffer(unsigned bytes) {
  static std::string buffer;
  buffer.assign(static_cast<size_t>(bytes) + 1, '\0');
  return buffer.data();
}

// 1 when dom_key is a key of the table that reaches the program, queued; 0 for
// any other key (a character, a key the page keeps, one the table lacks).
EMSCRIPTEN_KEEPALIVE int sorgenti_key(const char* dom_key) {
  if (dom_key == nullptr) return 0;
  const platform::NamedKey* k = platform::key_by_dom_name(dom_key);
  if (k == nullptr || k->host_keeps) return 0;
  switch (k->kind) {
    case platform::KeyKind::character:
      sorgenti_control(k->code);
      return 1;
    case platform::KeyKind::scan:
      sorgenti_special(k->code);
      return 1;
    case platform::KeyKind::none:
      break;
  }
  return 0;
}

}  // extern "C"
