// The fixture of the module tests that run the whole reader through the
// uiprobe harness built beside them: a scratch folder, removed after each
// test, holding the reader settings that turn safe reading off, and the
// harness run there with its output and error streams read back.
#ifndef SCRIPTING_MODULE_TESTS_PROBE_FOLDER_TEST_H_
#define SCRIPTING_MODULE_TESTS_PROBE_FOLDER_TEST_H_

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "base/tests/kl_read_file.h"

namespace module_test {

// Safe reading off, so that the document's scripts run ("reader.reg").
inline constexpr char kReaderSettings[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";

struct ProbeResult {
  int code = -1;
  std::string out;
  std::string err;
};

using kl_test::ReadFile;

// Asked once per program: starting Python with pikepdf costs a tenth of a
// second of CPU time.
inline bool HavePikepdf() {
  static const bool have = std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") == 0;
  return have;
}

class ProbeFolderTest : public ::testing::Test {
 protected:
  // Finds the harness (the test skips without it) and makes the folder,
  // named from prefix, with reader.reg in it.
  void MakeProbeFolder(const char* prefix) {
    probe_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!std::filesystem::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "_XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
    std::ofstream(dir_ / "reader.reg") << kReaderSettings;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // Runs the harness in the folder with the arguments (quoted for the
  // shell): its exit code and what it wrote on each stream.
  ProbeResult Probe(const std::string& args) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" + probe_.string() + "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out.txt"),
            ReadFile(dir_ / "err.txt")};
  }

  std::filesystem::path probe_;
  std::filesystem::path dir_;
};

}  // namespace module_test

#endif  // SCRIPTING_MODULE_TESTS_PROBE_FOLDER_TEST_H_
