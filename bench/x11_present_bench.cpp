// Presenting a full 1280 × 984 window through the X11 backend next to a bare
// XShmPutImage + XSync loop of the same image, under a private Xvfb. The
// ratio counter of PresentVersusBareShm is the backend's price per frame
// (copy into its image, bookkeeping). Skipped without Xvfb.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/private_xvfb.h"
#include "platform/x11/x11_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

constexpr int kWidth = 1280, kHeight = 984;

// Seconds per frame of a bare shared-memory put of one full image.
double BareShmSeconds(const std::string& name, int frames) {
  Display* dpy = XOpenDisplay(name.c_str());
  if (!dpy) return 0;
  const int screen = DefaultScreen(dpy);
  const Window w =
      XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
  XMapWindow(dpy, w);
  XShmSegmentInfo shm{};
  XImage* img = XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap,
                                nullptr, &shm, kWidth, kHeight);
  shm.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * kHeight, IPC_CREAT | 0600);
  shm.shmaddr = img->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  XShmAttach(dpy, &shm);
  XSync(dpy, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);
  const GC gc = XCreateGC(dpy, w, 0, nullptr);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    img->data[i % 4096] = static_cast<char>(i);
    XShmPutImage(dpy, w, gc, img, 0, 0, 0, 0, kWidth, kHeight, False);
    XSync(dpy, False);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  XShmDetach(dpy, &shm);
  XSync(dpy, False);
  shmdt(shm.shmaddr);
  img->data = nullptr;
  XDestroyImage(img);
  XFreeGC(dpy, gc);
  XCloseDisplay(dpy);
  return s / frames;
}

void PresentVersusBareShm(benchmark::State& state) {
  auto backend = bench::OpenBenchBackend(state);
  if (!backend) return;
  plat::NativeWindowInfo info;
  info.id = 1;
  info.kind = plat::NativeKind::kPopup;
  info.rect = RECT{0, 0, kWidth, kHeight};
  backend->CreateNative(info);
  backend->ShowNative(1, true);
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0x00336699);
  const std::vector<RECT> damage{RECT{0, 0, kWidth, kHeight}};
  backend->Present(1, pixels.data(), kWidth, kHeight, damage);
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    pixels[frames % 4096] = static_cast<uint32_t>(frames);
    backend->Present(1, pixels.data(), kWidth, kHeight, damage);
    ++frames;
  }
  const double ours =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
  const double bare = BareShmSeconds(bench::BenchServer().display, std::max(frames, 20));
  backend->DestroyNative(1);
  state.counters["ratio"] = bare > 0 ? ours / bare : 0;
  state.counters["shm"] = backend->UsesShm() ? 1 : 0;
}
BENCHMARK(PresentVersusBareShm)->Unit(benchmark::kMillisecond);

}  // namespace
