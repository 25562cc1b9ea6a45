// A test's whole-file read, free of the test framework so that fixtures,
// harness runs and benchmarks can share it.
#ifndef BASE_TESTS_KL_READ_FILE_H_
#define BASE_TESTS_KL_READ_FILE_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kl_test {

// The bytes of the file at path; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kl_test

#endif  // BASE_TESTS_KL_READ_FILE_H_
