// File information: display names, type names, attributes and the
// indexes of the system image list.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_image.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/reg_api.h"
#include "platform/shell/internal/shell_common.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "shell_ids.h"

namespace plat {
namespace info_detail {

// Fixed indexes of the system image lists.
enum SystemIcon : int {
  kIconFile,
  kIconPdf,
  kIconText,
  kIconImage,
  kIconArchive,
  kIconFolder,
  kIconOpenFolder,
  kIconHome,
  kIconDesktop,
  kIconDocuments,
  kIconComputer,
  kIconFixed,
  kIconRemovable,
  kIconOptical,
  kIconNetwork,
  kIconCount,
};

struct ExtensionIcon {
  const char* extension;
  SystemIcon icon;
};

constexpr ExtensionIcon kExtensionIcons[] = {
    {".pdf", kIconPdf},    {".txt", kIconText},   {".xml", kIconText},    {".log", kIconText},
    {".png", kIconImage},  {".jpg", kIconImage},  {".jpeg", kIconImage},  {".gif", kIconImage},
    {".bmp", kIconImage},  {".tif", kIconImage},  {".tiff", kIconImage},  {".zip", kIconArchive},
    {".gz", kIconArchive}, {".7z", kIconArchive}, {".tar", kIconArchive}, {".rar", kIconArchive},
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

std::string ExtensionOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    return {};
  }
  return name.substr(dot);
}

std::string LastPart(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p == "/") return p;
  return p.substr(p.rfind('/') + 1);
}

// The default value of an HKEY_CLASSES_ROOT key, or empty.
std::u16string ClassesDefault(const std::u16string& key) {
  char16_t buf[256];
  DWORD size = sizeof buf;
  DWORD type = 0;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, &type, buf, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return std::u16string(buf);
}

std::u16string TypeName(const std::string& name, bool folder) {
  if (folder) return u"File folder";
  const std::string ext = ExtensionOf(name);
  if (ext.empty()) return u"File";
  const std::u16string wide_ext = Utf8ToUtf16(ext);
  const std::u16string prog_id = ClassesDefault(wide_ext);
  if (!prog_id.empty()) {
    const std::u16string title = ClassesDefault(prog_id);
    if (!title.empty()) return title;
  }
  std::string upper = ext.substr(1);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return Utf8ToUtf16(upper) + u" File";
}

// Special folders by their titles; volumes by their folder names.
struct Special {
  int csidl;
  const char16_t* title;
  SystemIcon icon;
};
constexpr Special kSpecials[] = {
    {CSIDL_PROFILE, u"Home", kIconHome},
    {CSIDL_DESKTOPDIRECTORY, u"Desktop", kIconDesktop},
    {CSIDL_PERSONAL, u"Documents", kIconDocuments},
};

bool SpecialOf(const std::string& path, std::u16string* title, SystemIcon* icon) {
  if (path == "/") {
    *title = u"File System";
    *icon = kIconFixed;
    return true;
  }
  for (const Special& s : kSpecials) {
    char16_t folder[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, folder, s.csidl, FALSE)) continue;
    if (FileNameFromUtf16(folder) == path) {
      *title = s.title;
      *icon = s.icon;
      return true;
    }
  }
  return false;
}

SystemIcon VolumeIcon(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE:
      return kIconRemovable;
    case DRIVE_CDROM:
      return kIconOptical;
    case DRIVE_REMOTE:
      return kIconNetwork;
    default:
      return kIconFixed;
  }
}

// `self` is the folder's own stat (links followed).
bool IsMountPoint(const std::string& path, const struct stat& self) {
  struct stat parent {};
  if (!S_ISDIR(self.st_mode)) return false;
  return stat((path + "/..").c_str(), &parent) == 0 && parent.st_dev != self.st_dev;
}

// The shell library as a module, with its pack of pictures registered once.
HMODULE ShellModule() {
  static HMODULE module = [] {
    HMODULE m = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(&ShellModule), &m)) {
      RegisterModuleResources(m, shell_pack());
    }
    return m;
  }();
  return module;
}

// The two system image lists (16 and 32 pixels, 32-bit with alpha), made
// once for the process; icon id n of the pack is index n - 1.
HIMAGELIST SystemList(bool small) {
  static std::once_flag once;
  static HIMAGELIST lists[2] = {};
  std::call_once(once, [] {
    HMODULE module = ShellModule();
    for (int i = 0; i < 2; ++i) {
      const int size = i == 0 ? 16 : 32;
      lists[i] = ImageList_Create(size, size, ILC_COLOR32, kIconCount, 0);
      if (!lists[i]) continue;
      plat::PinImageList(lists[i]);
      for (int id = 1; id <= kIconCount; ++id) {
        auto icon =
            static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
        // A picture that cannot load keeps its slot, so the indexes hold.
        if (!icon || ImageList_ReplaceIcon(lists[i], -1, icon) < 0) {
          ImageList_SetImageCount(lists[i], static_cast<UINT>(id));
        }
        if (icon) DestroyIcon(icon);
      }
    }
  });
  return lists[small ? 0 : 1];
}

