// The sanitiser builds' leak check over dynamic thread-local blocks, through
// sanitizer_tls_probe (built in those builds only): a block placed 16 bytes
// past a page boundary must neither kill the check nor hide what it holds.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sanitizer_tls_test {
namespace {

TEST(SanitizerDynamicTls, BlockAtAPageStartKeepsTheLeakCheckWhole) {
  const std::filesystem::path bin = PAGORY_BIN_DIR;
  const std::filesystem::path probe = bin / "sanitizer_tls_probe";
  if (!std::filesystem::exists(probe)) GTEST_SKIP() << "not a sanitiser build";
  // Its leak check reports the leak it makes on purpose: the report is read
  // only when it failed.
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("sanitizer_tls_" + std::to_string(getpid()));
  const std::string command = "'" + probe.string() + "' '" +
                              (bin / "libsanitizer_tls_library.so").string() + "' >'" +
                              log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(log);
  ASSERT_TRUE(WIFEXITED(status)) << report;
  const int code = WEXITSTATUS(status);
  if (code == 77) GTEST_SKIP() << "the allocator's order left no block at a page start";
  // 1: the check died; 3: the held pointer was taken for a leak; 4: the
  // dropped one was missed.
  EXPECT_EQ(code, 0) << report;
}

}  // namespace
}  // namespace sanitizer_tls_test
