// Hexadecimal helpers for the hash and cipher tests.
#ifndef PDF_DOCUMENT_TESTS_KL_CRYPTO_TEST_UTIL_H_
#define PDF_DOCUMENT_TESTS_KL_CRYPTO_TEST_UTIL_H_

#include <string>
#include <string_view>

#include "base/kl_types.h"

namespace crypto_test {

// Spaces are ignored, so vectors can be written in groups as published.
inline std::string FromHex(std::string_view hex) {
  std::string bytes;
  int high = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    int v = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return bytes;
}

inline std::string ToHex(const void* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const KL_BYTE* p = static_cast<const KL_BYTE*>(data);
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex.push_back(kDigits[p[i] >> 4]);
    hex.push_back(kDigits[p[i] & 15]);
  }
  return hex;
}

inline std::string ToHex(std::string_view bytes) { return ToHex(bytes.data(), bytes.size()); }

// Bytes that differ from position to position, so that a word read in the
// wrong byte order or at the wrong offset changes the result.
inline std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 255);
  return bytes;
}

}  // namespace crypto_test

#endif  // PDF_DOCUMENT_TESTS_KL_CRYPTO_TEST_UTIL_H_
