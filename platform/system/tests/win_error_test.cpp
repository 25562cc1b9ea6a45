#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace {

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::strlen(s)); }

TEST(LastError, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD other = 1;
  std::thread([&] {
    other = GetLastError();
    SetLastError(87);
  }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(FormatMessage, EveryCodeOfTheErrorTableHasItsText){
#define PLAT_CHECK_ROW(name, value, text)                                                      \
  {                                                                                            \
    WCHAR buffer[512];                                                                         \
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, \
                                   nullptr, value, 0, buffer, 512, nullptr);                   \
    EXPECT_EQ(std::u16string(buffer, n), Ascii(text) + u"\r\n") << #name;                      \
  }
    PLAT_ERROR_CODES(PLAT_CHECK_ROW)
#undef PLAT_CHECK_ROW
}

TEST(FormatMessage, AllocatedBufferIsFreedWithLocalFree) {
  LPWSTR text = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                     ERROR_ALREADY_EXISTS, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, n), u"Cannot create a file when that file already exists.\r\n");
  EXPECT_EQ(LocalFree(text), nullptr);
}

DWORD FormatWithList(LPCWSTR format, LPWSTR out, DWORD size, ...) {
  va_list args;
  va_start(args, size);
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING, format, 0, 0, out, size, &args);
  va_end(args);
  return n;
}

TEST(FormatMessage, InsertsAndEscapes) {
  const DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>(u"first"),
                             reinterpret_cast<DWORD_PTR>(u"second"), 42,
                             static_cast<DWORD_PTR>(-7)};
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"%1 and %2", u"first and second"},
      {u"%2 before %1", u"second before first"},
      {u"%1!s! %3!d! %3!04X! %4!d!", u"first 42 002A -7"},
      {u"100%% sure%n", u"100% sure\r\n"},
      {u"tab%tend%0 ignored", u"tab\tend"},
      {u"a%.b%!c% d", u"a.b!c d"},
      {u"%1!-8s!|", u"first   |"},
      {u"%1!8s!|", u"   first|"},
      {u"%3!u! %3!x!", u"42 2a"},
  };
  for (const Case& c : cases) {
    WCHAR buffer[128];
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, c.format, 0, 0,
                       buffer, 128, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(array)));
    EXPECT_EQ(std::u16string(buffer, n), c.expected);
  }
  WCHAR buffer[64];
  const DWORD n = FormatWithList(u"%2!d! of %1", buffer, 64, u"ten", 3);
  EXPECT_EQ(std::u16string(buffer, n), u"3 of ten");
  const DWORD kept = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    u"%1 stays %2!d!%n", 0, 0, buffer, 64, nullptr);
  EXPECT_EQ(std::u16string(buffer, kept), u"%1 stays %2!d!\r\n");
}

TEST(FormatMessage, FailsCleanly) {
  WCHAR buffer[16];
  struct Case {
    const char* what;
    DWORD flags;
    const void* source;
    DWORD id;
    DWORD size;
    DWORD error;
  };
  const Case cases[] = {
      {"unknown code", FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0xDEAD, 16, ERROR_MR_MID_NOT_FOUND},
      {"short buffer", FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 8,
       ERROR_INSUFFICIENT_BUFFER},
      {"exact length without room for the terminator", FORMAT_MESSAGE_FROM_STRING, u"abcd", 0, 4,
       ERROR_INSUFFICIENT_BUFFER},
      {"no source", FORMAT_MESSAGE_FROM_STRING, nullptr, 0, 16, ERROR_INVALID_PARAMETER},
      {"insert without arguments", FORMAT_MESSAGE_FROM_STRING, u"%1", 0, 16,
       ERROR_INVALID_PARAMETER},
      {"module message tables", FORMAT_MESSAGE_FROM_HMODULE, nullptr, 1, 16,
       ERROR_MR_MID_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(c.flags, c.source, c.id, 0, buffer, c.size, nullptr), 0u) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING, u"abcd", 0, 0, buffer, 5, nullptr), 4u);
}

}  // namespace
