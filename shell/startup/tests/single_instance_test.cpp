// The single running copy with real processes: a stand-in program that
// runs the start-up's command-line passes (instance_probe.cpp), in one
// private session folder.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kProbe = std::string(PAGORY_BIN_DIR) + "/shell_instance_probe";
const std::string kReader = std::string(PAGORY_BIN_DIR) + "/kelstreader";

class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/kl_instanceXXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(dir));
    folder_ = dir;
    log_ = folder_ + "/log.txt";
  }
  void TearDown() override {
    for (pid_t pid : running_) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }

  // Starts the probe (or program) with args after the program path; env
  // adds KEY=VALUE settings. The reader runs on the headless backend with
  // its home in the session folder.
  pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
              const std::string& program = kProbe) {
    std::vector<std::string> vars{"XDG_RUNTIME_DIR=" + folder_,
                                  "KL_PROBE_LOG=" + log_,
                                  "KELST_BACKEND=headless",
                                  "HOME=" + folder_,
                                  "XDG_CONFIG_HOME=" + folder_ + "/config",
                                  "XDG_STATE_HOME=" + folder_ + "/state"};
    const char* replaced[] = {"XDG_RUNTIME_DIR=", "KL_PROBE_",      "KELST_BACKEND=", "HOME=",
                              "XDG_CONFIG_HOME=", "XDG_STATE_HOME="};
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      bool keep = true;
      for (const char* prefix : replaced) keep = keep && var.rfind(prefix, 0) != 0;
      if (keep) vars.push_back(var);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
      return -1;
    return pid;
  }
  // A copy that stays: waits for its "ready" (the count of ready lines
  // grows).
  pid_t StartRunning(const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {}) {
    const size_t before = Count("ready");
    pid_t pid = Start(args, env);
    running_.push_back(pid);
    WaitFor([&] { return Count("ready") > before; });
    return pid;
  }
  static int Reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  std::vector<std::string> Lines() const {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& l : Lines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  template <class Predicate>
  bool WaitFor(Predicate done, int seconds = 20) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::string folder_;
  std::string log_;
  std::vector<pid_t> running_;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsArgumentsToTheRunningCopy) {
  StartRunning({});
  const pid_t second = Start({"a.pdf"});
  EXPECT_EQ(0, Reap(second));
  const std::string text = kProbe + "|a.pdf|";
  // The byte count covers the UTF-16 text and its terminating zero.
  const std::string expected = "copydata 0 " + std::to_string(2 * text.size() + 2) + " " + text;
  EXPECT_TRUE(WaitFor([&] { return Count(expected) == 1; })) << testing::PrintToString(Lines());
  EXPECT_EQ(1u, Count("handed over"));
  EXPECT_EQ(1u, Count("ready"));

  // Without arguments: the program path and one bar.
  EXPECT_EQ(0, Reap(Start({})));
  EXPECT_TRUE(WaitFor([&] {
    return Count("copydata 0 " + std::to_string(2 * (kProbe.size() + 1) + 2) + " " + kProbe +
                 "|") == 1;
  }));
}

// A running copy that dies before it answers has not taken the files: the
// second start becomes a copy of its own (and opens them) instead of
// ending as if they had been handed over.
TEST_F(SingleInstanceTest, AHandOverThatFailsLeavesTheSecondStartRunning) {
  StartRunning({}, {"KL_PROBE_ON_COPYDATA=die"});
  const pid_t second = Start({"a.pdf"});
  running_.push_back(second);
  EXPECT_TRUE(WaitFor([&] { return Count("ready") == 2; })) << testing::PrintToString(Lines());
  EXPECT_EQ(1u, Count("dying"));
  EXPECT_EQ(0u, Count("handed over"));
  // The new running copy takes the next start's files.
  EXPECT_EQ(0, Reap(Start({"b.pdf"})));
  EXPECT_TRUE(WaitFor([&] { return Count("copydata") == 1; })) << testing::PrintToString(Lines());
  EXPECT_EQ(1u, Count("handed over"));
}

// The hand-over ends every argument with "|" and quotes nothing: an
// argument holding one would reach the running copy as several, a file's
// name as other files and switches. Such a start opens its files itself.
TEST_F(SingleInstanceTest, AnArgumentWithABarIsNotHandedOver) {
  StartRunning({});
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/tmp/a|/A|fdf=/tmp/b.fdf|c.pdf"},
        std::vector<std::string>{"a.pdf", "/A", "search=x|y"}}) {
    SCOPED_TRACE(args.back());
    const size_t ready = Count("ready");
    running_.push_back(Start(args));
    EXPECT_TRUE(WaitFor([&] { return Count("ready") == ready + 1; }))
        << testing::PrintToString(Lines());
  }
  EXPECT_EQ(0u, Count("copydata")) << testing::PrintToString(Lines());
  EXPECT_EQ(0u, Count("handed over"));
}

// The program itself as the second copy: it hands over to the running
// copy's window and ends; switches that end the run hand nothing over.
TEST_F(SingleInstanceTest, TheReaderHandsOverToTheRunningCopy) {
  StartRunning({});
  EXPECT_EQ(0, Reap(Start({"a.pdf"}, {}, kReader)));
  const std::string text = kReader + "|a.pdf|";
  const std::string expected = "copydata 0 " + std::to_string(2 * text.size() + 2) + " " + text;
  EXPECT_TRUE(WaitFor([&] { return Count(expected) == 1; })) << testing::PrintToString(Lines());
  EXPECT_EQ(0, Reap(Start({"/unregister", "a.pdf"}, {}, kReader)));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(1u, Count("copydata")) << testing::PrintToString(Lines());
}

