#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"

namespace {

std::vector<std::u16string> Split(const char16_t* line) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(line, &argc);
  std::vector<std::u16string> out;
  for (int i = 0; i < argc; ++i) out.emplace_back(argv[i]);
  EXPECT_EQ(argv[argc], nullptr);
  LocalFree(argv);
  return out;
}

TEST(CommandLineToArgv, DocumentedQuotingCases) {
  struct Case {
    const char16_t* line;
    std::vector<std::u16string> args;
  };
  const Case cases[] = {
      {u"prog a b c", {u"prog", u"a", u"b", u"c"}},
      {u"prog \"a b c\" d e", {u"prog", u"a b c", u"d", u"e"}},
      {u"prog \"ab\\\"c\" \"\\\\\" d", {u"prog", u"ab\"c", u"\\", u"d"}},
      {u"prog a\\\\\\b d\"e f\"g h", {u"prog", u"a\\\\\\b", u"de fg", u"h"}},
      {u"prog a\\\\\\\"b c d", {u"prog", u"a\\\"b", u"c", u"d"}},
      {u"prog a\\\\\\\\\"b c\" d e", {u"prog", u"a\\\\b c", u"d", u"e"}},
      {u"prog \"\" x", {u"prog", u"", u"x"}},
      {u"prog \"a\"\"b\"", {u"prog", u"a\"b"}},
      {u"prog \"\"\"\"", {u"prog", u"\""}},
      {u"\"C:\\Program Files\\x.exe\" y", {u"C:\\Program Files\\x.exe", u"y"}},
      {u"C:\\dir\\\"x y", {u"C:\\dir\\\"x", u"y"}},
      {u"prog   \t spaced   ", {u"prog", u"spaced"}},
      {u"prog", {u"prog"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.args);
}

TEST(CommandLineToArgv, RoundTripsRandomArgumentVectorsThroughQuoting) {
  std::mt19937 random(20250115);
  const char16_t alphabet[] = u"ab \t\"\\x\\\"";
  for (int round = 0; round < 1000; ++round) {
    std::vector<std::u16string> args = {u"/usr/bin/prog"};
    const int count = random() % 6;
    for (int i = 0; i < count; ++i) {
      std::u16string arg;
      const int length = random() % 8;
      for (int k = 0; k < length; ++k)
        arg.push_back(alphabet[random() % (sizeof(alphabet) / 2 - 1)]);
      args.push_back(arg);
    }
    std::u16string line = args[0];
    for (size_t i = 1; i < args.size(); ++i) line += u" " + plat::QuoteCommandLineArgument(args[i]);
    ASSERT_EQ(Split(line.c_str()), args) << round;
  }
}

TEST(CommandLine, GetCommandLineQuotesTheArguments) {
  const char* argv[] = {"/opt/reader/kelstreader", "my file.pdf", "a\"b", "", "plain"};
  plat::SetCommandLineArguments(5, argv);
  EXPECT_EQ(std::u16string(GetCommandLineW()),
            u"/opt/reader/kelstreader \"my file.pdf\" \"a\\\"b\" \"\" plain");
  EXPECT_EQ(Split(GetCommandLineW()),
            (std::vector<std::u16string>{u"/opt/reader/kelstreader", u"my file.pdf", u"a\"b", u"",
                                         u"plain"}));
  EXPECT_EQ(Split(u""), std::vector<std::u16string>{u"/opt/reader/kelstreader"});
}

// A file name on the command line is bytes: one that is not UTF-8 still
// names its file once it is a wide argument, and a valid one is its text.
TEST(CommandLine, ArgumentsThatAreNotUtf8NameTheSameFiles) {
  const char* argv[] = {"/opt/reader/kelstreader", "/tmp/caf\xe9 1.pdf", "caf\xc3\xa9.pdf"};
  plat::SetCommandLineArguments(3, argv);
  const std::vector<std::u16string> args = Split(GetCommandLineW());
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[2], u"caf\u00e9.pdf");
  EXPECT_EQ(plat::PosixPath(args[1].c_str()), "/tmp/caf\xe9 1.pdf");
  EXPECT_EQ(plat::PosixPath(args[2].c_str()), "caf\xc3\xa9.pdf");
}

TEST(SystemFacts, VersionIsWindows7ServicePack1) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwBuildNumber, 7601u);
  EXPECT_EQ(info.dwPlatformId, 2u);
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof(ex);
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.wServicePackMajor, 1);
  OSVERSIONINFOW bad{};
  bad.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExW(&bad));
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
  EXPECT_EQ(GetVersion() & 0xFFFF, 0x0106u);
}

