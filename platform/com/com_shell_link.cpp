// The shell link object: reads a link's target through the shell library.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/com/com_shell_link.h"
#include "platform/com/internal/shell_link_class.h"
#include "platform/system/utf8_text.h"

namespace plat::com_detail {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A "file:" URL becomes the path it names (percent escapes are the name's
// bytes); any other target stays as it is.
std::u16string PathOfTarget(const std::u16string& target) {
  std::u16string rest;
  if (target.rfind(u"file://localhost/", 0) == 0) {
    rest = target.substr(16);
  } else if (target.rfind(u"file:///", 0) == 0) {
    rest = target.substr(7);
  } else {
    return target;
  }
  std::string bytes;
  const std::string utf8 = Utf16ToUtf8(rest);
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '%' && i + 2 < utf8.size() && HexDigit(utf8[i + 1]) >= 0 &&
        HexDigit(utf8[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexDigit(utf8[i + 1]) * 16 + HexDigit(utf8[i + 2])));
      i += 2;
    } else {
      bytes.push_back(utf8[i]);
    }
  }
  // The bytes are a file name: those that are not UTF-8 are carried.
  return FileNameToUtf16(bytes);
}

// Copies text into a buffer of `size` characters, cut to fit with a
// terminator.
void CopyCut(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n * sizeof(char16_t));
  buffer[n] = 0;
}

class ShellLink final : public IShellLinkW, public IPersistFile {
 public:
  // IUnknown, shared by both interfaces.
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IShellLinkW)) {
      *out = static_cast<IShellLinkW*>(this);
    } else if (IsEqualIID(riid, IID_IPersistFile) || IsEqualIID(riid, IID_IPersist)) {
      *out = static_cast<IPersistFile*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IShellLinkW.
  HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* find_data, DWORD) override {
    if (!file || size <= 0) return E_INVALIDARG;
    if (find_data) *find_data = WIN32_FIND_DATAW{};
    if (!loaded_) {
      file[0] = 0;
      return S_FALSE;
    }
    CopyCut(target_, file, size);
    if (find_data) {
      WIN32_FIND_DATAW found{};
      const HANDLE search = FindFirstFileW(reinterpret_cast<LPCWSTR>(target_.c_str()), &found);
      if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        *find_data = found;
      }
    }
    return S_OK;
  }
  HRESULT GetIDList(LPITEMIDLIST* list) override {
    if (!list) return E_INVALIDARG;
    *list = nullptr;
    return S_FALSE;
  }
  HRESULT SetIDList(LPCITEMIDLIST) override { return E_NOTIMPL; }
  HRESULT GetDescription(LPWSTR name, int size) override { return Empty(name, size); }
  HRESULT SetDescription(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT GetWorkingDirectory(LPWSTR dir, int size) override { return Empty(dir, size); }
  HRESULT SetWorkingDirectory(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT GetArguments(LPWSTR args, int size) override { return Empty(args, size); }
  HRESULT SetArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT GetHotkey(WORD* hotkey) override {
    if (!hotkey) return E_INVALIDARG;
    *hotkey = 0;
    return S_OK;
  }
  HRESULT SetHotkey(WORD) override { return E_NOTIMPL; }
  HRESULT GetShowCmd(int* show) override {
    if (!show) return E_INVALIDARG;
    *show = SW_SHOWNORMAL;
    return S_OK;
  }
  HRESULT SetShowCmd(int) override { return E_NOTIMPL; }
  HRESULT GetIconLocation(LPWSTR path, int size, int* index) override {
    if (!index) return E_INVALIDARG;
    *index = 0;
    return Empty(path, size);
  }
  HRESULT SetIconLocation(LPCWSTR, int) override { return E_NOTIMPL; }
  HRESULT SetRelativePath(LPCWSTR, DWORD) override { return E_NOTIMPL; }
  HRESULT Resolve(HWND, DWORD) override { return E_NOTIMPL; }
  HRESULT SetPath(LPCWSTR) override { return E_NOTIMPL; }

  // IPersistFile.
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(LPCOLESTR file_name, DWORD) override {
    if (!file_name) return E_INVALIDARG;
    loaded_ = false;
    target_.clear();
    const std::u16string path(file_name);
    struct stat st {};
    const std::string posix = PosixPath(path.c_str());
    if (posix.empty() || lstat(posix.c_str(), &st) != 0) {
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    std::u16string target;
    if (!ResolveShellLink(path, &target)) return E_FAIL;
    file_ = path;
    target_ = PathOfTarget(target);
    loaded_ = true;
    return S_OK;
  }
  HRESULT Save(LPCOLESTR, BOOL) override { return E_NOTIMPL; }
  HRESULT SaveCompleted(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT GetCurFile(LPOLESTR* file_name) override {
    if (!file_name) return E_POINTER;
    *file_name = nullptr;
    if (!loaded_) return S_FALSE;
    const size_t bytes = (file_.size() + 1) * sizeof(char16_t);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, file_.c_str(), bytes);
    *file_name = copy;
    return S_OK;
  }

 private:
  ~ShellLink() = default;

  static HRESULT Empty(LPWSTR buffer, int size) {
    if (!buffer || size <= 0) return E_INVALIDARG;
    buffer[0] = 0;
    return S_OK;
  }

  std::atomic<ULONG> refs_{1};
  bool loaded_ = false;
  std::u16string file_;
  std::u16string target_;
};

}  // namespace

HRESULT CreateShellLink(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  auto* link = new ShellLink();
  const HRESULT hr = static_cast<IShellLinkW*>(link)->QueryInterface(riid, out);
  static_cast<IShellLinkW*>(link)->Release();
  return hr;
}

}  // namespace plat::com_detail