// Two real copies of the program: the first keeps running, the second
// hands over to it and ends.
TEST_F(SingleInstanceTest, ASecondReaderEndsWhileTheFirstRuns) {
  const pid_t first = Start({}, {}, kReader);
  running_.push_back(first);
  // The second hands over once the first has made its instance mutex (it
  // then waits for the first's start-up to end); a second started before
  // that runs as a copy of its own. A fixed nap is not enough on a loaded
  // machine: wait for the mutex's file in the session folder (named after
  // the display where there is one).
  ASSERT_TRUE(WaitFor([&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      if (entry.path().filename().string().rfind("kelstreader", 0) == 0 &&
          std::filesystem::exists(entry.path() / "obj-Kelst%0020Reader", error))
        return true;
    }
    return false;
  }));
  ASSERT_EQ(0, ::waitpid(first, nullptr, WNOHANG));
  const pid_t second = Start({"a.pdf"}, {}, kReader);
  int status = -1;
  const bool ended = WaitFor([&] { return ::waitpid(second, &status, WNOHANG) == second; });
  if (!ended) {
    ::kill(second, SIGTERM);
    ::waitpid(second, nullptr, 0);
  }
  ASSERT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(0, ::waitpid(first, nullptr, WNOHANG));
}

// A command-line print that prints nothing ends with a failure, so that
// the program or script that asked for it can tell.
TEST_F(SingleInstanceTest, TheReaderTellsAPrintThatPrintedNothingByItsExitCode) {
  const std::string pdf = folder_ + "/one.pdf";
  {
    std::ofstream out(pdf);
    out << "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
  }
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no file", {"/p"}},
      {"a missing file", {"/p", folder_ + "/missing.pdf"}},
      {"a missing file to a printer", {"/t", folder_ + "/missing.pdf", "HP1"}},
      {"a folder", {"/p", folder_}},
      // The document opens, but the session's one printer writes to a file
      // and asks for its name, which nobody here gives: nothing prints.
      {"no printer", {"/p", pdf}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(1, Reap(Start(c.args, {}, kReader)));
  }
}

TEST_F(SingleInstanceTest, SeveralCopiesRunWhenThePreferenceAllowsIt) {
  StartRunning({});
  StartRunning({"a.pdf"}, {"KL_PROBE_MULTI=1"});
  EXPECT_EQ(2u, Count("ready"));
  EXPECT_EQ(0u, Count("copydata"));
}

TEST_F(SingleInstanceTest, SwitchesThatEndTheRunNeverHandOver) {
  StartRunning({});
  // Not "/displayinbrowser": without its control library it waits on a
  // notice that nobody answers here.
  for (const char* sw : {"/unregister", "/register", "/undisplayinbrowser"}) {
    SCOPED_TRACE(sw);
    EXPECT_EQ(0, Reap(Start({sw, "a.pdf"})));
  }
  EXPECT_EQ(3u, Count("ended"));
  EXPECT_EQ(0u, Count("copydata"));
  EXPECT_EQ(0u, Count("handed over"));
}

TEST_F(SingleInstanceTest, ASecondStartWaitsForTheStartUpMutex) {
  StartRunning({});
  const pid_t holder = Start({}, {"KL_PROBE_MODE=hold", "KL_PROBE_HOLD_MS=700"});
  ASSERT_TRUE(WaitFor([&] { return Count("holding") == 1; }));
  const pid_t second = Start({"b.pdf"});
  ASSERT_TRUE(WaitFor([&] { return Count("released") == 1; }));
  const auto released = Clock::now();
  EXPECT_EQ(0, Reap(second));
  EXPECT_LT(Clock::now() - released, std::chrono::seconds(1));
  EXPECT_EQ(0, Reap(holder));
  EXPECT_EQ(1u, Count("copydata 0"));
  // While the mutex is held nothing arrives. The processes append to one
  // log, so its order is the order of events; a nap and a look would see
  // the hold already over whenever the test is kept off the CPU that long.
  const std::vector<std::string> lines = Lines();
  size_t released_at = lines.size(), copydata_at = lines.size();
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i] == "released") released_at = i;
    if (lines[i].rfind("copydata", 0) == 0) copydata_at = i;
  }
  ASSERT_LT(released_at, lines.size()) << testing::PrintToString(lines);
  EXPECT_LT(released_at, copydata_at) << testing::PrintToString(lines);
}

TEST_F(SingleInstanceTest, UsageOfAWindowlessRunGoesToStandardOutput) {
  // /p without a file: the eight usage lines (one holds a blank line) and
  // no window.
  const std::string out = folder_ + "/out.txt";
  const std::string command = "XDG_RUNTIME_DIR='" + folder_ + "' KL_PROBE_LOG='" + log_ + "' '" +
                              kProbe + "' /p > '" + out + "'";
  EXPECT_EQ(0, std::system(command.c_str()));
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(9u, lines.size());
  EXPECT_EQ(
      "Here are some command lines that can be used with Kelst Reader using the following syntax:",
      lines[0]);
  EXPECT_EQ("", lines[2]);
  EXPECT_EQ("Command\t\t\t\t\tDescription", lines[3]);
  EXPECT_EQ("/t <PDF Path> [Priter]\t\t\tPrint the document with designated printer", lines[7]);
  EXPECT_EQ(1u, Count("ended"));
  EXPECT_EQ(0u, Count("ready"));
  // Print switches with a file end without a window too (nothing prints
  // until printing is installed).
  EXPECT_EQ(0, Reap(Start({"/p", "a.pdf"})));
  EXPECT_EQ(0, Reap(Start({"/t", "a.pdf", "HP1"})));
  EXPECT_EQ(3u, Count("ended"));
  EXPECT_EQ(0u, Count("ready"));
}

}  // namespace
