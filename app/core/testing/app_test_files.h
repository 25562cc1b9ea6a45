// Reading a test's files whole: fixtures, what the program wrote, what a
// peer tool made. Empty when the file cannot be read.
#ifndef APP_CORE_TESTING_APP_TEST_FILES_H_
#define APP_CORE_TESTING_APP_TEST_FILES_H_

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace app_test {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace app_test

#endif  // APP_CORE_TESTING_APP_TEST_FILES_H_
