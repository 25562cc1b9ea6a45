// The whole-program plug-in tests' fixture: uiprobe beside the test binary,
// loading the test plug-in, run in a folder made for each test and removed
// after. A test's fixture derives from PluginProgramTest, finds the probe
// and makes its folder in SetUp, and skips when the probe is not built;
// it runs the plug-in's checks with Check, its fixtures' scripts with
// Python, and asks for peer tools with Have.
#ifndef APP_HFT_TESTS_HFT_PLUGIN_PROGRAM_H_
#define APP_HFT_TESTS_HFT_PLUGIN_PROGRAM_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/hft/tests/hft_test_support.h"

namespace hft_test {

class PluginProgramTest : public ::testing::Test {
 protected:
  // Whether uiprobe is built beside this test.
  bool FindProbe() {
    probe_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    return std::filesystem::exists(probe_);
  }
  // Makes the test's folder, named from prefix, with a "data" folder in it
  // when user_data; false when no folder could be made.
  bool MakeFolder(const char* prefix, bool user_data) {
    dir_ = MakeTempDir(prefix);
    if (dir_.empty()) return false;
    if (user_data) std::filesystem::create_directories(dir_ / "data");
    return true;
  }
  // uiprobe with the test plug-in.
  hft_test::Run ProbePlugin(const std::string& args) {
    return RunIn(dir_, "'" + probe_.string() + "' --plugins '" +
                           std::string(PAGORY_HFT_TEST_PLUGIN_DIR) + "' " + args);
  }
  // uiprobe with the test plug-in, its user folders (HOME and the "data"
  // folder as XDG_DATA_HOME) inside the test's.
  hft_test::Run ProbePluginAtHome(const std::string& args) {
    const std::string home = dir_.string();
    return RunIn(dir_, "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' '" + probe_.string() +
                           "' --plugins '" + PAGORY_HFT_TEST_PLUGIN_DIR + "' " + args);
  }
  // The test plug-in's check name with its arguments, then quit.
  hft_test::Run Check(const std::string& name, const std::string& arguments) {
    return ProbePlugin("hft " + name + " " + arguments + " quit");
  }
  // Runs script as "script.py" in the test's folder.
  hft_test::Run Python(const std::string& script) {
    WriteFile(dir_ / "script.py", script);
    return RunIn(dir_, PAGORY_PYTHON " script.py");
  }
  // Runs check name on arguments, keeps what it printed as "ours.txt" in
  // the test's folder and runs the peer script, which reads that back
  // beside the files and prints "agree" when it reads them alike; the
  // check's output is told on failure.
  ::testing::AssertionResult PeerReadsOurs(const std::string& name, const std::string& arguments,
                                           const std::string& script) {
    const hft_test::Run run = Check(name, arguments);
    if (run.code != 0) {
      return ::testing::AssertionFailure() << "check " << name << " exit " << run.code << "\n"
                                           << run.out << run.err;
    }
    WriteFile(dir_ / "ours.txt", run.out);
    ::testing::AssertionResult agreed = Printed(Python(script), "agree\n");
    if (!agreed) agreed << "\nours:\n" << run.out;
    return agreed;
  }
  // Whether a peer tool is on the path.
  static bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path probe_;
  std::filesystem::path dir_;
};

}  // namespace hft_test

#endif  // APP_HFT_TESTS_HFT_PLUGIN_PROGRAM_H_
