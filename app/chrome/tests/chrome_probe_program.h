// The fixture of the chrome tests that run the whole program through the
// uiprobe harness built beside them: a scratch folder with an empty
// settings file ("empty.reg") and the harness started there.
#ifndef APP_CHROME_TESTS_CHROME_PROBE_PROGRAM_H_
#define APP_CHROME_TESTS_CHROME_PROBE_PROGRAM_H_

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/chrome/tests/chrome_test_util.h"
#include "app/core/testing/app_test_files.h"

namespace chrome_test {

class ProbeProgramTest : public ::testing::Test {
 protected:
  // Finds the harness (the test skips without it) and makes the folder,
  // named from name, with empty.reg in it.
  void MakeProbeFolder(const std::string& name) {
    probe_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!std::filesystem::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    folder_ = TempFolder(name);
    std::ofstream(folder_ / "empty.reg").close();
  }
  // Starts the harness in the folder with the options, then runs the
  // commands after "start --": its exit status, and what it wrote on both
  // streams in out.
  int RunProbe(const std::string& options, const std::string& commands, std::string* out) {
    const std::string command = "cd " + Quote(folder_) + " && " + Quote(probe_) + " " + options +
                                " start -- " + commands + " >out.txt 2>&1";
    const int status = std::system(command.c_str());
    if (out) *out = ReadText(folder_ / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A text file's contents; empty when it cannot be read.
  static std::string ReadText(const std::filesystem::path& path) { return app_test::ReadAll(path); }

  std::filesystem::path probe_;
  std::filesystem::path folder_;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_PROBE_PROGRAM_H_
