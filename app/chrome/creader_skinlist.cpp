#include "app/chrome/creader_skinlist.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "base/kl_encoding.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/utf8_text.h"
#include "platform/win/win_paint.h"

namespace skin_list_detail {

constexpr UINT kClassicName = 63588;
constexpr UINT kFallbackSkinName = 63701;
constexpr char16_t kStartupSkin[] = u"Blue_tv";
// The Classic entry's pictures in the built-in set: the Simplified
// Chinese interface's, then the others', each plain and tabbed.
constexpr KL_UINT32 kClassicChinese = 1547, kClassicChineseTabbed = 1548;
constexpr KL_UINT32 kClassic = 1124, kClassicTabbed = 1125;
constexpr KL_UINT16 kChineseSimplified = 49007;

CReader_SkinList* g_list = nullptr;
std::u16string& FolderOverride() {
  static std::u16string folder;
  return folder;
}

// Skins are found by their folders' and files' names, which are bytes:
// those that are not UTF-8 are carried in the wide forms and given back.
std::string Utf8(const std::u16string& text) { return plat::FileNameFromUtf16(text); }

std::u16string Utf16(const char* text) { return plat::FileNameToUtf16(text); }

// A string of the program, or its English text while none is carried.
std::u16string LoadText(UINT id, const char16_t* fallback) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  if (text.IsEmpty()) return fallback;
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

bool EndsWithXml(const std::string& name) {
  if (name.size() < 4) return false;
  return strcasecmp(name.c_str() + name.size() - 4, ".xml") == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsChineseSimplifiedInterface() {
  if (IReader_ChromeHost* host = Reader_GetChromeHost()) return host->IsChineseSimplifiedUI() != 0;
  return Reader_IsTranslationActive() && Reader_UILanguageId() == kChineseSimplified;
}

bool DrawBitmapAt(HDC dc, HBITMAP bitmap, const RECT& rect) {
  if (!bitmap) return false;
  return DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, DST_BITMAP) != FALSE;
}

}  // namespace skin_list_detail

void Reader_SetSkinList(CReader_SkinList* list) { skin_list_detail::g_list = list; }
CReader_SkinList* Reader_GetSkinList() { return skin_list_detail::g_list; }

void CReader_SkinList::SetSkinsFolderOverride(const std::u16string& folder) {
  skin_list_detail::FolderOverride() = folder;
}

std::u16string CReader_SkinList::GetDefaultSkinsFolder() {
  const std::u16string& override_folder = skin_list_detail::FolderOverride();
  if (!override_folder.empty()) return override_folder;
  const CKL_WideString program = Reader_GetProgramFolder();
  std::u16string folder(static_cast<const char16_t*>(program),
                        static_cast<size_t>(program.GetLength()));
  if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  return folder + u"Skins";
}

CReader_SkinList::CReader_SkinList(int* classic_flag) {
  if (classic_flag) classic_ = classic_flag;
  skins_folder_ = GetDefaultSkinsFolder();
  Refresh();
  if (GetCount() == 1) {
    SetClassicLook(true);
    current_ = 0;
  } else {
    current_ = ChooseStartupSkin();
  }
}

void CReader_SkinList::Refresh() {
  namespace detail = skin_list_detail;
  entries_.clear();
  auto classic = std::make_unique<CReader_SkinEntry>();
  classic->name = detail::LoadText(detail::kClassicName, u"Classic");
  entries_.push_back(std::move(classic));

  const std::string root = detail::Utf8(skins_folder_);
  DIR* dir = opendir(root.c_str());
  if (!dir) return;
  while (const dirent* item = readdir(dir)) {
    if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
    const std::string path = root + "/" + item->d_name;
    if (!detail::IsDirectory(path)) continue;
    ScanFolder(detail::Utf16(path.c_str()));
  }
  closedir(dir);
}

void CReader_SkinList::ScanFolder(const std::u16string& folder) {
  namespace detail = skin_list_detail;
  const std::string root = detail::Utf8(folder);
  DIR* dir = opendir(root.c_str());
  if (!dir) return;
  while (const dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (!detail::EndsWithXml(name)) continue;
    const std::string path = root + "/" + name;
    if (detail::IsDirectory(path)) continue;
    auto entry = std::make_unique<CReader_SkinEntry>();
    entry->name = detail::Utf16(name.substr(0, name.size() - 4).c_str());
    entry->file_path = detail::Utf16(path.c_str());
    entries_.push_back(std::move(entry));
  }
  closedir(dir);
}

int CReader_SkinList::ChooseStartupSkin() {
  namespace detail = skin_list_detail;
  if (IsClassicLook()) return 0;
  const int startup = FindByName(detail::kStartupSkin);
  if (startup >= 0) return startup;
  const std::u16string fallback = detail::LoadText(detail::kFallbackSkinName, u"Blue");
  if (!fallback.empty()) return FindByName(fallback);
  SetClassicLook(true);
  return 0;
}

