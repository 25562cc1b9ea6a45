// Runs commands and Python programs for the font tests, which take Python
// with fontTools as an independent reference.
#ifndef PDF_GRAPHICS_TESTS_PYTHON_TEST_UTIL_H_
#define PDF_GRAPHICS_TESTS_PYTHON_TEST_UTIL_H_

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace fonts_test {

// Runs a command and returns its standard output (empty when it fails).
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
  if (pclose(pipe) != 0) output.clear();
  return output;
}

// Runs a Python program (Debian's python3 first, which has fontTools) with
// arguments; its standard output, empty when no Python can run it.
inline std::string RunPython(const std::string& program, const std::string& arguments = "") {
  char path[] = "/tmp/pagory_fonts_pyXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  FILE* file = fdopen(fd, "w");
  fputs(program.c_str(), file);
  fclose(file);
  std::string output;
  for (const char* python : {PAGORY_PYTHON, "python3"}) {
    output = CommandOutput(std::string(python) + " " + path + " " + arguments + " 2>/dev/null");
    if (!output.empty()) break;
  }
  unlink(path);
  return output;
}

}  // namespace fonts_test

#endif  // PDF_GRAPHICS_TESTS_PYTHON_TEST_UTIL_H_
