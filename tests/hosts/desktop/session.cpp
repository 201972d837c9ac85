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

// What a test prints, its failures among it, reaches the log line by line, so
// that a test stopped by ctest's timeout still shows how far it came.
const bool kOutputByLines = std::setvbuf(stdout, nullptr, _IOLBF, 0) == 0;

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

// A server that has not gone five seconds after SIGTERM is killed: a test
// never waits on it for longer than that.
Xserver::~Xserver() {
  if (display_ != nullptr) XCloseDisplay(as_display(display_));
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto start = Clock::now();
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (elapsed_ms(start) >= 5000) {
      std::fprintf(stderr, "Xvfb %s did not end on SIGTERM: killed\n", name_.c_str());
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

namespace {

RunStart desktop_start(const std::vector<std::string>& environment, const std::string& folder) {
  RunStart start;
  start.environment = environment;
  start.folder = folder;
  std::string leaks = std::string(__FILE__);
  leaks = leaks.substr(0, leaks.rfind('/') + 1) + "lsan.supp";
  const char* lsan = std::getenv("LSAN_OPTIONS");
  start.environment.push_back(
      "LSAN_OPTIONS=" +
      (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : std::string()) +
      "print_suppressions=0:suppressions=" + leaks);
  return start;
}

}  // namespace

Process::Process(const std::string& binary, const std::vector<std::string>& environment,
                 const std::string& folder)
    : ProgramRun(binary, desktop_start(environment, folder)) {}

TempFolder::TempFolder() {
  char pattern[] = "/tmp/sorgenti-desktop-XXXXXX";
  if (mkdtemp(pattern) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (!path_.empty()) shell("rm -rf '" + path_ + "'");
}

}  // namespace desktop_test
