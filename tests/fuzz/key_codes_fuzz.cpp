// The window's keys: any SDL key code with any modifiers. A key that is
// translated is a row of the keyboard's table that the window does not keep;
// only Num Lock among the modifiers changes the answer, and with it on no key
// of the keypad's digits moves the cursor.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/device/key_names.h"
#include "platform/hosts/desktop/key_codes.h"

namespace {

[[noreturn]] void fail(const char* what, int32_t key, uint16_t modifiers) {
  std::fprintf(stderr, "key_codes_fuzz: %s: key %d, modifiers %#x\n", what, static_cast<int>(key),
               static_cast<unsigned>(modifiers));
  std::abort();
}

bool same(const platform::InputEvent& a, const platform::InputEvent& b) {
  return a.type == b.type && a.code == b.code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 6 <= size; i += 6) {
    const int32_t key = static_cast<int32_t>(
        static_cast<uint32_t>(data[i]) | static_cast<uint32_t>(data[i + 1]) << 8 |
        static_cast<uint32_t>(data[i + 2]) << 16 | static_cast<uint32_t>(data[i + 3]) << 24);
    const uint16_t modifiers = static_cast<uint16_t>(data[i + 4] | data[i + 5] << 8);
    platform::InputEvent event, bare;
    const bool translated = platform::desktop::key_event_for(key, modifiers, event);
    const uint16_t num_lock = static_cast<uint16_t>(modifiers & KMOD_NUM);
    if (translated != platform::desktop::key_event_for(key, num_lock, bare) ||
        (translated && !same(event, bare))) {
      fail("a modifier besides Num Lock changes the key", key, modifiers);
    }
    if (!translated) continue;
    const bool scan = event.type == platform::InputEvent::Type::special_key;
    if (!scan && event.type != platform::InputEvent::Type::key) fail("an event", key, modifiers);
    const platform::NamedKey* row = platform::key_by_code(
        scan ? platform::KeyKind::scan : platform::KeyKind::character, event.code);
    if (row == nullptr) fail("a code the table lacks", key, modifiers);
    if (row->host_keeps) fail("a key the window keeps", key, modifiers);
    if (num_lock != 0 && key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD) {
      fail("a keypad digit moves with Num Lock on", key, modifiers);
    }
  }
  return 0;
}
