// Whole-program runs of the start-up through uiprobe: the log's start and
// end lines, the stored start-up tool, the policy that fixes the toolbar
// mode and a module's own toolbar in the window tree.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace startup_run_test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LineWith(const std::string& text, const std::string& what) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) return line;
  return {};
}

class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("startup_run_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  // The log goes to the private state folder of the run.
  RunResult Run(const std::string& args) {
    const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    const std::string cmd = "cd '" + dir_.string() + "' && XDG_STATE_HOME='" +
                            (dir_ / "state").string() + "' timeout 60 '" + probe.string() + "' " +
                            args + " >out.txt 2>err.txt";
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir_ / "out.txt");
    r.err = ReadFile(dir_ / "err.txt");
    return r;
  }

  fs::path dir_;
};

TEST_F(StartupRun, TheLogHoldsAStartAndAnEndLinePerRun) {
  for (int run = 1; run <= 2; ++run) {
    const RunResult r = Run("start -- quit");
    ASSERT_EQ(r.code, 0) << r.err;
  }
  fs::path log;
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "state"))
    if (entry.is_regular_file()) log = entry.path();
  ASSERT_FALSE(log.empty());
  const std::string text = ReadFile(log);
  const std::string start = "-------------------Start-------------------------\r\n";
  const std::string end = "-------------------End---------------------------\r\n";
  // Start, end, start, end: each run opens and closes the one file.
  size_t at = 0;
  for (const std::string* line : {&start, &end, &start, &end}) {
    at = text.find(*line, at);
    ASSERT_NE(at, std::string::npos) << text;
    at += line->size();
  }
  EXPECT_EQ(text.find(start, at), std::string::npos);
}

TEST_F(StartupRun, StoredSelectTextWaitsForAModuleThatRegistersIt) {
  Write("select.reg",
        "[Software\\Tanvik\\Pagory\\Preferences\\General]\n\"CurrentTool\"=sz:\"Select Text\"\n");
  const struct {
    const char* args;
    const char* tool;
  } cases[] = {
      // The built-in "Select Text" module provides the stored tool.
      {"--settings select.reg app quit", "tool: Select Text\n"},
      {"--settings select.reg --text-tool-module app quit", "tool: Select Text\n"},
      {"--text-tool-module app quit", "tool: Hand\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.args);
    ASSERT_EQ(r.code, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out.rfind(c.tool, 0), 0u) << c.args << "\n" << r.out;
  }
}

TEST_F(StartupRun, AMachinePolicyAgainstWritingTheModeKeepsTheStoredTabbedModeOut) {
  Write("tabbed.reg",
        "[Software\\Tanvik\\Pagory\\Windows]\n\"IsTabbedToolbarMode\"=dword:00000001\n");
  Write("policy.reg",
        "[Software\\Policies\\Kelst\\Reader\\Preferences]\n"
        "\"DisableWriteToolbarMode\"=dword:00000000\n");
  const RunResult free_run = Run("--settings tabbed.reg start -- tree quit");
  ASSERT_EQ(free_run.code, 0) << free_run.err;
  EXPECT_NE(LineWith(free_run.out, "id 59392 "), std::string()) << free_run.out;

  const RunResult fixed =
      Run("--settings tabbed.reg --machine-settings policy.reg start -- tree quit");
  ASSERT_EQ(fixed.code, 0) << fixed.err;
  EXPECT_EQ(LineWith(fixed.out, "id 59392 "), std::string()) << fixed.out;
  EXPECT_NE(LineWith(fixed.out, "id 59398 "), std::string()) << fixed.out;
}

TEST_F(StartupRun, TheTestModulesToolbarAppearsInTheTree) {
  const RunResult r = Run("--test-modules answer 'Probe Module' 1 start -- tree quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string probe = LineWith(r.out, "\"Probe\" class \"FwControlBar\"");
  ASSERT_FALSE(probe.empty()) << r.out;
  EXPECT_NE(probe.find(" visible"), std::string::npos) << probe;
  // It sits under the main window, beside the program's own toolbars.
  EXPECT_EQ(probe.rfind("  0x", 0), 0u) << probe;
}

}  // namespace
}  // namespace startup_run_test
