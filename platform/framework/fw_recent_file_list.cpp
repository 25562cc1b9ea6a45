#include "platform/framework/fw_recent_file_list.h"

#include <algorithm>

#include "base/kl_file.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/internal/fw_path.h"
#include "platform/win/win_menu.h"

namespace fw_recent {
namespace {

std::u16string U16(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

std::u16string Number(int n) {
  std::u16string out;
  const std::string digits = std::to_string(n);
  for (char c : digits) out.push_back(static_cast<char16_t>(c));
  return out;
}

}  // namespace
}  // namespace fw_recent

using fw_recent::Number;
using fw_recent::U16;

FwRecentFileList::FwRecentFileList(UINT first_id, const char16_t* section,
                                   const char16_t* entry_format, int size, int max_display_length)
    : first_id_(first_id),
      section_(section ? section : u""),
      format_(entry_format ? entry_format : u""),
      max_display_length_(max_display_length),
      entries_(static_cast<size_t>(std::clamp(size, 1, kMaxSize))) {}

CKL_WideString FwRecentFileList::operator[](int index) const {
  if (index < 0 || index >= GetSize()) return CKL_WideString();
  const std::u16string& entry = entries_[static_cast<size_t>(index)];
  return CKL_WideString(entry.c_str(), static_cast<int>(entry.size()));
}

std::u16string FwRecentFileList::EntryName(int index) const {
  std::u16string name = format_;
  const size_t at = name.find(u"%d");
  if (at == std::u16string::npos)
    name += Number(index + 1);
  else
    name.replace(at, 2, Number(index + 1));
  return name;
}

void FwRecentFileList::Add(const char16_t* path) {
  if (!path || !*path) return;
  const std::u16string full = U16(FwFullPath(CKL_WideString(path)));
  // Exact comparison: two spellings that differ in case are two files.
  auto same = std::find(entries_.begin(), entries_.end(), full);
  if (same == entries_.end()) same = entries_.end() - 1;  // the oldest drops out
  std::rotate(entries_.begin(), same, same + 1);
  entries_.front() = full;
}

void FwRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  entries_.erase(entries_.begin() + index);
  entries_.emplace_back();
}

void FwRecentFileList::ReadList() {
  FwApp* app = FwGetApp();
  if (!app) return;
  for (int i = 0; i < GetSize(); ++i) {
    const std::u16string name = EntryName(i);
    const CKL_WideString value = app->GetProfileString(section_.c_str(), name.c_str(), u"");
    std::u16string text = U16(value);
    if (text.size() > static_cast<size_t>(kMaxValueLength) ||
        text.find(u'\0') != std::u16string::npos)
      text.clear();
    entries_[static_cast<size_t>(i)] = text;
  }
}

void FwRecentFileList::WriteList() {
  FwApp* app = FwGetApp();
  if (!app) return;
  for (int i = 0; i < GetSize(); ++i) {
    const std::u16string name = EntryName(i);
    const std::u16string& entry = entries_[static_cast<size_t>(i)];
    app->WriteProfileString(section_.c_str(), name.c_str(),
                            entry.empty() ? nullptr : entry.c_str());
  }
}

BOOL FwRecentFileList::GetDisplayName(CKL_WideString& out, int index,
                                      const char16_t* current_folder, BOOL at_least_name) const {
  (void)at_least_name;  // the name is never cut, so both ways show it whole
  if (index < 0 || index >= GetSize() || entries_[static_cast<size_t>(index)].empty()) return FALSE;
  std::u16string path = entries_[static_cast<size_t>(index)];
  std::u16string folder = current_folder ? current_folder : u"";
  while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  if (!folder.empty() && path.size() > folder.size() + 1 &&
      path.compare(0, folder.size(), folder) == 0 &&
      (path[folder.size()] == u'/' || folder == u"/"))
    path.erase(0, folder == u"/" ? 1 : folder.size() + 1);

  const size_t limit = static_cast<size_t>(std::max(0, max_display_length_));
  if (path.size() > limit) {
    // Folders: ["", "home", "user", ...] for an absolute path.
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find(u'/', start)) != std::u16string::npos; start = slash + 1)
      parts.push_back(path.substr(start, slash - start));
    const std::u16string name = path.substr(start);
    const size_t keep = parts.size() >= 1 && parts[0].empty() ? 2 : 1;  // the first folder
    std::u16string shortened;
    bool fits = false;
    for (size_t drop = 1; keep + drop <= parts.size() && !fits; ++drop) {
      shortened.clear();
      for (size_t i = 0; i < keep && i < parts.size(); ++i) shortened += parts[i] + u"/";
      shortened += u".../";
      for (size_t i = keep + drop; i < parts.size(); ++i) shortened += parts[i] + u"/";
      shortened += name;
      fits = shortened.size() <= limit;
    }
    // Otherwise the name alone, whole even when too long: a cut name
    // could not be told from another file's.
    path = fits ? shortened : name;
  }
  out = KL_DisplayFileName(CKL_WideStringView(path.data(), static_cast<int>(path.size())));
  return TRUE;
}

void FwRecentFileList::UpdateMenu(FwCmdUI* state) {
  if (!state) return;
  HMENU menu = state->m_hMenu;
  if (!menu) {
    // A button or accelerator stands for the list: enabled while it has entries.
    state->Enable(!entries_.front().empty());
    return;
  }
  const UINT last_id = first_id_ + static_cast<UINT>(GetSize()) - 1;
  // The list's items after the first go.
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(menu, i);
    if (id > first_id_ && id <= last_id) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  if (entries_.front().empty()) {
    state->Enable(FALSE);
    return;
  }
  DeleteMenu(menu, first_id_, MF_BYCOMMAND);
  const UINT at = state->m_nIndex;
  int added = 0;
  for (int i = 0; i < GetSize(); ++i) {
    CKL_WideString name;
    if (!GetDisplayName(name, i, nullptr)) continue;
    std::u16string number = Number(i + 1);
    if (i < 9)
      number = u"&" + number;
    else if (i == 9)
      number = u"1&0";
    const std::u16string text = number + u" " + U16(name);
    InsertMenuW(menu, at + static_cast<UINT>(added), MF_STRING | MF_BYPOSITION,
                first_id_ + static_cast<UINT>(i), text.c_str());
    ++added;
  }
  // The caller's walk over the menu goes on after the items put in.
  state->m_nIndex += static_cast<UINT>(added - 1);
  state->m_nIndexMax = static_cast<UINT>(GetMenuItemCount(menu));
  state->m_bEnableChanged = TRUE;
}
