// Build-time generator of the code page 437 fonts. Reads PSF1 console fonts
// (gzip-compressed, with a Unicode table), finds the glyph of every code page
// 437 byte through its Unicode character, taking it from a second font where
// the first lacks it, and writes the two arrays of platform/device/fonts.h.
//
// Usage: make_fonts <font folder> <output .cpp>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/device/cp437.h"

namespace {

// Characters these fonts draw under a neighbouring code point: the pointers
// ► and ◄ are the fonts' ▶ and ◀.
constexpr uint16_t kAlternates[][2] = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSequences = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSequence = 0xFFFE;

struct Font {
  int height = 0;
  std::vector<uint8_t> glyphs;            // height bytes per glyph
  std::map<uint16_t, size_t> by_unicode;  // character → glyph number
};

bool fail(const std::string& what) {
  std::fprintf(stderr, "make_fonts: %s\n", what.c_str());
  return false;
}

bool read_all(const std::string& path, std::vector<uint8_t>& bytes) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return fail("cannot open " + path);
  uint8_t buffer[16384];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool ok = n == 0;
  gzclose(f);
  return ok ? true : fail("cannot read " + path);
}

bool load(const std::string& path, int height, Font& font) {
  std::vector<uint8_t> b;
  if (!read_all(path, b)) return false;
  if (b.size() < 4 || b[0] != kPsf1Magic[0] || b[1] != kPsf1Magic[1])
    return fail(path + " is not a PSF1 font");
  const uint8_t mode = b[2];
  if (b[3] != height) return fail(path + " has glyphs " + std::to_string(b[3]) + " rows high");
  if (!(mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)))
    return fail(path + " has no Unicode table");
  const size_t count = (mode & kPsf1Mode512) ? 512 : 256;
  const size_t glyph_bytes = count * static_cast<size_t>(height);
  if (b.size() < 4 + glyph_bytes) return fail(path + " is cut short");
  font.height = height;
  font.glyphs.assign(b.begin() + 4, b.begin() + static_cast<std::ptrdiff_t>(4 + glyph_bytes));

  // The table: per glyph, its characters, then sequences after 0xFFFE (which
  // we skip), ended by 0xFFFF; all 16-bit little-endian.
  size_t at = 4 + glyph_bytes;
  for (size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > b.size()) return fail(path + ": Unicode table cut short");
      const auto u = static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
      at += 2;
      if (u == kPsf1Separator) break;
      if (u == kPsf1StartSequence) in_sequence = true;
      if (!in_sequence) font.by_unicode.emplace(u, glyph);
    }
  }
  return true;
}

const uint8_t* find(const Font& f, uint16_t u) {
  auto it = f.by_unicode.find(u);
  if (it == f.by_unicode.end()) {
    for (const auto& alt : kAlternates)
      if (alt[0] == u) it = f.by_unicode.find(alt[1]);
    if (it == f.by_unicode.end()) return nullptr;
  }
  return &f.glyphs[it->second * static_cast<size_t>(f.height)];
}

// A tall glyph halved in height, each pair of rows merged, for the few
// characters the 8-row fonts lack.
void halve(const uint8_t* tall, size_t tall_height, uint8_t* out) {
  for (size_t row = 0; row < tall_height / 2; ++row)
    out[row] = static_cast<uint8_t>(tall[2 * row] | tall[2 * row + 1]);
}

// The code page 437 glyphs, from the first font that has each character, or
// halved from the tall font when neither has it.
bool map_glyphs(const Font& first, const Font& second, const Font* tall, const Font* tall_second,
                std::vector<uint8_t>& out) {
  const auto h = static_cast<size_t>(first.height);
  out.assign(256 * h, 0);
  for (size_t byte = 1; byte < 256; ++byte) {
    const auto u = static_cast<uint16_t>(platform::cp437_to_unicode(static_cast<uint8_t>(byte)));
    const uint8_t* glyph = find(first, u);
    if (glyph == nullptr) glyph = find(second, u);
    if (glyph != nullptr) {
      std::copy(glyph, glyph + h, &out[byte * h]);
      continue;
    }
    const uint8_t* tall_glyph = tall != nullptr ? find(*tall, u) : nullptr;
    if (tall_glyph == nullptr && tall_second != nullptr) {
      tall = tall_second;
      tall_glyph = find(*tall, u);
    }
    if (tall_glyph == nullptr || static_cast<size_t>(tall->height) != 2 * h) {
      char text[64];
      std::snprintf(text, sizeof text, "no glyph for byte 0x%02zX (U+%04X)", byte, u);
      return fail(text);
    }
    halve(tall_glyph, 2 * h, &out[byte * h]);
  }
  return true;
}

void write_array(std::FILE* f, const char* name, const std::vector<uint8_t>& glyphs, size_t h) {
  std::fprintf(f, "const uint8_t %s[256][%zu] = {\n", name, h);
  for (size_t byte = 0; byte < 256; ++byte) {
    std::fprintf(f, "    {");
    for (size_t row = 0; row < h; ++row)
      std::fprintf(f, "%s0x%02X", row ? ", " : "", glyphs[byte * h + row]);
    std::fprintf(f, "},  // 0x%02zX\n", byte);
  }
  std::fprintf(f, "};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fonts <font folder> <output .cpp>\n");
    return 2;
  }
  const std::string dir = argv[1];
  Font greek8, uni8, greek16, uni16;
  std::vector<uint8_t> small, large;
  if (!load(dir + "/FullGreek-VGA8.psf.gz", 8, greek8) ||
      !load(dir + "/Uni2-VGA8.psf.gz", 8, uni8) ||
      !load(dir + "/FullGreek-VGA16.psf.gz", 16, greek16) ||
      !load(dir + "/Uni2-VGA16.psf.gz", 16, uni16) ||
      !map_glyphs(greek16, uni16, nullptr, nullptr, large) ||
      !map_glyphs(greek8, uni8, &greek16, &uni16, small))
    return 1;

  const std::string out_path = argv[2];
  const std::string tmp_path = out_path + ".tmp";
  std::FILE* f = std::fopen(tmp_path.c_str(), "w");
  if (f == nullptr) {
    fail("cannot write " + tmp_path);
    return 1;
  }
  std::fprintf(f, "// Generated by make_fonts from the console fonts; do not edit.\n");
  std::fprintf(f, "#include \"platform/device/fonts.h\"\n\nnamespace platform {\n\n");
  write_array(f, "kFont8x8", small, 8);
  write_array(f, "kFont8x16", large, 16);
  std::fprintf(f, "}  // namespace platform\n");
  const bool written = std::fclose(f) == 0;
  if (!written || std::rename(tmp_path.c_str(), out_path.c_str()) != 0) {
    fail("cannot write " + out_path);
    return 1;
  }
  return 0;
}
