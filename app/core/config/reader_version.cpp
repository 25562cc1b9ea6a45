#include "app/core/config/reader_version.h"

#include <vector>

#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

CKL_WideString Reader_GetVersionString() { return Reader_GetModuleVersionString(nullptr); }

CKL_WideString Reader_GetModuleVersionString(HMODULE module) {
  WCHAR path[4096];
  const DWORD length = GetModuleFileNameW(module, path, 4096);
  if (length == 0 || length >= 4096) return CKL_WideString();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) return CKL_WideString();
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfoW(path, handle, size, block.data())) return CKL_WideString();
  LPVOID data = nullptr;
  UINT data_length = 0;
  if (!VerQueryValueW(block.data(), u"\\", &data, &data_length) ||
      data_length < sizeof(VS_FIXEDFILEINFO)) {
    return CKL_WideString();
  }
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(data);
  CKL_WideString text;
  text.Format(u"%d.%d.%d.%04d", static_cast<int>(info->dwFileVersionMS >> 16),
              static_cast<int>(info->dwFileVersionMS & 0xFFFF),
              static_cast<int>(info->dwFileVersionLS >> 16),
              static_cast<int>(info->dwFileVersionLS & 0xFFFF));
  return text;
}
