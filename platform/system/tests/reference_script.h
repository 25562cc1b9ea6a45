// Runs tests/reference.py (Python's zoneinfo, datetime and codecs) and
// returns its output lines; empty when python3 is missing.
#ifndef PLATFORM_SYSTEM_TESTS_REFERENCE_SCRIPT_H_
#define PLATFORM_SYSTEM_TESTS_REFERENCE_SCRIPT_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace plat_test {

inline bool HavePython() {
  return std::system("python3 -c 'import zoneinfo' >/dev/null 2>&1") == 0;
}

inline std::vector<std::string> RunReference(const std::string& arguments) {
  std::vector<std::string> lines;
  const std::string command =
      std::string("python3 ") + PAGORY_TEST_DATA + "/../reference.py " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  char buf[4096];
  while (fgets(buf, sizeof(buf), pipe)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  pclose(pipe);
  return lines;
}

}  // namespace plat_test

#endif  // PLATFORM_SYSTEM_TESTS_REFERENCE_SCRIPT_H_
