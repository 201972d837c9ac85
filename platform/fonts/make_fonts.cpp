// Build-time generator of the code page 437 fonts. Reads PSF1 console fonts
// (gzip-compressed, with a Unicode table), finds the glyph of every code page
// 437 byte through its Unicode character, taking it from a second font where
// the first lacks it, and writes the two arrays of platform/fonts.h.
//
// Usage: make_fonts <font folder> <output .cpp>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Code page 437: the Unicode character each byte shows. 0x00 is blank.
constexpr uint16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  //
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  //
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  //
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  //
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  //
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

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
    const uint16_t u = kCp437[byte];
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
  std::fprintf(f, "#include \"platform/fonts.h\"\n\nnamespace platform {\n\n");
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
