// The diagnostic log over a temporary state folder on the virtual clock.
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/log/reader_log.h"
#include "base/ckl_bytestring.h"
#include "base/kl_file.h"
#include "platform/system/clock.h"

namespace log_test {

constexpr int64_t kWhen = 1359882307000;  // 2013-02-03 09:05:07 UTC
const std::string kRule = "-------------------------------------------------\r\n";
const std::string kStart = "-------------------Start-------------------------\r\n";
const std::string kEnd = "-------------------End---------------------------\r\n";

class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("logtest_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    setenv("XDG_STATE_HOME", dir_.c_str(), 1);
    clock_.SetUtcNow(kWhen);
    plat::SetClock(&clock_);
    Reader_SetLogAppName(u"app");
  }
  void TearDown() override {
    Reader_CloseLog();
    plat::SetClock(nullptr);
    unsetenv("XDG_STATE_HOME");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path File() const {
    const CKL_ByteString path = Reader_GetLogPath().UTF8Encode();
    return std::filesystem::path(std::string(path, static_cast<size_t>(path.GetLength())));
  }
  std::string Contents() const {
    std::ifstream in(File(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::filesystem::path dir_;
  plat::VirtualClock clock_;
};

// A state folder named in bytes that are not UTF-8 (Latin-1 "\xe9") takes
// the log, and the log's path names it under those bytes.
TEST_F(Log, AStateFolderNamedInBytesThatAreNotUtf8TakesTheLogAndNamesIt) {
  const std::filesystem::path folder = dir_ / "st\xe9";
  setenv("XDG_STATE_HOME", folder.c_str(), 1);
  Reader_OpenLog();
  Reader_Log(u"abc");
  Reader_CloseLog();
  const std::filesystem::path file = folder / "kelstreader" / "Tanvik读书客户端.Log";
  CKL_ByteString path;
  ASSERT_TRUE(KL_SystemFileName(Reader_GetLogPath(), &path));
  EXPECT_EQ(std::string(path, static_cast<size_t>(path.GetLength())), file.string());
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_NE(bytes.str().find("app(2013/02/03 09:05:07):  abc\r\n"), std::string::npos);
}

// A file name whose bytes are not UTF-8 carries each such byte as a lone
// surrogate; the log is UTF-8 text and shows it as U+FFFD.
TEST_F(Log, UnpairedSurrogatesAreWrittenAsTheReplacementCharacter) {
  Reader_OpenLog();
  const CKL_WideString name = KL_WideFileName("/books/caf\xE9.pdf");
  Reader_Log(u"cannot open %s", static_cast<const char16_t*>(name));
  const char16_t high[] = {u'a', 0xD800, u'b', 0};
  Reader_Log(u"%s", high);
  Reader_Log(u"%s", u"\U0001F600");
  Reader_CloseLog();
  const std::string text = Contents();
  EXPECT_NE(text.find("app(2013/02/03 09:05:07):  cannot open /books/caf\xEF\xBF\xBD.pdf\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("):  a\xEF\xBF\xBD"
                      "b\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("):  \xF0\x9F\x98\x80\r\n"), std::string::npos);
  EXPECT_EQ(text.find('\xED'), std::string::npos) << "no encoded surrogate";
}

TEST_F(Log, RunsEntriesAndTheirLines) {
  EXPECT_EQ(File(), dir_ / "kelstreader" / "Tanvik读书客户端.Log");
  Reader_Log(u"dropped before the log opens");
  Reader_OpenLog();
  Reader_OpenLog();  // a second open does nothing
  Reader_Log(u"abc");
  Reader_Log(u"%s has %d pages", u"书", 12);
  EXPECT_EQ(Reader_Log(nullptr), 0);
  Reader_CloseLog();
  Reader_Log(u"after the close");
  Reader_CloseLog();
  const std::string first = "\xEF\xBB\xBF" + kRule + kStart + "app(2013/02/03 09:05:07):  abc\r\n" +
                            "app(2013/02/03 09:05:07):  书 has 12 pages\r\n" + kRule + kEnd;
  EXPECT_EQ(Contents(), first);

  // A second run appends without a second mark.
  clock_.Advance(61'000);
  Reader_OpenLog();
  Reader_Log(u"again");
  Reader_CloseLog();
  EXPECT_EQ(Contents(),
            first + kRule + kStart + "app(2013/02/03 09:06:08):  again\r\n" + kRule + kEnd);

  struct stat info {};
  ASSERT_EQ(stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((dir_ / "kelstreader").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(Log, TheCrashReportClosesTheFileWithItsEndLinesOnce) {
  Reader_OpenLog();
  Reader_Log(u"abc");
  Reader_CloseLogAtCrash();
  Reader_CloseLogAtCrash();
  Reader_CloseLog();
  EXPECT_EQ(Contents(),
            "\xEF\xBB\xBF" + kRule + kStart + "app(2013/02/03 09:05:07):  abc\r\n" + kRule + kEnd);
}

TEST_F(Log, LongMessagesAreCutTo2999Characters) {
  Reader_OpenLog();
  const std::u16string message(4000, u'x');
  Reader_Log(u"%s", message.c_str());
  Reader_CloseLog();
  const std::string expected = "app(2013/02/03 09:05:07):  " + std::string(2999, 'x') + "\r\n";
  EXPECT_NE(Contents().find(expected), std::string::npos);
  EXPECT_EQ(Contents().find(std::string(3000, 'x')), std::string::npos);
}

TEST_F(Log, AFolderThatCannotBeMadeLeavesTheRunWithoutALog) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "kelstreader") << "a file where the folder should be";
  Reader_OpenLog();
  Reader_Log(u"dropped");
  Reader_CloseLog();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "kelstreader"));
}

TEST_F(Log, EntriesOfManyThreadsNeverInterleave) {
  Reader_OpenLog();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 1000; ++i) Reader_Log(u"thread %d entry %d end", t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  Reader_CloseLog();
  std::istringstream lines(Contents());
  std::string line;
  std::vector<std::vector<bool>> seen(8, std::vector<bool>(1000, false));
  int entries = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("app(", 0) != 0) continue;
    int t = -1, i = -1;
    char tail[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "app(2013/02/03 09:05:07):  thread %d entry %d %3s", &t, &i,
                          tail),
              3)
        << line;
    ASSERT_EQ(std::string(tail), "end") << line;
    ASSERT_EQ(line.back(), '\r') << line;
    ASSERT_TRUE(t >= 0 && t < 8 && i >= 0 && i < 1000) << line;
    EXPECT_FALSE(seen[t][i]) << line;
    seen[t][i] = true;
    ++entries;
  }
  EXPECT_EQ(entries, 8000);
}

}  // namespace log_test
