// x11_firstpage: how long a program takes from its start to its first
// settled picture on an X display. Starts COMMAND, polls the root window's
// pixels (MIT-SHM) every millisecond or two and, once they have not changed
// for SETTLE milliseconds with dark ("text") pixels on the screen, prints the
// time from the start to the first poll that showed the settled picture, the
// count of its dark pixels and the program's peak resident set; then ends the
// program. Usage:
//
//   x11_firstpage [--settle MS] [--timeout MS] [--trace] -- COMMAND [ARG ...]
//
// --trace writes every change of the picture to stderr as it is seen ("change
// MS dark N"), after the steady clock's reading at the start: a program whose
// window goes through several pictures before it settles shows where its
// time goes, and its own timings can be put beside them.
//
// Prints "first-page-ms N dark-pixels N peak-kib N"; exit status 1 when the
// picture did not settle in time (nothing printed), 2 for usage or display
// errors.
#include <signal.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace firstpage {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// FNV-1a over the picture, and the count of pixels dark in every channel.
struct Picture {
  uint64_t hash = 0;
  int64_t dark = 0;
};

Picture Read(const XImage* image) {
  Picture out;
  uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < image->height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) *
                                                                          image->bytes_per_line);
    for (int x = 0; x < image->width; ++x) {
      const uint32_t pixel = row[x] & 0xFFFFFF;
      hash = (hash ^ pixel) * 1099511628211ull;
      if ((pixel & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel >> 16) < 0x60) ++out.dark;
    }
  }
  out.hash = hash;
  return out;
}

int Run(int argc, char** argv) {
  double settle_ms = 600;
  double timeout_ms = 10000;
  bool trace = false;
  int i = 1;
  for (; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--settle") && i + 1 < argc) {
      settle_ms = std::atof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) {
      timeout_ms = std::atof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--trace")) {
      trace = true;
    } else if (!std::strcmp(argv[i], "--")) {
      ++i;
      break;
    } else {
      break;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr,
                 "usage: x11_firstpage [--settle MS] [--timeout MS] [--trace] -- COMMAND ...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_firstpage: cannot open the display\n");
    return 2;
  }
  if (!XShmQueryExtension(display)) {
    std::fprintf(stderr, "x11_firstpage: the display has no MIT-SHM\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  XShmSegmentInfo shm{};
  XImage* image =
      XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                      ZPixmap, nullptr, &shm, width, height);
  if (!image || image->bits_per_pixel != 32) {
    std::fprintf(stderr, "x11_firstpage: needs a 24-bit screen\n");
    return 2;
  }
  shm.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(display, &shm);
  XSync(display, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);

  XShmGetImage(display, root, image, 0, 0, AllPlanes);
  const Picture before = Read(image);

  const Clock::time_point start = Clock::now();
  if (trace)
    std::fprintf(stderr, "start %.3f (steady clock, ms)\n",
                 std::chrono::duration<double, std::milli>(start.time_since_epoch()).count());
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[i], argv + i);
    _exit(127);
  }
  if (child < 0) return 2;

  Picture last = before;
  double last_change = 0;
  double shown_since = -1;  // the time the current picture first showed
  bool settled = false;
  int status = 0;
  bool exited = false;
  while (MsSince(start) < timeout_ms) {
    if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    const double now = MsSince(start);
    const Picture picture = Read(image);
    if (picture.hash != last.hash) {
      last = picture;
      last_change = now;
      if (trace)
        std::fprintf(stderr, "change %.1f dark %lld\n", now, static_cast<long long>(picture.dark));
      shown_since = now;
    } else if (shown_since >= 0 && last.dark > 0 && last.hash != before.hash &&
               now - last_change >= settle_ms) {
      settled = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  struct rusage usage {};
  if (!exited) {
    kill(child, SIGTERM);
    for (int tries = 0; tries < 200 && !exited; ++tries) {
      if (wait4(child, &status, WNOHANG, &usage) == child) {
        exited = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    if (!exited) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
    }
  } else {
    getrusage(RUSAGE_CHILDREN, &usage);
  }
  XShmDetach(display, &shm);
  shmdt(shm.shmaddr);
  image->data = nullptr;
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!settled) {
    std::fprintf(stderr, "x11_firstpage: the picture did not settle\n");
    return 1;
  }
  std::printf("first-page-ms %.1f dark-pixels %lld peak-kib %ld\n", shown_since,
              static_cast<long long>(last.dark), usage.ru_maxrss);
  return 0;
}

}  // namespace firstpage

int main(int argc, char** argv) { return firstpage::Run(argc, argv); }
