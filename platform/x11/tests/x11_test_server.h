// A private Xvfb for the X11 tests: started once per test program on a
// free display number, killed at exit. Tests skip when it cannot start.
#ifndef PLATFORM_X11_TESTS_X11_TEST_SERVER_H_
#define PLATFORM_X11_TESTS_X11_TEST_SERVER_H_

#include <string>
#include <vector>

namespace plat::x11test {

// The display (":N") of the test server; empty, with `why` set, when Xvfb
// is missing or does not start.
const std::string& TestDisplay(std::string* why);
// True when `tool` is on the PATH.
bool HaveTool(const char* tool);
// Runs a command with DISPLAY set to the test server; its exit status, its
// standard output in `out` when given.
int RunWithDisplay(const std::string& command, std::string* out = nullptr);
// Starts another Xvfb of the same kind (the display-loss tests kill it):
// its process id and display, or false with `why` set.
bool StartExtraServer(int* pid, std::string* display, std::string* why);
// Kills the test server (the display-loss tests); later calls start none.
void KillTestServer();

}  // namespace plat::x11test

// Skips the test when there is no test server.
#define X11_TEST_DISPLAY_OR_SKIP(var)                                   \
  std::string x11_skip_why_;                                            \
  const std::string var = ::plat::x11test::TestDisplay(&x11_skip_why_); \
  if (var.empty()) GTEST_SKIP() << x11_skip_why_

#endif  // PLATFORM_X11_TESTS_X11_TEST_SERVER_H_