int CReader_SkinList::FindByName(const std::u16string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->name == name) return static_cast<int>(i);
  return -1;
}

std::u16string CReader_SkinList::GetName(int index) const {
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)]->name
                                          : std::u16string();
}

std::u16string CReader_SkinList::GetFilePath(int index) const {
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)]->file_path
                                          : std::u16string();
}

std::u16string CReader_SkinList::GetSkinFolder(int index) const {
  if (index <= 0 || index >= GetCount()) return {};
  const CReader_SkinEntry& entry = *entries_[static_cast<size_t>(index)];
  // The description's folder: its path less the name and ".xml".
  const size_t cut = entry.name.size() + 4;
  if (entry.file_path.size() < cut) return {};
  return entry.file_path.substr(0, entry.file_path.size() - cut);
}

std::u16string CReader_SkinList::GetCurrentSkinFolder() const {
  const std::u16string path = GetFilePath(current_);
  const size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string CReader_SkinList::GetThumbnailPath(int index, bool tabbed) const {
  if (index < 0 || index >= GetCount()) return {};
  if (index == 0) return entries_[0]->name;
  return GetSkinFolder(index) + (tabbed ? u"TabbedThumbnail.png" : u"Thumbnail.png");
}

bool CReader_SkinList::DrawThumbnail(HDC dc, int index, const RECT& rect, bool tabbed) const {
  namespace detail = skin_list_detail;
  if (index < 0 || index > GetCount()) return false;
  const std::u16string path = GetThumbnailPath(index, tabbed);
  if (path.empty()) return false;
  if (index == 0) {
    KL_UINT32 id = tabbed ? detail::kClassicTabbed : detail::kClassic;
    if (detail::IsChineseSimplifiedInterface())
      id = tabbed ? detail::kClassicChineseTabbed : detail::kClassicChinese;
    HBITMAP section = Reader_LoadPictureSection(id);
    const bool drawn = detail::DrawBitmapAt(dc, section, rect);
    if (section) DeleteObject(section);
    return drawn;
  }
  CReader_PngImage picture;
  if (!picture.LoadFromFile(path.c_str())) return false;
  return detail::DrawBitmapAt(dc, static_cast<HBITMAP>(picture.GetSafeHandle()), rect);
}

int CReader_SkinList::Apply(int index) {
  current_ = index;
  Reader_RegisterStyleClasses();
  if (index != 0) {
    SetClassicLook(false);
    KitVisualManager::SetDefaultManager(&CReaderStyle::kClass);
  } else {
    SetClassicLook(true);
    KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass);
  }
  if (IReader_ChromeHost* host = Reader_GetChromeHost()) host->NotifyLookChanged();
  return 1;
}

bool CReader_SkinList::DeleteSkin(int index) {
  if (index < 0 || index >= GetCount()) return false;
  // The folder is the path less its separator, the name and ".xml".
  const CReader_SkinEntry& entry = *entries_[static_cast<size_t>(index)];
  const size_t cut = entry.name.size() + 5;
  if (entry.file_path.size() <= cut) return false;
  const std::u16string folder = entry.file_path.substr(0, entry.file_path.size() - cut);
  const bool deleted = DeleteFolderTree(folder);
  entries_.erase(entries_.begin() + index);
  return deleted;
}

bool CReader_SkinList::DeleteFolderTree(const std::u16string& path) {
  namespace detail = skin_list_detail;
  const std::string root = detail::Utf8(path);
  struct stat info {};
  if (lstat(root.c_str(), &info) != 0) return false;
  // A link is removed as a link: what it points to is not the skin's.
  if (!S_ISDIR(info.st_mode)) return unlink(root.c_str()) == 0;
  chmod(root.c_str(), info.st_mode | S_IRWXU);
  if (DIR* dir = opendir(root.c_str())) {
    while (const dirent* item = readdir(dir)) {
      if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
      const std::string child = root + "/" + item->d_name;
      struct stat child_info {};
      if (lstat(child.c_str(), &child_info) != 0) continue;
      if (S_ISDIR(child_info.st_mode)) {
        chmod(child.c_str(), child_info.st_mode | S_IRWXU);
        DeleteFolderTree(detail::Utf16(child.c_str()));
      } else {
        unlink(child.c_str());
      }
    }
    closedir(dir);
  }
  return rmdir(root.c_str()) == 0;
}

bool CReader_SkinList::IsSkinMissing() const {
  if (IsClassicLook()) return false;
  auto* style = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance());
  return style ? style->IsNoSkin() : true;
}

bool CReader_SkinList::IsSkinIncomplete() const {
  if (IsClassicLook()) return false;
  auto* style = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance());
  return style ? style->IsImagesIncomplete() : true;
}
