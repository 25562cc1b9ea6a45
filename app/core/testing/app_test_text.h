// The texts a test compares: a program's wide string as UTF-8 and back.
#ifndef APP_CORE_TESTING_APP_TEST_TEXT_H_
#define APP_CORE_TESTING_APP_TEST_TEXT_H_

#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

namespace app_test {

inline std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

inline CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
}

}  // namespace app_test

#endif  // APP_CORE_TESTING_APP_TEST_TEXT_H_
