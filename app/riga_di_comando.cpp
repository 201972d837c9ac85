// --help, --version and the refusal of any other argument.
#include "app/riga_di_comando.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/parole.h"
#include "platform/machine/boot.h"

// SORGENTI_VERSION, the installation's SORGENTI_LESSONS_DIR and SORGENTI_GUIDE_DIR,
// and the build's own SORGENTI_BUILD_DIR, SORGENTI_SOURCE_DIR and
// SORGENTI_BUILD_MAN_PAGE come from the build.

namespace {

constexpr size_t kColonne = 80;
constexpr size_t kRientro = 34;  // where the settings' explanations start

// The lessons compiled in, each by its Italian name and its file's, after
// "play a prepared lesson beside the user:", wrapped under the settings'
// explanations.
std::string lezioni() {
  std::string righe = "  SORGENTI_LESSON=NAME            play a prepared lesson beside the user:";
  size_t riga = righe.size();
  const auto elenco = platform::lessons();
  for (size_t i = 0; i < elenco.size(); ++i) {
    const std::string nome = std::string(elenco[i].italian) + " (" + std::string(elenco[i].name) +
                             ")" + (i + 1 < elenco.size() ? "," : "");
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

// Where the lessons, the guides and the manual page are for the program that
// runs: beside the sources when it runs from its build folder, else where the
// installation keeps them.
struct Cartelle {
  std::string lezioni, guida, guida_italiana, manuale;
};

bool da_compilazione() {
  std::error_code errore;
  const std::filesystem::path eseguibile = std::filesystem::read_symlink("/proc/self/exe", errore);
  if (errore) return false;
  return std::filesystem::equivalent(eseguibile.parent_path(), SORGENTI_BUILD_DIR, errore) &&
         !errore;
}

Cartelle cartelle() {
  if (da_compilazione()) {
    return {SORGENTI_SOURCE_DIR "/docs/lessons", SORGENTI_SOURCE_DIR "/README.md",
            SORGENTI_SOURCE_DIR "/docs/guida.md", "man -l " SORGENTI_BUILD_MAN_PAGE};
  }
  return {SORGENTI_LESSONS_DIR, SORGENTI_GUIDE_DIR "/README.md", "guida.md",
          "man 1 sorgenti-e-fronti"};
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
      "  SORGENTI_SCALE=whole            whole scales only, resized and in full screen\n"
      "  SORGENTI_OBSERVER=X,Y[;X,Y]     one or two observers in the drawing panel\n"
      "                                  (24,124 to 616,456), placed at the start\n"
      "  SORGENTI_SPEED=N                the emulated PC's speed: 1 normal, 2 twice as\n"
      "                                  fast, 1/64 to 64, 0 as fast as possible\n"
      "\n"
      "Keys of the window: F10 records, F11 full screen, F12 screenshot, Pause or F9\n"
      "pause (a lesson pauses by itself at its end; F9 resumes it), F6 one frame on\n"
      "while paused, F7 and F8 halve and double the speed, F5 and a click place an\n"
      "observer (F5 held writes its table and sound and removes it), F4 listens to it.\n"
      "\n",
      out);
  const Cartelle c = cartelle();
  std::fprintf(out,
               "Lessons: SORGENTI_LESSON=piu_veloce_dell_onda sorgenti-e-fronti; their scripts\n"
               "are in %s/, with template.script for one's own\n"
               "Guide: %s,\n"
               "in Italian %s, and %s\n",
               c.lezioni.c_str(), c.guida.c_str(), c.guida_italiana.c_str(), c.manuale.c_str());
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
  // --help and --version take nothing after them: the first word after one is wrong.
  const bool opzione =
      std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
  if (opzione) {
    std::fprintf(stderr, "sorgenti-e-fronti: unexpected argument \"%s\" after %s\n\n", argv[2],
                 argv[1]);
  } else {
    std::fprintf(stderr, "sorgenti-e-fronti: unknown argument \"%s\"\n\n", argv[1]);
  }
  uso(stderr);
  return 2;
}
