#include "platform/x11/tests/x11_test_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace plat::x11test {
namespace {

struct Server {
  pid_t pid = 0;
  pid_t owner = getpid();  // a forked test's exit leaves the server alone
  std::string display;
  std::string why;
  ~Server() { Stop(); }
  void Stop() {
    if (pid > 0 && getpid() == owner) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = 0;
    }
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

void Start(Server& s) {
  if (!HaveTool("Xvfb")) {
    s.why = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    s.why = "no pipe for Xvfb";
    return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // The server goes with the test program, even one that crashed, and
    // holds none of its pipes (ctest waits for those to close).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != fds[1]) close(fd);
    }
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
           "1280x1024x24", "+extension", "RANDR", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 15000) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    s.why = "Xvfb did not start";
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    return;
  }
  s.pid = pid;
  s.display = ":" + number;
}

}  // namespace

bool StartExtraServer(int* pid, std::string* display, std::string* why) {
  Server s;
  Start(s);
  *pid = s.pid;
  *display = s.display;
  *why = s.why;
  s.pid = 0;  // the caller owns it now
  return !display->empty();
}

const std::string& TestDisplay(std::string* why) {
  Server& s = TheServer();
  static bool tried = false;
  if (!tried) {
    tried = true;
    Start(s);
  }
  if (why) *why = s.why;
  return s.display;
}

void KillTestServer() {
  TheServer().Stop();
  TheServer().display.clear();
  TheServer().why = "the test server was stopped";
}

bool HaveTool(const char* tool) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    const std::string file = p.substr(start, end - start) + "/" + tool;
    if (access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int RunWithDisplay(const std::string& command, std::string* out) {
  // Without `out`, nothing keeps the pipe open: xclip -i goes on serving
  // its selection in the background.
  const std::string full =
      "export DISPLAY=" + TheServer().display + "; " + command + (out ? "" : " >/dev/null 2>&1");
  FILE* f = popen(full.c_str(), "r");
  if (!f) return -1;
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const int status = pclose(f);
  if (out) *out = std::move(text);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plat::x11test
