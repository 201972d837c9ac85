// What the real-window tests need around the program: an Xvfb server of a given
// size, the program (or the probe) started on it with its output read line by
// line, and the X11 views a user has of it: its window, its pointer, its close
// button. Input goes through xdotool and screenshots through ImageMagick, as a
// user's tools would send and take them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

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

// A program run: environment changes ("NAME=value" sets, "NAME" removes), its
// working folder, standard input closed, standard output and error read.
class Process {
 public:
  Process(const std::string& binary, const std::vector<std::string>& environment,
          const std::string& folder);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits for the next output line that starts with prefix; true with it in line.
  bool next_line(const std::string& prefix, int timeout_ms, std::string* line = nullptr);
  // Every line of standard output read so far, and standard error as a whole.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& errors() const { return errors_; }
  // Waits for the program to end; true with its wait status.
  bool wait(int timeout_ms, int& status);
  void signal(int sig);

 private:
  void read_some(int timeout_ms);

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string partial_;
  size_t taken_ = 0;  // lines already handed out by next_line
  std::vector<std::string> lines_;
  std::string errors_;
  bool ended_ = false;
  int status_ = 0;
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
