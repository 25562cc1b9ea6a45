// Runs xfaprobe with arguments and reads committed listings, for the
// tests that compare its output.
#ifndef XFA_SCRIPT_TESTS_XFAPROBE_TEST_UTIL_H_
#define XFA_SCRIPT_TESTS_XFAPROBE_TEST_UTIL_H_

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace xfaprobe_test {

inline const std::string kProbe = PAGORY_BIN_DIR "/xfaprobe";
inline const std::string kData = PAGORY_TEST_DATA;

struct ProbeRun {
  int status = -1;
  std::string out;
};

// Any command's standard output and exit status.
inline ProbeRun Command(const std::string& command) {
  ProbeRun run;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline ProbeRun Probe(const std::string& arguments) { return Command(kProbe + " " + arguments); }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace xfaprobe_test

#endif  // XFA_SCRIPT_TESTS_XFAPROBE_TEST_UTIL_H_
