// The file dialog's view: the list's container, the list view's columns
// and rows (names, sizes, types, dates, the system icons) and the look-in
// combo's places drawn with their icons.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/file_dialog_state.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_time.h"
#include "platform/win/win.h"

namespace plat::commdlg::file_dialog {

// The list's container: sizes the list to itself and passes the list's
// notifications on to the file dialog.
LRESULT ListHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      HWND list = GetDlgItem(hwnd, kListId);
      if (list) MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    }
    case WM_NOTIFY:
    case WM_COMMAND:
      return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    case WM_SETFOCUS: {
      HWND list = GetDlgItem(hwnd, kListId);
      if (list) SetFocus(list);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void RegisterListHost() {
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ListHostProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kListHostClass;
    wc.style = CS_GLOBALCLASS;
    RegisterClassExW(&wc);
    return true;
  }();
  (void)done;
}

std::pair<int, std::u16string> TypeOf(FileDialog& d, const FolderEntry& row) {
  std::u16string key = u"/";
  if (!row.is_folder) {
    const size_t dot = row.name.rfind(u'.');
    key = dot == std::u16string::npos || dot == 0 ? u"" : row.name.substr(dot);
    for (char16_t& c : key) c = static_cast<char16_t>(c < 128 ? std::tolower(c) : c);
  }
  auto it = d.type_cache.find(key);
  if (it != d.type_cache.end()) return it->second;
  SHFILEINFOW info{};
  const std::u16string probe = row.is_folder ? u"folder" : u"file" + key;
  SHGetFileInfoW(probe.c_str(), row.is_folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL,
                 &info, sizeof info,
                 SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  std::u16string type;
  if (row.is_folder)
    type = LoadText(IDS_FILE_TYPE_FOLDER);
  else if (key.size() > 1) {
    std::u16string ext = key.substr(1);
    for (char16_t& c : ext) c = static_cast<char16_t>(c < 128 ? std::toupper(c) : c);
    type = Format(IDS_FILE_TYPE_EXTENSION, ext);
  } else {
    type = LoadText(IDS_FILE_TYPE_FILE);
  }
  return d.type_cache[key] = {info.iIcon, type};
}

std::u16string SizeText(const FolderEntry& row) {
  if (row.is_folder) return u"";
  const unsigned long long kb = (row.size + 1023) / 1024;
  return Utf8ToUtf16(std::to_string(kb) + " KB");
}

std::u16string DateText(long long seconds) {
  if (seconds <= 0) return u"";
  // Seconds since 1970 to the 100 ns ticks since 1601 of a FILETIME.
  const unsigned long long ticks =
      (static_cast<unsigned long long>(seconds) + 11644473600ULL) * 10000000ULL;
  FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  FILETIME local{};
  SYSTEMTIME t{};
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return u"";
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute);
  return Utf8ToUtf16(text);
}

