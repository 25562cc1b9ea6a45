// Special folders and item id lists.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/gdi/font_mapper.h"
#include "platform/shell/internal/shell_common.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace folder_detail {

enum class Source : uint8_t {
  kUserDir,
  kHome,
  kDataHome,
  kCacheHome,
  kFonts,
  kWindows,
  kSystem,
  kComputer
};

struct FolderRow {
  int csidl;
  Source source;
  const char* xdg_key;       // user-dirs.dirs key (kUserDir)
  const char* conventional;  // the folder under home used without that file
};

constexpr FolderRow kFolders[] = {
    {CSIDL_DESKTOP, Source::kUserDir, "XDG_DESKTOP_DIR", "Desktop"},
    {CSIDL_DESKTOPDIRECTORY, Source::kUserDir, "XDG_DESKTOP_DIR", "Desktop"},
    {CSIDL_PERSONAL, Source::kUserDir, "XDG_DOCUMENTS_DIR", "Documents"},
    {CSIDL_MYPICTURES, Source::kUserDir, "XDG_PICTURES_DIR", "Pictures"},
    {CSIDL_MYMUSIC, Source::kUserDir, "XDG_MUSIC_DIR", "Music"},
    {CSIDL_MYVIDEO, Source::kUserDir, "XDG_VIDEOS_DIR", "Videos"},
    {CSIDL_TEMPLATES, Source::kUserDir, "XDG_TEMPLATES_DIR", "Templates"},
    {CSIDL_PROFILE, Source::kHome, nullptr, nullptr},
    {CSIDL_APPDATA, Source::kDataHome, nullptr, nullptr},
    {CSIDL_LOCAL_APPDATA, Source::kDataHome, nullptr, nullptr},
    {CSIDL_INTERNET_CACHE, Source::kCacheHome, nullptr, nullptr},
    {CSIDL_FONTS, Source::kFonts, nullptr, nullptr},
    {CSIDL_WINDOWS, Source::kWindows, nullptr, nullptr},
    {CSIDL_SYSTEM, Source::kSystem, nullptr, nullptr},
    {CSIDL_DRIVES, Source::kComputer, nullptr, nullptr},
};

const FolderRow* FindRow(int csidl) {
  for (const FolderRow& row : kFolders)
    if (row.csidl == csidl) return &row;
  return nullptr;
}

