#include "app/objects/application/creader_fileversioninfo.h"

#include <cstring>
#include <memory>

#include "platform/system/win_module.h"

namespace creader_fileversioninfo {

constexpr DWORD kMaxPath = 260;

struct LibraryFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

}  // namespace creader_fileversioninfo

int32_t CReader_FileVersionInfo::Load(const char16_t* module) {
  using namespace creader_fileversioninfo;
  code_page_ = kDefaultCodePage;
  language_ = 0;
  fixed_ = VS_FIXEDFILEINFO{};
  data_.clear();

  std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer> loaded;
  HMODULE handle = nullptr;
  if (module) {
    loaded.reset(LoadLibraryW(module));
    if (!loaded) return 0;
    handle = loaded.get();
  }
  char16_t path[kMaxPath] = {};
  const DWORD length = GetModuleFileNameW(handle, path, kMaxPath);
  if (length == 0 || length >= kMaxPath) return 0;

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return 0;
  data_.resize(size);
  if (!GetFileVersionInfoW(path, 0, size, data_.data())) {
    data_.clear();
    return 0;
  }
  void* value = nullptr;
  UINT value_length = 0;
  if (VerQueryValueW(data_.data(), u"\\", &value, &value_length) &&
      value_length >= sizeof(VS_FIXEDFILEINFO))
    std::memcpy(&fixed_, value, sizeof(VS_FIXEDFILEINFO));
  if (VerQueryValueW(data_.data(), u"\\VarFileInfo\\Translation", &value, &value_length) &&
      value_length >= 4) {
    WORD pair[2];
    std::memcpy(pair, value, sizeof pair);
    language_ = pair[0];
    code_page_ = pair[1];
  }
  return fixed_.dwSignature == kSignature ? 1 : 0;
}
