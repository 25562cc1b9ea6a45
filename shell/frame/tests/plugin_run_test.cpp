// Plug-ins in whole-program runs: a plug-in in the "plugins" folder beside
// the program is loaded, and an add-in named in the registry that crashed
// last time is loaded only when the user says Yes to the question, after
// which the crash record is gone.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace plugin_run_test {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PluginRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("plugin_run_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    bin_ = fs::read_symlink("/proc/self/exe").parent_path();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a probe program with the trace file set; the exit code.
  int Run(const fs::path& probe, const std::string& args) {
    const std::string cmd = "cd '" + dir_.string() + "' && LD_LIBRARY_PATH='" + bin_.string() +
                            "' KL_TRACE_PLUGIN_FILE='" + Trace().string() + "' '" + probe.string() +
                            "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Trace() const { return dir_ / "trace.txt"; }

  fs::path dir_;
  fs::path bin_;
};

// The program scans the "plugins" folder beside it; the probe scans the
// folder it is given (and nothing without one, so that the probe beside the
// built plug-ins runs without them).
TEST_F(PluginRun, APluginInThePluginFolderIsLoaded) {
  fs::create_directories(dir_ / "prog" / "plugins");
  fs::copy_file(bin_ / "uiprobe", dir_ / "prog" / "uiprobe");
  fs::copy_file(PAGORY_FRAME_TEST_PLUGIN, dir_ / "prog" / "plugins" / "trace.ypi");
  ASSERT_EQ(Run(dir_ / "prog" / "uiprobe", "app"), 0) << Slurp(dir_ / "err.txt");
  EXPECT_FALSE(fs::exists(Trace())) << "no folder given";
  ASSERT_EQ(Run(dir_ / "prog" / "uiprobe", "--plugins prog/plugins app"), 0)
      << Slurp(dir_ / "err.txt");
  EXPECT_EQ(Slurp(Trace()), "loaded\n");
}

TEST_F(PluginRun, ACrashedAddinIsLoadedOnlyWhenTheUserSaysYes) {
  const fs::path addin = dir_ / "addin" / "trace.ypi";
  fs::create_directories(addin.parent_path());
  fs::copy_file(PAGORY_FRAME_TEST_PLUGIN, addin);
  std::ofstream(dir_ / "h.reg") << "[Software\\Tanvik\\ReaderAddins\\Trace]\n"
                                << "\"PIPath\"=sz:\"" << addin.string() << "\"\n"
                                << "\"LoadBehavior\"=dword:00000003\n"
                                << "[Software\\Tanvik\\Pagory\\ReaderCrashedAddins]\n"
                                << "\"trace.ypi\"=sz:\"" << addin.string() << "\"\n";
  const std::string question = "'The addin [" + addin.string() +
                               "] crashed last time, do you still want to load it "
                               "this time?'";
  // No (7): not loaded, and the crash record is dropped with the run.
  fs::create_directories(dir_ / "none");
  ASSERT_EQ(
      Run(bin_ / "uiprobe", "--plugins none --settings h.reg --save-settings out.reg answer " +
                                question + " 7 app quit"),
      0)
      << Slurp(dir_ / "err.txt");
  EXPECT_FALSE(fs::exists(Trace()));
  const std::string saved = Slurp(dir_ / "out.reg");
  EXPECT_NE(saved.find("Pagory"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("ReaderCrashedAddins"), std::string::npos) << saved;
  // Yes (6): loaded.
  ASSERT_EQ(Run(bin_ / "uiprobe", "--plugins none --settings h.reg answer " + question + " 6 app"),
            0)
      << Slurp(dir_ / "err.txt");
  EXPECT_EQ(Slurp(Trace()), "loaded\n");
}

}  // namespace
}  // namespace plugin_run_test
