// Watches the X display for the program's first picture: waits for a window
// whose name holds the title given, then reads one pixel of it every half
// millisecond until it shows the colour given. Prints the moment it did, in
// nanoseconds of CLOCK_REALTIME, so that the caller can take it from the
// moment it started the program.
// Usage: first_frame_probe TITLE X Y RRGGBB TIMEOUT_MS
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long now_ns() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A top-level window whose name holds title, or 0.
Window find_window(Display* d, const char* title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
      if (std::strstr(name, title) != nullptr) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

int ignore_errors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: first_frame_probe TITLE X Y RRGGBB TIMEOUT_MS\n");
    return 2;
  }
  const char* title = argv[1];
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const unsigned long wanted = std::strtoul(argv[4], nullptr, 16);
  const long long deadline = now_ns() + std::atoll(argv[5]) * 1000000LL;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "first_frame_probe: no display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);  // the window may go between two looks
  const timespec pause{0, 500000};
  while (now_ns() < deadline) {
    const Window w = find_window(d, title);
    if (w != 0) {
      XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image != nullptr) {
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffffUL;
        XDestroyImage(image);
        if (pixel == wanted) {
          std::printf("%lld\n", now_ns());
          XCloseDisplay(d);
          return 0;
        }
      }
    }
    nanosleep(&pause, nullptr);
  }
  XCloseDisplay(d);
  std::fprintf(stderr, "first_frame_probe: no picture in time\n");
  return 1;
}
