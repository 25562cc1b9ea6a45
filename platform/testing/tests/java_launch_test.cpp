// The tests' java (test-bin/java) runs Debian's java with its two options
// and the caller's. A launcher that fails to start java would not fail the
// pdftk checks: they skip when `pdftk --version` fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path JavaLauncher() { return fs::path(PAGORY_PYTHON).parent_path() / "java"; }

TEST(JavaLaunch, RunsDebiansJavaWithTheQuickCompilerAndTheCallersOptions) {
  if (!fs::exists(JavaLauncher())) GTEST_SKIP() << "no launcher (java missing)";
  // One start: the caller's options reach java (it prints its flags and
  // version), and the flags show the launcher's two.
  const std::string command = JavaLauncher().string() + " -XX:+PrintFlagsFinal -version 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_NE(out.find("openjdk version"), std::string::npos) << out;
  auto flag = [&out](const std::string& name) {
    const size_t at = out.find(" " + name + " ");
    if (at == std::string::npos) return std::string();
    const size_t eq = out.find('=', at);
    const size_t value = out.find_first_not_of(' ', eq + 1);
    return out.substr(value, out.find_first_of(" \n", value) - value);
  };
  EXPECT_EQ(flag("TieredStopAtLevel"), "1");
  EXPECT_EQ(flag("UseSerialGC"), "true");
}

}  // namespace