// An icon of a system picture, owned by the caller (DestroyIcon).
HICON SystemIcon16Or32(int index, bool small) {
  const int size = small ? 16 : 32;
  return static_cast<HICON>(
      LoadImageW(ShellModule(), MAKEINTRESOURCEW(index + 1), IMAGE_ICON, size, size, 0));
}

void Copy(const std::u16string& text, WCHAR* out, size_t capacity) {
  const size_t n = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
}

}  // namespace info_detail
}  // namespace plat

using namespace plat::info_detail;

extern "C" {

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT info_size,
                         UINT flags) {
  if (!path || (info && info_size < sizeof(SHFILEINFOW))) return 0;
  SHFILEINFOW local{};
  SHFILEINFOW* out = info ? info : &local;
  std::string posix;
  bool computer = false;
  if (flags & SHGFI_PIDL) {
    std::u16string target;
    if (!plat::PidlTarget(reinterpret_cast<LPCITEMIDLIST>(path), 0x10002, &target, &computer)) {
      return 0;
    }
    posix = plat::FileNameFromUtf16(target);
  } else {
    posix = plat::PosixPath(path);
    if (posix.empty()) return 0;
  }
  bool folder = false, link = false, readonly = false, exists = true;
  struct stat st {};
  if (computer) {
    folder = true;
  } else if (flags & SHGFI_USEFILEATTRIBUTES) {
    folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    readonly = attributes & FILE_ATTRIBUTE_READONLY;
  } else {
    exists = stat(posix.c_str(), &st) == 0;
    if (!exists) return 0;
    folder = S_ISDIR(st.st_mode);
    readonly = (st.st_mode & 0222) == 0;
    // Only the attributes tell links apart: lists of folders ask for names
    // and icons of thousands of entries and skip the two looks.
    if (flags & SHGFI_ATTRIBUTES) {
      struct stat lst {};
      std::u16string unused;
      link = (lstat(posix.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) ||
             plat::ResolveShellLink(plat::FileNameToUtf16(posix), &unused);
    }
  }
  const std::string name = LastPart(posix);
  std::u16string display = plat::DisplayFileName(plat::FileNameToUtf16(name));
  SystemIcon icon = folder ? kIconFolder : kIconFile;
  if (computer) {
    display = u"Computer";
    icon = kIconComputer;
  } else if (folder && !(flags & SHGFI_USEFILEATTRIBUTES)) {
    std::u16string title;
    if (SpecialOf(posix, &title, &icon)) {
      display = title;
    } else if (IsMountPoint(posix, st)) {
      icon = VolumeIcon(GetDriveTypeW(plat::FileNameToUtf16(posix).c_str()));
    }
  } else if (!folder) {
    const std::string ext = Lower(ExtensionOf(name));
    for (const ExtensionIcon& e : kExtensionIcons)
      if (ext == e.extension) icon = e.icon;
  }
  if (folder && icon == kIconFolder && (flags & SHGFI_OPENICON)) icon = kIconOpenFolder;

  if (flags & SHGFI_DISPLAYNAME) Copy(display, out->szDisplayName, MAX_PATH);
  if (flags & SHGFI_TYPENAME) {
    Copy(computer ? u"System Folder" : TypeName(name, folder), out->szTypeName, 80);
  }
  if (flags & SHGFI_ATTRIBUTES) {
    DWORD a = 0;
    if (folder) a |= SFGAO_FOLDER;
    if (!computer) a |= SFGAO_FILESYSTEM;
    if (link) a |= SFGAO_LINK;
    if (!name.empty() && name[0] == '.' && name != "/") a |= SFGAO_HIDDEN;
    if (readonly) a |= SFGAO_READONLY;
    out->dwAttributes = a;
  }
  if (flags & SHGFI_EXETYPE) return 0;
  out->iIcon = icon;
  if (flags & SHGFI_ICON) out->hIcon = SystemIcon16Or32(icon, flags & SHGFI_SMALLICON);
  if (flags & SHGFI_SYSICONINDEX) {
    return reinterpret_cast<DWORD_PTR>(SystemList(flags & SHGFI_SMALLICON));
  }
  return 1;
}

}  // extern "C"
