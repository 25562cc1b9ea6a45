// Linked into every test program: the Python server of its python3 runs.
//
// At start the program makes the server's socket and forks the child that
// will be the server; the child waits until the first run connects and only
// then starts the interpreter, so a program that runs no Python pays for a
// fork. PAGORY_PYSERVE names the socket to the program's children, where
// the client (the python3 of test-bin) finds it. The server is the
// program's child, and the program reaps it as it ends: its time, and that
// of the workers it reaped, counts with the program's.
//
// Nothing is started where PAGORY_PYSERVE is already set: to "off" by a
// user who wants fresh interpreters, or by a parent test program whose
// server the children share.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/testing/pyserve/pyserve_protocol.h"

namespace pyserve {
namespace {

class Launch {
 public:
  Launch() {
    if (std::getenv(kSocketVariable) != nullptr) return;
    if (access(kPython, X_OK) != 0 || access(PAGORY_PYSERVE_SCRIPT, R_OK) != 0) return;
    unsigned long long nonce = 0;
    if (getrandom(&nonce, sizeof(nonce), GRND_NONBLOCK) != sizeof(nonce)) return;
    char name[64];
    std::snprintf(name, sizeof(name), "pagory-pyserve-%d-%llx", static_cast<int>(getpid()), nonce);
    const int listener = Listen(name);
    if (listener < 0) return;
    owner_ = getpid();
    // Formatted before the fork: the child runs only calls that are safe
    // in a copy of a process whose other threads may hold locks.
    char listener_text[16];
    std::snprintf(listener_text, sizeof(listener_text), "%d", listener);
    const pid_t child = fork();
    if (child == 0) Serve(listener, listener_text, owner_);
    close(listener);
    if (child < 0) return;
    server_ = child;
    setenv(kSocketVariable, name, 1);
  }

  ~Launch() {
    // A forked child of the program (a death test) leaves the server alone.
    if (server_ <= 0 || getpid() != owner_) return;
    kill(server_, SIGTERM);
    while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }

  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

 private:
  static int Listen(const char* name) {
    sockaddr_un address;
    const socklen_t size = AbstractAddress(name, &address);
    if (size == 0) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 64) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }

  // The child: waits for the first run, then becomes the server.
  [[noreturn]] static void Serve(int listener, const char* listener_text, pid_t owner) {
    // It ends with the program, even one that is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != owner) _exit(0);
    pollfd first = {listener, POLLIN, 0};
    while (poll(&first, 1, -1) < 0 && errno == EINTR) {
    }
    const int flags = fcntl(listener, F_GETFD);
    fcntl(listener, F_SETFD, flags & ~FD_CLOEXEC);
    execl(kPython, kPython, PAGORY_PYSERVE_SCRIPT, listener_text, static_cast<char*>(nullptr));
    _exit(127);
  }

  pid_t owner_ = -1;
  pid_t server_ = -1;
};

Launch launch;

}  // namespace
}  // namespace pyserve
