// Helpers of the chrome's tests: running peer tools, temporary files and the
// committed test data.
#ifndef APP_CHROME_TESTS_CHROME_TEST_UTIL_H_
#define APP_CHROME_TESTS_CHROME_TEST_UTIL_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/testing/app_test_files.h"

namespace chrome_test {

struct CommandResult {
  int status = -1;
  std::string output;  // standard output
};

// Runs a shell command, collecting its standard output.
CommandResult Run(const std::string& command);
// True when the tool is on the PATH.
bool HaveTool(const char* name);
// A fresh folder under the test's private temporary folder.
std::filesystem::path TempFolder(const std::string& name);
using app_test::ReadBytes;
void WriteBytes(const std::filesystem::path& path, const void* data, size_t size);
inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  WriteBytes(path, bytes.data(), bytes.size());
}
// A file of the committed test data (app/chrome/tests/data).
std::string DataPath(const std::string& name);
// Gives the kit's menu images the program's glyphs, as its bitmap 1113
// gives them at start-up; false when the committed picture does not load.
bool LoadProgramMenuGlyphs();
// Quotes a path for the shell.
std::string Quote(const std::filesystem::path& path);
// A PDF of that many empty 300 x 400 pages, with its cross-reference table.
void WriteEmptyPages(const std::filesystem::path& path, int pages);

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_TEST_UTIL_H_