void SetSubItem(HWND list, int item, int sub, const std::u16string& text) {
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = const_cast<LPWSTR>(text.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
}

void FillList(FileDialog& d) {
  d.filling = true;
  SendMessageW(d.list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(d.list, LVM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < d.rows.size(); ++i) {
    const FolderEntry& row = d.rows[i];
    const auto [icon, type] = TypeOf(d, row);
    // The row keeps the name's carried bytes; the list shows what it can.
    std::u16string shown = DisplayFileName(row.name);
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    it.iItem = static_cast<int>(i);
    it.pszText = shown.data();
    it.iImage = icon;
    it.lParam = static_cast<LPARAM>(i);
    const int at =
        static_cast<int>(SendMessageW(d.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    if (at < 0) continue;
    SetSubItem(d.list, at, 1, SizeText(row));
    SetSubItem(d.list, at, 2, type);
    SetSubItem(d.list, at, 3, DateText(row.modified));
  }
  SendMessageW(d.list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(d.list, nullptr, TRUE);
  d.filling = false;
}

// The volumes, as the computer's rows.
std::vector<FolderEntry> Volumes() {
  std::vector<FolderEntry> rows;
  WCHAR buffer[4096] = {};
  const DWORD n = GetLogicalDriveStringsW(4096, buffer);
  if (n == 0 || n >= 4096) return rows;
  for (const WCHAR* p = buffer; *p; p += std::char_traits<char16_t>::length(p) + 1) {
    std::u16string path = p;
    if (path.size() > 1 && path.back() == u'/') path.pop_back();
    rows.push_back(FolderEntry{path, true, 0, 0});
  }
  return rows;
}

int PlaceIcon(const std::u16string& path) {
  SHFILEINFOW info{};
  if (!path.empty()) {
    SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    return info.iIcon;
  }
  PIDLIST_ABSOLUTE computer = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer) != S_OK) return 0;
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(computer), 0, &info, sizeof info,
                 SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  ILFree(computer);
  return info.iIcon;
}

// The look-in combo's entries: icon and name, the chain's folders indented
// in the list (not in the closed field).
void DrawPlace(const FileDialog& d, const DRAWITEMSTRUCT& item) {
  if (item.itemID >= d.places.size()) return;
  const Place& place = d.places[item.itemID];
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int indent = (item.itemState & ODS_COMBOBOXEDIT) ? 0 : place.depth * 8;
  const int height = r.bottom - r.top;
  if (d.small_icons)
    ImageList_Draw(d.small_icons, place.icon, item.hDC, r.left + 2 + indent,
                   r.top + (height - 16) / 2, ILD_TRANSPARENT);
  r.left += 22 + indent;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(item.hDC, place.label.c_str(), static_cast<int>(place.label.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void FillPlaces(FileDialog& d) {
  d.places.clear();
  // The chain from the root down to the folder shown.
  std::vector<std::u16string> chain;
  for (std::u16string f = d.folder; !f.empty(); f = ParentOf(f)) chain.push_back(f);
  std::reverse(chain.begin(), chain.end());
  d.places.push_back({LoadText(IDS_FILE_PLACE_COMPUTER), u""});
  int selected = d.folder.empty() ? 0 : -1;
  for (size_t i = 0; i < chain.size(); ++i) {
    const std::u16string& f = chain[i];
    const std::u16string label =
        DisplayFileName(f == u"/" ? f : f.substr(f.find_last_of(u'/') + 1));
    d.places.push_back({label, f, static_cast<int>(i) + 1});
    if (i + 1 == chain.size()) selected = static_cast<int>(d.places.size()) - 1;
  }
  const std::pair<int, UINT> specials[] = {{CSIDL_PROFILE, IDS_FILE_PLACE_HOME},
                                           {CSIDL_DESKTOPDIRECTORY, IDS_FILE_PLACE_DESKTOP},
                                           {CSIDL_PERSONAL, IDS_FILE_PLACE_DOCUMENTS}};
  for (const auto& [csidl, label] : specials) {
    const std::u16string path = SpecialFolder(csidl);
    if (!path.empty()) d.places.push_back({LoadText(label), path});
  }
  for (const FolderEntry& v : Volumes()) d.places.push_back({DisplayFileName(v.name), v.name});
  for (Place& p : d.places) p.icon = PlaceIcon(p.path);
  HWND combo = GetDlgItem(d.dialog, cmb2);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const Place& p : d.places)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.label.c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void SetUpList(FileDialog& d) {
  HWND host = GetDlgItem(d.dialog, lst2);
  RECT r{};
  GetClientRect(host, &r);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS |
                LVS_SHAREIMAGELISTS;
  if (!(d.flags & OFN_ALLOWMULTISELECT)) style |= LVS_SINGLESEL;
  d.list =
      CreateWindowExW(WS_EX_CLIENTEDGE, u"SysListView32", u"", style, 0, 0, r.right, r.bottom, host,
                      reinterpret_cast<HMENU>(static_cast<uintptr_t>(kListId)), nullptr, nullptr);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(d.dialog, WM_GETFONT, 0, 0));
  if (font) SendMessageW(d.list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(d.list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SHFILEINFOW info{};
  const auto images =
      SHGetFileInfoW(u"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  d.small_icons = reinterpret_cast<HIMAGELIST>(images);
  if (images) SendMessageW(d.list, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<LPARAM>(images));
  const std::pair<UINT, int> columns[] = {{IDS_FILE_COLUMN_NAME, 150},
                                          {IDS_FILE_COLUMN_SIZE, 70},
                                          {IDS_FILE_COLUMN_TYPE, 90},
                                          {IDS_FILE_COLUMN_DATE, 110}};
  for (int i = 0; i < 4; ++i) {
    std::u16string title = LoadText(columns[i].first);
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    c.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    c.cx = columns[i].second;
    c.pszText = title.data();
    c.iSubItem = i;
    SendMessageW(d.list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
  }
}

}  // namespace plat::commdlg::file_dialog
