// --help, --version and the refusal of any other argument.
#include "app/riga_di_comando.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/parole.h"
#include "platform/machine/boot.h"

// SORGENTI_VERSION, SORGENTI_LESSONS_DIR and SORGENTI_GUIDE_DIR come from the build.

namespace {

constexpr size_t kColonne = 80;
constexpr size_t kRientro = 34;  // where the settings' explanations start

// The lessons compiled in, after "play a prepared lesson beside the user:",
// wrapped under the settings' explanations.
std::string lezioni() {
  std::string righe = "  SORGENTI_LESSON=NAME            play a prepared lesson beside the user:";
  size_t riga = righe.size();
  const auto elenco = platform::lessons();
  for (size_t i = 0; i < elenco.size(); ++i) {
    const std::string nome = std::string(elenco[i].name) + (i + 1 < elenco.size() ? "," : "");
    if (riga + 1 + nome.size() > kColonne) {
      righe += "\n" + std::string(kRientro, ' ') + nome;
      riga = kRientro + nome.size();
    } else {
      righe += " " + nome;
      riga += 1 + nome.size();
    }
  }
  return righe + "\n";
}

void uso(std::FILE* out) {
  std::fputs(
      "Usage: sorgenti-e-fronti [--help | --version]\n"
      "\n",
      out);
  std::fputs(parole.title, out);
  std::fputs(
      " draws the wavefronts that a point source of waves leaves\n"
      "behind while it rests or moves along a line: the Doppler pattern and the shock\n"
      "cone. The program takes no arguments; it reads these settings from the\n"
      "environment:\n"
      "  SORGENTI_HOST=desktop|headless  the window (the default), or no window\n",
      out);
  std::fputs(lezioni().c_str(), out);
  std::fputs(
      "  SORGENTI_VALUES=\"V;A;T;O\"       enter the four values and start the animation\n"
      "  SORGENTI_SCRIPT=FILE            replay an input script, headless unless\n"
      "                                  SORGENTI_HOST=desktop\n"
      "  SORGENTI_OUTPUT=DIR             where screenshots and recordings go\n"
      "  SORGENTI_SCALE=whole            whole scales in full screen too\n"
      "  SORGENTI_SPEED=N                the emulated PC's speed: 1 normal, 2 twice as\n"
      "                                  fast, 0 as fast as possible\n"
      "\n"
      "Keys of the window: F10 records, F11 full screen, F12 screenshot, Pause or F9\n"
      "pause, F7 and F8 halve and double the speed.\n"
      "\n"
      "Lessons: SORGENTI_LESSON=faster_than_wave sorgenti-e-fronti; their scripts are\n"
      "in " SORGENTI_LESSONS_DIR
      "/, with template.script for one's own\n"
      "Guide: " SORGENTI_GUIDE_DIR
      "/README.md, in Italian guida.md, and\n"
      "man 6 sorgenti-e-fronti\n",
      out);
}

}  // namespace

int riga_di_comando(int argc, const char* const* argv) {
  if (argc <= 1) return -1;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    uso(stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("sorgenti-e-fronti " SORGENTI_VERSION);
    return 0;
  }
  std::fprintf(stderr, "sorgenti-e-fronti: unknown argument \"%s\"\n\n", argv[1]);
  uso(stderr);
  return 2;
}