bool IsDir(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string EnvFolder(const char* name) {
  const char* v = std::getenv(name);
  // Relative values are invalid by the base-directory rules and ignored.
  return v && *v == '/' ? std::string(v) : std::string();
}

// The value of one key of user-dirs.dirs: only "$HOME/..." and absolute
// values are taken, without ".." parts, so a hostile line cannot point the
// program outside what the user wrote.
std::string UserDir(const char* key) {
  std::string config = EnvFolder("XDG_CONFIG_HOME");
  if (config.empty()) config = HomeFolder() + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  const std::string wanted = std::string(key) + "=";
  std::string found;
  while (std::getline(in, line)) {
    if (line.rfind(wanted, 0) != 0) continue;
    std::string value = line.substr(wanted.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.find_first_of("\"\\`$", value.rfind("$HOME", 0) == 0 ? 5 : 0) != std::string::npos) {
      continue;
    }
    if (value.rfind("$HOME", 0) == 0) {
      const std::string rest = value.substr(5);
      if (!rest.empty() && rest[0] != '/') continue;
      value = HomeFolder() + rest;
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    if (value.find("/../") != std::string::npos ||
        (value.size() >= 3 && value.compare(value.size() - 3, 3, "/..") == 0)) {
      continue;
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    found = value;  // the last valid line wins, as the file's readers do
  }
  return found;
}

bool MakeFolders(const std::string& path, mode_t mode) {
  std::string at;
  size_t i = 1;
  while (i <= path.size()) {
    const size_t j = path.find('/', i);
    at = path.substr(0, j == std::string::npos ? path.size() : j);
    if (mkdir(at.c_str(), mode) != 0 && errno != EEXIST) return false;
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return IsDir(path);
}

// The folder's POSIX path; false for unknown ids and the Computer.
bool FolderPath(int csidl, std::string* out, bool* computer) {
  *computer = false;
  const FolderRow* row = FindRow(csidl & ~CSIDL_FLAG_CREATE);
  if (!row) return false;
  const bool create = csidl & CSIDL_FLAG_CREATE;
  std::string path;
  mode_t mode = 0755;
  switch (row->source) {
    case Source::kUserDir: {
      path = UserDir(row->xdg_key);
      if (path.empty()) {
        const std::string conventional = HomeFolder() + "/" + row->conventional;
        path = IsDir(conventional) || create ? conventional : HomeFolder();
      }
      break;
    }
    case Source::kHome:
      path = HomeFolder();
      break;
    case Source::kDataHome:
      path = EnvFolder("XDG_DATA_HOME");
      if (path.empty()) path = HomeFolder() + "/.local/share";
      mode = 0700;
      break;
    case Source::kCacheHome:
      path = EnvFolder("XDG_CACHE_HOME");
      if (path.empty()) path = HomeFolder() + "/.cache";
      mode = 0700;
      break;
    case Source::kFonts:
      path = FileNameFromUtf16(FontsFolder());
      break;
    case Source::kWindows:
      path = FileNameFromUtf16(WindowsDirectory());
      break;
    case Source::kSystem:
      path = FileNameFromUtf16(SystemDirectory());
      break;
    case Source::kComputer:
      *computer = true;
      return false;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  if (create && !MakeFolders(path, mode)) return false;
  *out = path;
  return true;
}

// Id list items: a kind byte, then the path's UTF-16 units.
constexpr BYTE kPathItem = 1;
constexpr BYTE kComputerItem = 2;

PIDLIST_ABSOLUTE MakePidl(BYTE kind, const std::u16string& path) {
  const size_t item = 2 + 1 + path.size() * 2;
  if (item > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(item + 2));
  if (!bytes) return nullptr;
  const auto cb = static_cast<USHORT>(item);
  std::memcpy(bytes, &cb, 2);
  bytes[2] = kind;
  if (!path.empty()) std::memcpy(bytes + 3, path.data(), path.size() * 2);
  bytes[item] = bytes[item + 1] = 0;
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

}  // namespace folder_detail

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return "/";
}

size_t PidlSizeWithin(const BYTE* bytes, size_t limit) {
  if (!bytes) return 0;
  size_t at = 0;
  for (;;) {
    if (limit - at < 2) return 0;
    USHORT cb;
    std::memcpy(&cb, bytes + at, 2);
    if (cb == 0) return at + 2;
    if (cb < 3 || limit - at < cb) return 0;
    const BYTE kind = bytes[at + 2];
    if (kind != folder_detail::kPathItem && kind != folder_detail::kComputerItem) return 0;
    if ((cb - 3) % 2 != 0) return 0;
    if (at != 0) return 0;  // ours hold one item
    at += cb;
  }
}

bool PidlTarget(LPCITEMIDLIST pidl, size_t limit, std::u16string* path, bool* computer) {
  const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
  const size_t size = PidlSizeWithin(bytes, limit);
  *computer = false;
  path->clear();
  if (size <= 2) return false;
  USHORT cb;
  std::memcpy(&cb, bytes, 2);
  if (bytes[2] == folder_detail::kComputerItem) {
    *computer = true;
    return cb == 3;
  }
  path->resize((cb - 3) / 2);
  if (!path->empty()) std::memcpy(path->data(), bytes + 3, path->size() * 2);
  return !path->empty() && (*path)[0] == u'/' && path->find(u'\0') == std::u16string::npos;
}

}  // namespace plat

namespace {

// Id lists are read with no size given by the caller: one item and its
// terminator are at most this long.
constexpr size_t kPidlLimit = 0x10000 + 2;

}  // namespace

extern "C" {

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int csidl, BOOL create) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  path[0] = 0;
  std::string folder;
  bool computer;
  if (!plat::folder_detail::FolderPath(csidl | (create ? CSIDL_FLAG_CREATE : 0), &folder,
                                       &computer)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::u16string wide = plat::FileNameToUtf16(folder);
  if (wide.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  std::copy(wide.begin(), wide.end(), path);
  path[wide.size()] = 0;
  return TRUE;
}

HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE, DWORD, LPWSTR path) {
  return SHGetSpecialFolderPathW(owner, path, csidl, FALSE) ? S_OK : E_FAIL;
}

HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, PIDLIST_ABSOLUTE* pidl) {
  return SHGetFolderLocation(owner, csidl, nullptr, 0, pidl);
}

HRESULT SHGetFolderLocation(HWND, int csidl, HANDLE, DWORD, PIDLIST_ABSOLUTE* pidl) {
  if (!pidl) return E_INVALIDARG;
  *pidl = nullptr;
  std::string folder;
  bool computer;
  if (!plat::folder_detail::FolderPath(csidl, &folder, &computer)) {
    if (!computer) return E_FAIL;
    *pidl = plat::folder_detail::MakePidl(plat::folder_detail::kComputerItem, u"");
  } else {
    *pidl = plat::folder_detail::MakePidl(plat::folder_detail::kPathItem,
                                          plat::FileNameToUtf16(folder));
  }
  return *pidl ? S_OK : E_OUTOFMEMORY;
}

void ILFree(PIDLIST_ABSOLUTE pidl) { CoTaskMemFree(pidl); }

UINT ILGetSize(PCIDLIST_ABSOLUTE pidl) {
  return static_cast<UINT>(plat::PidlSizeWithin(reinterpret_cast<const BYTE*>(pidl), kPidlLimit));
}

PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE pidl) {
  const UINT size = ILGetSize(pidl);
  if (!size) return nullptr;
  void* copy = CoTaskMemAlloc(size);
  if (copy) std::memcpy(copy, pidl, size);
  return static_cast<PIDLIST_ABSOLUTE>(copy);
}

BOOL ILIsEqual(PCIDLIST_ABSOLUTE a, PCIDLIST_ABSOLUTE b) {
  const UINT sa = ILGetSize(a), sb = ILGetSize(b);
  return sa && sa == sb && std::memcmp(a, b, sa) == 0 ? TRUE : FALSE;
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path) {
  if (!path) return FALSE;
  path[0] = 0;
  std::u16string target;
  bool computer;
  if (!plat::PidlTarget(pidl, kPidlLimit, &target, &computer) || computer ||
      target.size() >= MAX_PATH) {
    return FALSE;
  }
  std::copy(target.begin(), target.end(), path);
  path[target.size()] = 0;
  return TRUE;
}

HRESULT SHParseDisplayName(LPCWSTR name, void*, PIDLIST_ABSOLUTE* pidl, ULONG, ULONG* sfgao_out) {
  if (!pidl || !name) return E_INVALIDARG;
  *pidl = nullptr;
  if (sfgao_out) *sfgao_out = 0;
  char16_t full[4096];
  const DWORD n = GetFullPathNameW(name, 4096, full, nullptr);
  if (n == 0 || n >= 4096) return E_INVALIDARG;
  std::u16string path(full, n);
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  if (access(plat::FileNameFromUtf16(path).c_str(), F_OK) != 0) {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  *pidl = plat::folder_detail::MakePidl(plat::folder_detail::kPathItem, path);
  return *pidl ? S_OK : E_OUTOFMEMORY;
}

}  // extern "C"
