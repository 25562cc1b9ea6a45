#include "app/objects/document/reader_docstamps.h"

#include <cstdio>
#include <ctime>

#include "platform/system/win_kernel.h"

CKL_ByteString Reader_LocalPDFDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof(text), "D:%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return CKL_ByteString(text);
}

CKL_WideString Reader_LoginName() {
  WCHAR buffer[260] = {};
  DWORD size = 260;
  if (!GetUserNameW(buffer, &size)) return CKL_WideString();
  buffer[259] = 0;
  return CKL_WideString(buffer);
}
