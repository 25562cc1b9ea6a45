// A fixture for the tests that drive the whole program through uiprobe
// (built beside the test program): a fresh folder per fixture holding an
// empty settings hive, "empty.reg", where the probe runs and writes its
// output, pictures and saved settings.
#ifndef APP_CHROME_TESTS_CHROME_PROGRAM_PROBE_H_
#define APP_CHROME_TESTS_CHROME_PROGRAM_PROBE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "app/chrome/tests/chrome_test_util.h"

namespace chrome_test {

class ProgramProbeTest : public ::testing::Test {
 protected:
  // folder names the fixture's folder; empty, the running test's name.
  explicit ProgramProbeTest(std::string folder = {}) : folder_name_(std::move(folder)) {}

  void SetUp() override {
    probe_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!std::filesystem::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    folder_ = TempFolder(folder_name_.empty()
                             ? ::testing::UnitTest::GetInstance()->current_test_info()->name()
                             : folder_name_);
    std::ofstream(folder_ / "empty.reg").close();
  }
  // Runs "uiprobe OPTIONS start -- COMMANDS" in the folder: the probe's exit
  // status; its output in out.
  int Probe(const std::string& options, const std::string& commands, std::string* out) {
    const std::string command = "cd " + Quote(folder_) + " && " + Quote(probe_) + " " + options +
                                " start -- " + commands + " >out.txt 2>&1";
    const int status = std::system(command.c_str());
    if (out) *out = ReadText(folder_ / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The first line of out that starts with start; empty when none does.
  static std::string Line(const std::string& out, const std::string& start) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(start, 0) == 0) return line;
    return {};
  }

  std::filesystem::path probe_;
  std::filesystem::path folder_;

 private:
  std::string folder_name_;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_PROGRAM_PROBE_H_
