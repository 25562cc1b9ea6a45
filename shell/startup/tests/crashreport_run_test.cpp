// The crash report of a process that faults under the filter: the report's
// lines, the file and its folder, the helper's arguments, a fault in a
// plug-in, two reports in one file, a deep stack, a debugger and a second
// faulting thread. Each run is a child process of crash_report_test.
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace crashreport_run_test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value after "key " on the program's output.
std::string Value(const std::string& out, const std::string& key) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct ChildRun {
  int signal = 0;  // the signal that ended the child, 0 when it exited
  std::string out;
};

class CrashReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own handler takes the signals first";
#endif
    dir_ = fs::temp_directory_path() /
           ("crash_run_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    helper_ = dir_ / "helper.sh";
    std::ofstream(helper_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '"
                           << (dir_ / "helper.txt").string() << "'\nsleep ${HELPER_SLEEP:-0}\n";
    fs::permissions(helper_, fs::perms::owner_all);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  ChildRun Start(const std::string& args, const std::string& prefix = "") {
    const std::string command = "cd '" + dir_.string() + "' && XDG_STATE_HOME='" +
                                (dir_ / "state").string() + "' " + prefix + " '" +
                                CRASH_REPORT_TEST + "' '" + helper_.string() + "' " + args +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ChildRun run;
    // The shell reports a child killed by a signal as 128 + the signal.
    if (WIFEXITED(status) && WEXITSTATUS(status) > 128) run.signal = WEXITSTATUS(status) - 128;
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = ReadFile(dir_ / "out.txt");
    return run;
  }
  fs::path Report() const { return dir_ / "state" / "kelstreader" / "CRASHLOG.TXT"; }
  // The report decoded by Python's UTF-16 codec, as UTF-8.
  std::string ReportText() {
    const std::string command =
        "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); "
        "sys.stdout.buffer.write(d.decode('utf-16').encode('utf-8'))\" '" +
        Report().string() + "' > '" + (dir_ / "report.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadFile(dir_ / "report.txt");
  }
  std::vector<std::string> HelperArguments() {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(dir_ / "helper.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
  fs::path helper_;
};

TEST_F(CrashReportRun, ANullReadInTheProgramWritesTheWholeReport) {
  const ChildRun run = Start("read");
  EXPECT_EQ(run.signal, SIGSEGV);
  const std::string rip = Value(run.out, "rip");
  ASSERT_EQ(rip.size(), 16u) << run.out;
  const std::string text = ReportText();

  EXPECT_NE(text.find("\r\n=========== [Start of CRASHLOG.TXT] =========\r\n"), std::string::npos);
  EXPECT_NE(text.find("crash_report_test caused an Access Violation (0xc0000005) \r\nin module "
                      "crash_report_test at 0033:" +
                      rip + ".\r\n\r\n"),
            std::string::npos)
      << text.substr(0, 400);
  EXPECT_NE(text.find("Error occurred at "), std::string::npos);
  EXPECT_NE(text.find("Reader Version : "), std::string::npos);
  EXPECT_NE(text.find("Operating system:  Linux "), std::string::npos);
  EXPECT_NE(text.find(" processor(s), type "), std::string::npos);
  EXPECT_NE(text.find("% memory in use.\r\n"), std::string::npos);
  EXPECT_NE(text.find(" MBytes user address space free.\r\n"), std::string::npos);
  EXPECT_NE(text.find("Read from location 0000000000000000 caused an access violation.\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nContext:\r\nRDI:    0x0000000000000000  RSI: 0x"), std::string::npos);
  EXPECT_NE(text.find("RIP:    0x" + rip + "  RBP: 0x"), std::string::npos);
  EXPECT_NE(text.find("  SegCs: 0x0000000000000033\r\nEFlags: 0x"), std::string::npos);

  // The 16 bytes at the instruction pointer are the function's first ones.
  std::string bytes;
  std::istringstream in(Value(run.out, "bytes"));
  for (std::string b; in >> b;) bytes += b + " ";
  EXPECT_NE(text.find("\r\nBytes at CS:EIP:\r\n" + bytes + "\r\n\r\nStack:\r\n"),
            std::string::npos);
  // The marker the caller keeps on the stack shows in a stack row.
  const std::string marker = Value(run.out, "marker");
  EXPECT_NE(text.find(marker + " " + marker + " "), std::string::npos);

  // The module list holds the program only.
  EXPECT_EQ(Count(text, "\r\nModule "), 1);
  const std::string program = fs::canonical(CRASH_REPORT_TEST).string();
  // The program is mapped first, so it is module 1.
  EXPECT_NE(text.find("\r\n\r\nModule 1\r\n" + program + "\r\nImage Base: 0x"), std::string::npos);
  EXPECT_NE(text.find("Checksum:   0x00000000  Time Stamp: 0x"), std::string::npos);
  const std::string end =
      "\r\n=========== [end of CRASHLOG.TXT] =========\r\n"
      "\r\n===========================================\r\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);

  // The file is the user's alone, in a private folder.
  struct stat info {};
  ASSERT_EQ(stat(Report().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(Report().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // The helper got the report and the faulting module.
  const std::vector<std::string> args = HelperArguments();
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "-crashreport");
  EXPECT_EQ(args[1], Report().string());
  EXPECT_EQ(args[2], program);
}

TEST_F(CrashReportRun, TheUserIsNamedOnceTheValuesLeftForLaterAreRead) {
  passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  const struct {
    const char* mode;
    std::string line;
  } cases[] = {
      {"late", ", run by Unknown.\r\n"},
      {"completed", std::string(", run by ") + user->pw_name + ".\r\n"},
      {"read", std::string(", run by ") + user->pw_name + ".\r\n"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "state");
    const ChildRun run = Start(c.mode);
    EXPECT_EQ(run.signal, SIGSEGV) << c.mode;
    EXPECT_NE(ReportText().find(c.line), std::string::npos) << c.mode;
  }
}

TEST_F(CrashReportRun, AWriteAndADivisionNameTheirFaults) {
  ChildRun run = Start("write");
  EXPECT_EQ(run.signal, SIGSEGV);
  std::string text = ReportText();
  EXPECT_NE(text.find("Write to location 0000000000000000 caused an access violation."),
            std::string::npos);

  fs::remove(Report());
  run = Start("divide");
  EXPECT_EQ(run.signal, SIGFPE);
  text = ReportText();
  EXPECT_NE(text.find("crash_report_test caused an Integer Divide by Zero (0xc0000094) \r\n"),
            std::string::npos)
      << text.substr(0, 300);
  EXPECT_NE(text.find("RIP:    0x" + Value(run.out, "rip")), std::string::npos);
  EXPECT_EQ(text.find("caused an access violation"), std::string::npos);
}

TEST_F(CrashReportRun, AFaultInAPluginListsThatModuleAndNamesItToTheHelper) {
  const ChildRun run = Start(std::string("plugin '") + CRASH_FAULT_PLUGIN + "'");
  EXPECT_EQ(run.signal, SIGSEGV);
  std::istringstream module(Value(run.out, "module"));
  std::string base, size;
  module >> base >> size;
  ASSERT_FALSE(base.empty()) << run.out;
  const std::string text = ReportText();
  const std::string plugin = fs::canonical(CRASH_FAULT_PLUGIN).string();
  EXPECT_NE(text.find("in module fault.ypi at 0033:" + Value(run.out, "rip")), std::string::npos);
  EXPECT_EQ(Count(text, "\r\nModule "), 1) << text;
  std::string size8 = std::string(8 - std::min<size_t>(8, size.size()), '0') + size;
  EXPECT_NE(text.find("\r\n" + plugin + "\r\nImage Base: 0x" + base + "  Image Size: 0x" + size8 +
                      "\r\n"),
            std::string::npos)
      << text.substr(text.find("Module"));
  const std::vector<std::string> args = HelperArguments();
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "-crashreport");
  EXPECT_EQ(args[2], plugin);
}

TEST_F(CrashReportRun, TwoCrashesAppendTwoReportsAfterOneByteOrderMark) {
  Start("read");
  Start("write");
  const std::string raw = ReadFile(Report());
  ASSERT_GE(raw.size(), 2u);
  EXPECT_EQ(raw.substr(0, 2), "\xFF\xFE");
  const std::string text = ReportText();
  // The codec takes the leading mark; none is left in the text.
  EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_EQ(Count(text, "[Start of CRASHLOG.TXT]"), 2);
  EXPECT_EQ(Count(text, "[end of CRASHLOG.TXT]"), 2);
  EXPECT_LT(text.find("Read from location"), text.find("Write to location"));
}

TEST_F(CrashReportRun, ADeepStackIsWrittenInPiecesWithEveryRowOnce) {
  const ChildRun run = Start("deep");
  EXPECT_EQ(run.signal, SIGSEGV);
  const std::string raw = ReadFile(Report());
  EXPECT_GT(raw.size() / 2, 7168u);
  const std::string text = ReportText();
  const size_t stack = text.find("\r\n\r\nStack:\r\n");
  ASSERT_NE(stack, std::string::npos);
  std::istringstream in(text.substr(stack + 12));
  unsigned long long previous = 0;
  int rows = 0;
  for (std::string line; std::getline(in, line) && line.rfind("0x", 0) == 0;) {
    const unsigned long long address = std::stoull(line.substr(2, 16), nullptr, 16);
    if (rows > 0) {
      EXPECT_EQ(address, previous + 16) << line;
    }
    previous = address;
    ++rows;
  }
  // 0x3000 bytes above the stack pointer, sixteen to a row.
  EXPECT_EQ(rows, 0x3000 / 16);
  EXPECT_EQ(Count(text, "[end of CRASHLOG.TXT]"), 1);
}

TEST_F(CrashReportRun, ASecondFaultingThreadStartsNoSecondReport) {
  const ChildRun run = Start("threads", "HELPER_SLEEP=1");
  EXPECT_EQ(run.signal, SIGSEGV);
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "[Start of CRASHLOG.TXT]"), 1);
  EXPECT_EQ(Count(text, "[end of CRASHLOG.TXT]"), 1);
  EXPECT_NE(text.find("Read from location"), std::string::npos);
  EXPECT_EQ(HelperArguments().size(), 3u);
}

TEST_F(CrashReportRun, UnderADebuggerTheReportIsWrittenAndTheDebuggerGetsTheFault) {
  if (std::system("command -v gdb >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdb is not installed";
  const ChildRun run =
      Start("read", "gdb -q -batch -ex 'handle SIGSEGV nostop noprint pass' -ex run --args");
  const std::string gdb = run.out;
  if (gdb.find("ptrace") != std::string::npos && gdb.find("not permitted") != std::string::npos)
    GTEST_SKIP() << "tracing is not allowed here";
  EXPECT_NE(gdb.find("SIGSEGV"), std::string::npos) << gdb;
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "[end of CRASHLOG.TXT]"), 1);
  // The debugger takes the fault: no dialog run is started.
  EXPECT_TRUE(HelperArguments().empty());
}

}  // namespace
}  // namespace crashreport_run_test
