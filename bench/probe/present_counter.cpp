// Counts a program's presents to its SDL window, for bench/desktop_cpu to give
// the window's peer the same rate: preloaded (LD_PRELOAD), it passes every
// SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects on to SDL and adds
// one to the 64-bit count in the file PRESENT_COUNT_FILE names, which the
// caller reads while the program runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

struct SDL_Window;
struct SDL_Rect;

namespace {

std::atomic<uint64_t>* count() {
  static std::atomic<uint64_t>* shared = []() -> std::atomic<uint64_t>* {
    const char* path = std::getenv("PRESENT_COUNT_FILE");
    if (path == nullptr) return nullptr;
    const int fd = open(path, O_RDWR);
    if (fd < 0) return nullptr;
    void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(p);
  }();
  return shared;
}

void counted() {
  if (std::atomic<uint64_t>* c = count()) c->fetch_add(1, std::memory_order_relaxed);
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto next = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  counted();
  return next(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
  static const auto next =
      real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  counted();
  return next(window, rects, n);
}
