// Plug-ins in whole-program runs: a plug-in in the "plugins" folder beside
// the program is loaded (also when the program's path is long), and an
// add-in named in the registry that crashed last time is loaded only when
// the user says Yes to the question, after which the crash record is gone.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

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

  // Starts the program in a session of its own below dir_; its process id.
  pid_t Start(const fs::path& program) {
    const std::string home = (dir_ / "home").string();
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all);
    std::vector<std::string> vars{
        "XDG_RUNTIME_DIR=" + home,           "HOME=" + home,
        "XDG_DATA_HOME=" + home + "/data",   "XDG_CONFIG_HOME=" + home + "/config",
        "XDG_STATE_HOME=" + home + "/state", "KELST_BACKEND=headless",
        "LD_LIBRARY_PATH=" + bin_.string(),  "KL_TRACE_PLUGIN_FILE=" + Trace().string()};
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      if (var.rfind("XDG_", 0) != 0 && var.rfind("HOME=", 0) != 0 &&
          var.rfind("KELST_BACKEND=", 0) != 0 && var.rfind("DISPLAY=", 0) != 0 &&
          var.rfind("LD_LIBRARY_PATH=", 0) != 0 && var.rfind("KL_TRACE_PLUGIN_FILE=", 0) != 0)
        vars.push_back(var);
    }
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string name = program.string();
    char* argv[] = {name.data(), nullptr};
    pid_t pid = -1;
    return ::posix_spawn(&pid, name.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
  }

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

// A path longer than the 260 characters of a Windows path: the program
// finds the folder beside it, not the one a cut path would name.
TEST_F(PluginRun, AProgramInADeepFolderLoadsThePluginsBesideIt) {
  const std::string name(130, 'd');
  const fs::path prog = dir_ / name / name / "prog";
  ASSERT_GT(prog.string().size(), 260u);
  fs::create_directories(prog / "plugins");
  fs::copy_file(bin_ / "kelstreader", prog / "kelstreader");
  fs::copy_file(PAGORY_FRAME_TEST_PLUGIN, prog / "plugins" / "trace.ypi");
  const pid_t reader = Start(prog / "kelstreader");
  ASSERT_GT(reader, 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(Trace()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(reader, SIGKILL);
  ::waitpid(reader, nullptr, 0);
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
