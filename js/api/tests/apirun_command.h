// The apirun program run as a command by the tests that check it from
// outside: what it printed on each stream and how it exited.
#ifndef JS_API_TESTS_APIRUN_COMMAND_H_
#define JS_API_TESTS_APIRUN_COMMAND_H_

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace js_api_test {

struct ApirunResult {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs apirun from the build's program folder with the arguments (already
// quoted for the shell) under the environment prefix ("" for none).
// Standard error goes through a file named from err_prefix and the process
// id, so two suites running at once never read each other's.
inline ApirunResult RunApirunCommand(const std::string& arguments, const std::string& environment,
                                     const std::string& err_prefix) {
  const std::string err_file =
      ::testing::TempDir() + err_prefix + std::to_string(getpid()) + ".txt";
  const std::string command = environment + (environment.empty() ? "" : " ") +
                              std::string(PAGORY_BIN_DIR) + "/apirun " + arguments + " 2>" +
                              err_file;
  ApirunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t read;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), read);
  const int status = pclose(pipe);
  result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(err_file);
  result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  err.close();
  std::remove(err_file.c_str());
  return result;
}

}  // namespace js_api_test

#endif  // JS_API_TESTS_APIRUN_COMMAND_H_
