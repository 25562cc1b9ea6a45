// A private Xvfb (1280 x 1024, 24 bits) for a benchmark's run, and the X11
// backend on it.
#ifndef BENCH_PRIVATE_XVFB_H_
#define BENCH_PRIVATE_XVFB_H_

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/x11/x11_backend.h"

namespace bench {

// Started at construction, ended at destruction; display is empty when Xvfb
// cannot start.
struct PrivateXvfb {
  pid_t pid = 0;
  std::string display;
  PrivateXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
             "1280x1024x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    for (;;) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) break;
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~PrivateXvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;
};

// The run's one private server, started at the first call.
inline PrivateXvfb& BenchServer() {
  static PrivateXvfb server;
  return server;
}

// The backend on BenchServer, or null with the benchmark skipped.
inline std::unique_ptr<plat::X11Backend> OpenBenchBackend(benchmark::State& state) {
  const PrivateXvfb& server = BenchServer();
  if (server.display.empty()) {
    state.SkipWithError("Xvfb is not installed (Debian package xvfb)");
    return nullptr;
  }
  std::string why;
  auto backend = plat::X11Backend::Open(server.display.c_str(), &why);
  if (!backend) state.SkipWithError(why.c_str());
  return backend;
}

}  // namespace bench

#endif  // BENCH_PRIVATE_XVFB_H_
