// What the real-window tests need around the program: an Xvfb server of a given
// size, the program (or the probe) started on it with its output read line by
// line, and the X11 views a user has of it: its window, its pointer, its close
// button. Input goes through xdotool and screenshots through ImageMagick, as a
// user's tools would send and take them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace desktop_test {

// The command line tools the tests use; empty when all are installed, else the
// first one missing.
std::string missing_tool();

// Runs a shell command; its exit status, or -1.
int shell(const std::string& command);
// Its standard output and error together.
std::string shell_output(const std::string& command);

class Xserver {
 public:
  Xserver(int width, int height);
  ~Xserver();
  Xserver(const Xserver&) = delete;
  Xserver& operator=(const Xserver&) = delete;

  bool ok() const { return display_ != nullptr; }
  const std::string& name() const { return name_; }  // ":N"

  // The mapped top-level window whose title begins with title; 0 when none
  // shows up within timeout_ms.
  unsigned long find_window(const std::string& title, int timeout_ms);
  std::string title(unsigned long window);
  bool size(unsigned long window, int& width, int& height);
  // The cursor the server shows at the pointer has at least one visible pixel.
  bool pointer_shown();
  // What a window manager's close button sends.
  void close(unsigned long window);

  // Gives each keysym (by name, "agrave") a key of its own in the keyboard map,
  // as a keyboard that has those letters would; true when all found a key.
  bool add_keys(const std::vector<std::string>& keysyms);
  // xdotool with these arguments on this server; true when it succeeded.
  bool xdotool(const std::string& arguments);
  // A screenshot of the window as a PNG file.
  bool screenshot(unsigned long window, const std::string& path);

 private:
  pid_t pid_ = -1;
  std::string name_;
  void* display_ = nullptr;  // Display*
};

// A run of the program or the probe (tests/support/program_run.h), its leak
// checker told of the leaks of the libraries below SDL, which are not the
// program's (sanitizer builds).
class Process : public ProgramRun {
 public:
  Process(const std::string& binary, const std::vector<std::string>& environment,
          const std::string& folder);
};

// A fresh empty folder, removed with what is in it when this goes away.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace desktop_test