TEST(SystemFacts, UserAndComputerNamesFollowWin32SizeRules) {
  DWORD size = 0;
  EXPECT_FALSE(GetUserNameW(nullptr, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_GT(size, 1u);
  std::u16string name(size, u'\0');
  DWORD given = size;
  ASSERT_TRUE(GetUserNameW(name.data(), &given));
  EXPECT_EQ(given, size);  // with the terminator
  DWORD computer = 1;
  WCHAR small[1];
  EXPECT_FALSE(GetComputerNameW(small, &computer));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  std::u16string host(computer, u'\0');
  DWORD host_size = computer;
  ASSERT_TRUE(GetComputerNameW(host.data(), &host_size));
  EXPECT_EQ(host_size + 1, computer);  // without the terminator
}

// The process's copy of the environment is made once, so a child of this
// test binary, started with the variables, reads it: a folder that is not
// UTF-8 keeps its bytes, and a valid one is its text.
TEST(SystemFacts, EnvironmentValuesThatAreNotUtf8NameTheSameFolders) {
  if (std::getenv("PAGORY_ENV_CHILD")) {
    WCHAR buffer[64];
    ASSERT_EQ(GetEnvironmentVariableW(u"PAGORY_ENV_FOLDER", buffer, 64), 11u);
    EXPECT_EQ(plat::PosixPath(buffer), "/tmp/caf\xe9 d");
    ASSERT_GT(ExpandEnvironmentStringsW(u"%PAGORY_ENV_FOLDER%/x", buffer, 64), 0u);
    EXPECT_EQ(plat::PosixPath(buffer), "/tmp/caf\xe9 d/x");
    ASSERT_EQ(GetEnvironmentVariableW(u"PAGORY_ENV_TEXT", buffer, 64), 4u);
    EXPECT_EQ(std::u16string(buffer), u"caf\u00e9");
    return;
  }
  setenv("PAGORY_ENV_CHILD", "1", 1);
  setenv("PAGORY_ENV_FOLDER", "/tmp/caf\xe9 d", 1);
  setenv("PAGORY_ENV_TEXT", "caf\xc3\xa9", 1);
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  ASSERT_FALSE(error);
  const int status = std::system(("'" + self +
                                  "' --gtest_filter="
                                  "SystemFacts.EnvironmentValuesThatAreNotUtf8NameTheSameFolders "
                                  ">/dev/null")
                                     .c_str());
  for (const char* name : {"PAGORY_ENV_CHILD", "PAGORY_ENV_FOLDER", "PAGORY_ENV_TEXT"})
    unsetenv(name);
  EXPECT_EQ(status, 0);
}

TEST(SystemFacts, EnvironmentIsAProcessCopy) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"PAGORY_TEST_VAR", u"value"));
  WCHAR buffer[32];
  EXPECT_EQ(GetEnvironmentVariableW(u"pagory_test_var", buffer, 32), 5u);
  EXPECT_EQ(std::u16string(buffer), u"value");
  EXPECT_EQ(GetEnvironmentVariableW(u"PAGORY_TEST_VAR", buffer, 5), 6u);  // size needed
  EXPECT_EQ(getenv("PAGORY_TEST_VAR"), nullptr);
  EXPECT_EQ(ExpandEnvironmentStringsW(u"[%PAGORY_TEST_VAR%] %NO_SUCH_VAR% 100%", buffer, 32), 27u);
  EXPECT_EQ(std::u16string(buffer), u"[value] %NO_SUCH_VAR% 100%");
  ASSERT_TRUE(SetEnvironmentVariableW(u"PAGORY_TEST_VAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariableW(u"PAGORY_TEST_VAR", buffer, 32), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
  EXPECT_FALSE(SetEnvironmentVariableW(u"A=B", u"x"));
}

TEST(SystemFacts, ProcessorMemoryAndFolders) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_EQ(info.dwPageSize, 4096u);
  EXPECT_EQ(info.dwAllocationGranularity, 65536u);
  EXPECT_EQ(info.u.s.wProcessorArchitecture, 9);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
  MEMORYSTATUSEX ex{};
  ex.dwLength = sizeof(ex);
  ASSERT_TRUE(GlobalMemoryStatusEx(&ex));
  EXPECT_GT(ex.ullTotalPhys, 0u);
  EXPECT_LE(ex.ullAvailPhys, ex.ullTotalPhys);
  EXPECT_LE(ex.dwMemoryLoad, 100u);
  MEMORYSTATUSEX bad{};
  EXPECT_FALSE(GlobalMemoryStatusEx(&bad));
  MEMORYSTATUS old{};
  GlobalMemoryStatus(&old);
  EXPECT_LE(old.dwTotalPhys, 0xFFFFFFFFu);
  EXPECT_EQ(old.dwLength, sizeof(old));
  EXPECT_FALSE(IsDebuggerPresent());
  WCHAR folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  EXPECT_EQ(std::u16string(folder, n), plat::SystemDirectory());
  EXPECT_EQ(GetWindowsDirectoryW(folder, 3), std::u16string(plat::WindowsDirectory()).size() + 1);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

}  // namespace
