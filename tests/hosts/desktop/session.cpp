#include "tests/hosts/desktop/session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace desktop_test {
namespace {

using Clock = std::chrono::steady_clock;

int elapsed_ms(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

Display* as_display(void* d) {
  return static_cast<Display*>(d);
}

bool on_path(const std::string& tool) {
  return shell("command -v " + tool + " >/dev/null 2>&1") == 0;
}

}  // namespace

std::string missing_tool() {
  for (const char* tool : {"Xvfb", "xdotool", "import", "compare", "convert"}) {
    if (!on_path(tool)) return tool;
  }
  return "";
}

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shell_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 512> buffer{};
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

Xserver::Xserver(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto start = Clock::now();
  while (elapsed_ms(start) < 10000 && poll(&p, 1, 100) >= 0) {
    char c = 0;
    if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
}

Xserver::~Xserver() {
  if (display_ != nullptr) XCloseDisplay(as_display(display_));
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

unsigned long Xserver::find_window(const std::string& wanted, int timeout_ms) {
  if (!ok()) return 0;
  Display* d = as_display(display_);
  const auto start = Clock::now();
  do {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) == 0 || a.map_state != IsViewable) continue;
        if (title(children[i]).rfind(wanted, 0) == 0) found = children[i];
      }
      if (children != nullptr) XFree(children);
    }
    if (found != 0) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (elapsed_ms(start) < timeout_ms);
  return 0;
}

std::string Xserver::title(unsigned long window) {
  Display* d = as_display(display_);
  // The UTF-8 title first, as the program sets it; the old one otherwise.
  const Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, window, net_name, 0, 1024, False, utf8, &type, &format, &items, &after,
                         &data) == Success &&
      data != nullptr) {
    text.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
    return text;
  }
  char* name = nullptr;
  if (XFetchName(d, window, &name) != 0 && name != nullptr) {
    text = name;
    XFree(name);
  }
  return text;
}

bool Xserver::size(unsigned long window, int& width, int& height) {
  XWindowAttributes a{};
  if (!ok() || XGetWindowAttributes(as_display(display_), window, &a) == 0) return false;
  width = a.width;
  height = a.height;
  return true;
}

bool Xserver::pointer_shown() {
  if (!ok()) return false;
  XFixesCursorImage* image = XFixesGetCursorImage(as_display(display_));
  if (image == nullptr) return false;
  bool shown = false;
  const size_t n = static_cast<size_t>(image->width) * image->height;
  for (size_t i = 0; i < n && !shown; ++i) shown = ((image->pixels[i] >> 24) & 0xFFu) != 0;
  XFree(image);
  return shown;
}

void Xserver::close(unsigned long window) {
  Display* d = as_display(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
}

bool Xserver::add_keys(const std::vector<std::string>& keysyms) {
  if (!ok()) return false;
  Display* d = as_display(display_);
  int low = 0, high = 0, per = 0;
  XDisplayKeycodes(d, &low, &high);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &per);
  if (map == nullptr) return false;
  size_t next = 0;
  for (int code = high; code >= low && next < keysyms.size(); --code) {
    bool unused = true;
    for (int i = 0; i < per; ++i) unused = unused && map[(code - low) * per + i] == NoSymbol;
    if (!unused) continue;
    KeySym sym = XStringToKeysym(keysyms[next].c_str());
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(d, code, 2, both, 1);
    ++next;
  }
  XFree(map);
  XSync(d, False);
  return next == keysyms.size();
}

bool Xserver::xdotool(const std::string& arguments) {
  return shell("DISPLAY=" + name_ + " xdotool " + arguments + " >/dev/null 2>&1") == 0;
}

bool Xserver::screenshot(unsigned long window, const std::string& path) {
  return shell("DISPLAY=" + name_ + " import -window " + std::to_string(window) + " " + path +
               " >/dev/null 2>&1") == 0;
}

Process::Process(const std::string& binary, const std::vector<std::string>& environment,
                 const std::string& folder) {
  int out[2], err[2];
  if (pipe(out) != 0) return;
  if (pipe(err) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1], null}) ::close(fd);
    for (const std::string& change : environment) {
      const size_t eq = change.find('=');
      if (eq == std::string::npos) {
        unsetenv(change.c_str());
      } else {
        setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
      }
    }
    // Leaks of libraries below SDL are not the program's (sanitizer builds).
    std::string leaks = std::string(__FILE__);
    leaks = leaks.substr(0, leaks.rfind('/') + 1) + "lsan.supp";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    leaks = (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : std::string()) +
            "print_suppressions=0:suppressions=" + leaks;
    setenv("LSAN_OPTIONS", leaks.c_str(), 1);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

Process::~Process() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

void Process::read_some(int timeout_ms) {
  pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (poll(p, 2, timeout_ms) <= 0) return;
  char buffer[1024];
  if ((p[0].revents & (POLLIN | POLLHUP)) != 0) {
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) {
      partial_.append(buffer, static_cast<size_t>(n));
      size_t eol = 0;
      while ((eol = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, eol));
        partial_.erase(0, eol + 1);
      }
    }
  }
  if ((p[1].revents & (POLLIN | POLLHUP)) != 0) {
    const ssize_t n = read(err_, buffer, sizeof buffer);
    if (n > 0) errors_.append(buffer, static_cast<size_t>(n));
  }
}

bool Process::next_line(const std::string& prefix, int timeout_ms, std::string* line) {
  const auto start = Clock::now();
  for (;;) {
    while (taken_ < lines_.size()) {
      const std::string& l = lines_[taken_++];
      if (l.rfind(prefix, 0) != 0) continue;
      if (line != nullptr) *line = l;
      return true;
    }
    const int left = timeout_ms - elapsed_ms(start);
    if (left <= 0) return false;
    read_some(std::min(left, 50));
  }
}

bool Process::wait(int timeout_ms, int& status) {
  const auto start = Clock::now();
  while (!ended_) {
    read_some(0);
    const pid_t r = waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) {
      ended_ = true;
      break;
    }
    if (elapsed_ms(start) >= timeout_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 20; ++i) read_some(0);  // what was written before the end
  status = status_;
  return true;
}

void Process::signal(int sig) {
  if (pid_ > 0 && !ended_) kill(pid_, sig);
}

TempFolder::TempFolder() {
  char pattern[] = "/tmp/sorgenti-desktop-XXXXXX";
  if (mkdtemp(pattern) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (!path_.empty()) shell("rm -rf '" + path_ + "'");
}

}  // namespace desktop_test
