// Writing a test's bytes to a file, free of the test framework so a test
// can assert on the answer.
#ifndef MARKUP_BASE_TESTS_MARKUP_WRITE_FILE_H_
#define MARKUP_BASE_TESTS_MARKUP_WRITE_FILE_H_

#include <cstdio>
#include <string>

namespace markup_test {

// Writes the bytes to the file at path; false when it cannot be written.
inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace markup_test

#endif  // MARKUP_BASE_TESTS_MARKUP_WRITE_FILE_H_
