#include "shell/frame/reader_shortcut.h"

#include <string>

#include "platform/com/com_shell_link.h"
#include "platform/com/ole_api.h"

CKL_WideString Reader_ResolveShortcut(const CKL_WideString& path) {
  plat::ComPtr<IShellLinkW> link;
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                       link.PutVoid()) != S_OK)
    return {};
  plat::ComPtr<IPersistFile> file = link.As<IPersistFile>();
  if (!file || file->Load(static_cast<const char16_t*>(path), STGM_READ) != S_OK) return {};
  // Room for the longest Linux path: a target cut short could name
  // another file.
  constexpr int kTargetSize = 4096;
  WCHAR target[kTargetSize] = {};
  if (link->GetPath(target, kTargetSize, nullptr, SLGP_UNCPRIORITY) != S_OK) return {};
  const size_t length = std::char_traits<char16_t>::length(target);
  if (length >= kTargetSize - 1) return {};
  return CKL_WideString(target, static_cast<int>(length));
}
