// Reading another client's clipboard formats through the X11 backend when
// its TARGETS list is a million entries long, under a private Xvfb: the
// list of one name repeated, and of a million names. The backend's lock is
// held for the whole read. Skipped without Xvfb.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/private_xvfb.h"
#include "platform/x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Owns the clipboard on its own connection and answers TARGETS with
// `count` atoms, `distinct` of them different.
class Owner {
 public:
  Owner(const std::string& display, size_t count, size_t distinct)
      : dpy_(XOpenDisplay(display.c_str())) {
    if (!dpy_) return;
    std::vector<std::string> names;
    for (size_t i = 0; i < distinct; ++i) names.push_back("x-bench/target-" + std::to_string(i));
    names.push_back("UTF8_STRING");
    std::vector<char*> n;
    for (auto& name : names) n.push_back(name.data());
    std::vector<Atom> atoms(n.size());
    // In batches: Xlib's cost per atom grows with the batch.
    for (size_t from = 0; from < n.size(); from += 1024) {
      const int count = static_cast<int>(std::min<size_t>(1024, n.size() - from));
      XInternAtoms(dpy_, n.data() + from, count, False, atoms.data() + from);
    }
    for (size_t i = 0; i + 1 < count; ++i) list_.push_back(static_cast<long>(atoms[i % distinct]));
    list_.push_back(static_cast<long>(atoms.back()));
    const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy_, XInternAtom(dpy_, "CLIPBOARD", False), w, CurrentTime);
    XSync(dpy_, False);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Owner() {
    if (!dpy_) return;
    stop_ = true;
    thread_.join();
    XCloseDisplay(dpy_);
  }
  bool ok() const { return dpy_ != nullptr; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      if (XPending(dpy_) == 0 && poll(&p, 1, 20) <= 0) continue;
      XEvent e;
      XNextEvent(dpy_, &e);
      if (e.type != SelectionRequest) continue;
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XChangeProperty(dpy_, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list_.data()),
                      static_cast<int>(list_.size()));
      XEvent n{};
      n.xselection.type = SelectionNotify;
      n.xselection.requestor = r.requestor;
      n.xselection.selection = r.selection;
      n.xselection.target = r.target;
      n.xselection.property = r.property;
      n.xselection.time = r.time;
      XSendEvent(dpy_, r.requestor, False, NoEventMask, &n);
      XFlush(dpy_);
    }
  }
  Display* dpy_;
  std::vector<long> list_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Args: the list's length and how many different atoms it has.
void ForeignFormatsOfALongTargetList(benchmark::State& state) {
  auto backend = bench::OpenBenchBackend(state);
  if (!backend) return;
  Owner owner(bench::BenchServer().display, static_cast<size_t>(state.range(0)),
              static_cast<size_t>(state.range(1)));
  if (!owner.ok()) {
    state.SkipWithError("no second connection");
    return;
  }
  size_t formats = 0;
  for (auto _ : state) formats = backend->ClipboardFormats().size();
  state.counters["formats"] = static_cast<double>(formats);
}
BENCHMARK(ForeignFormatsOfALongTargetList)
    ->Args({1000000, 1})
    ->Args({1000000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
