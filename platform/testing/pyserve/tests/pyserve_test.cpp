// A run the test program's Python server takes ends as a fresh interpreter
// would: each case runs once through the server and once with the server
// turned off, and both must print the same and end with the same status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Ending {
  std::string out;
  std::string err;
  std::string status;  // "exit N" or "signal N"
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PyServe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("PAGORY_PYSERVE") == nullptr ||
        std::string(std::getenv("PAGORY_PYSERVE")) == "off")
      GTEST_SKIP() << "no Python server in this program";
    dir_ = std::filesystem::path(testing::TempDir()) / ("pyserve_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "sub" / "helper.py") << "X = 41\n";
    std::ofstream(dir_ / "sub" / "main.py")
        << "import sys, helper\nprint(helper.X + 1, sys.argv, __file__.endswith('/sub/main.py'))\n"
           "raise ValueError('from the script')\n";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // Runs COMMAND (PY standing for the tests' python3) in the case folder.
  Ending Run(std::string command, bool served) {
    for (size_t at; (at = command.find("PY ")) != std::string::npos;)
      command.replace(at, 2, PAGORY_PYTHON);
    const std::string shell = "cd '" + dir_.string() + "' && " +
                              (served ? "" : "PAGORY_PYSERVE=off; export PAGORY_PYSERVE; ") +
                              command;
    const std::string line = "sh -c '" + Escaped(shell) + "' >'" + (dir_ / "out").string() +
                             "' 2>'" + (dir_ / "err").string() + "'";
    const int raw = std::system(line.c_str());
    Ending ending{ReadFile(dir_ / "out"), ReadFile(dir_ / "err"), ""};
    // sh reports a child ended by a signal as 128 + the signal.
    const int code = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    ending.status =
        code > 128 ? "signal " + std::to_string(code - 128) : "exit " + std::to_string(code);
    return ending;
  }

  static std::string Escaped(const std::string& text) {
    std::string quoted;
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted;
  }

  std::filesystem::path dir_;
};

TEST_F(PyServe, RunsEndAsInAFreshInterpreter) {
  const char* const kCases[] = {
      // statuses
      "PY -c 'import sys; sys.exit(3)'",
      "PY -c 'import sys; sys.exit(\"bye\")'",
      "PY -c 'import sys; sys.exit(-1)'",
      "PY -c 'import os; os._exit(7)'",
      "PY -c 'def f(): 1/0\nf()'",
      "PY -c 'print(1); print(2'",
      "PY -c 'raise KeyboardInterrupt'",
      "PY -c 'import os, signal; os.kill(os.getpid(), signal.SIGTERM)'",
      "PY nothere.py",
      // what the run sees
      "PY -c 'import sys; print(sys.argv, repr(sys.path[0]), list(globals()))' a 'b c'",
      "cd sub && PY main.py x",
      "echo in | PY -c 'import sys; print(sys.stdin.read().upper())'",
      "umask 027; PY -c 'import os; print(oct(os.umask(0)))'",
      "FOO=bar PY -c 'import os; print(os.environ[\"FOO\"], os.getcwd().endswith(\"sub\"))'",
      "PY -c 'import os; os.write(3, b\"three\\n\")' 3>&1",
      "(trap \"\" HUP; PY -c 'import signal; print(signal.getsignal(signal.SIGHUP), "
      "signal.getsignal(signal.SIGINT))')",
      "TMPDIR=/var/tmp PY -c 'import tempfile; print(tempfile.gettempdir())'",
      // how it ends
      "PY -c 'import atexit; atexit.register(print, \"at exit\"); print(\"main\")'",
      "PY -c 'f = open(\"left.txt\", \"w\"); f.write(\"unflushed\")'; cat left.txt",
      "PY -c 'import gzip; gzip.open(\"z.gz\", \"wt\").write(\"zz\")'; gzip -dc z.gz",
      "PY -c 'import sys; sys.stdout.write(\"no newline\"); sys.stderr.write(\"err\")'",
      "PY -c 'import threading, time\nthreading.Thread(target=lambda: (time.sleep(0.05), "
      "print(\"thread\"))).start()'",
      "PY -c 'import os, sys\nif os.fork() == 0: sys.exit(5)\nprint(os.waitstatus_to_exitcode("
      "os.wait()[1]))'",
      "timeout -s TERM 0.3 PY -c 'import time; time.sleep(5)'",
      // what the server does not take
      "PY -m json.tool <<EOF\n{\"a\": 1}\nEOF",
      "echo \"print(\\\"from stdin\\\")\" | PY -",
      "PYTHONHASHSEED=0 PY -c 'import sys; print(sys.flags.hash_randomization)'",
  };
  for (const char* command : kCases) {
    const Ending served = Run(command, true);
    const Ending fresh = Run(command, false);
    EXPECT_EQ(served.status, fresh.status) << command;
    EXPECT_EQ(served.out, fresh.out) << command;
    EXPECT_EQ(served.err, fresh.err) << command;
  }
}

// The server is what made the difference: a served run finds the common
// peers imported, a fresh one does not.
TEST_F(PyServe, ServedRunsShareTheServersImports) {
  const std::string probe = "PY -c 'import sys; print(\"json\" in sys.modules)'";
  EXPECT_EQ(Run(probe, true).out, "True\n");
  EXPECT_EQ(Run(probe, false).out, "False\n");
}

}  // namespace
