// GetOpenFileNameW and GetSaveFileNameW: an ordinary "#32770" dialog from
// the library's pack, its file list a report-view list view (control 1)
// inside a container with id lst2, driven by the name handling of
// file_dialog_names.cpp. A caller's hook and child template become a child
// dialog hearing CDN_* notifications; CDM_* messages to the file dialog
// answer it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/commdlg_init.h"
#include "platform/commdlg/file_dialog_names.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/system/win_time.h"
#include "platform/win/win.h"
#include "platform/win/win_owner_draw.h"

namespace plat::commdlg {
namespace {

constexpr int kListId = 1;  // the list view inside lst2, as callers find it
constexpr WCHAR kListHostClass[] = u"FileListHost";

HMODULE PackModule() { return GetModuleHandleW(u"user32.dll"); }

std::u16string LoadText(UINT id) {
  WCHAR buffer[512] = {};
  LoadStringW(PackModule(), id, buffer, 512);
  return buffer;
}

std::u16string Format(UINT id, const std::u16string& arg) {
  std::u16string text = LoadText(id);
  const size_t at = text.find(u"%s");
  if (at != std::u16string::npos) text.replace(at, 2, arg);
  return text;
}

std::u16string WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(std::max(n, 0)) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

std::u16string CurrentDirectory() {
  WCHAR buffer[4096] = {};
  const DWORD n = GetCurrentDirectoryW(4096, buffer);
  return n > 0 && n < 4096 ? std::u16string(buffer, n) : std::u16string();
}

std::u16string SpecialFolder(int csidl) {
  WCHAR path[MAX_PATH] = {};
  return SHGetFolderPathW(nullptr, csidl, nullptr, 0, path) == S_OK ? std::u16string(path)
                                                                    : std::u16string();
}

std::u16string ParentOf(const std::u16string& folder) {
  if (folder == u"/") return u"";  // above the root: the computer
  const size_t slash = folder.find_last_of(u'/');
  if (slash == std::u16string::npos) return u"";
  return slash == 0 ? u"/" : folder.substr(0, slash);
}

// Up to `size` characters with the terminator into `buffer`; the answer is
// the size needed, terminator included, as the CDM_GET* messages report it.
LRESULT CopyOut(const std::u16string& text, WPARAM size, LPARAM buffer) {
  const size_t needed = text.size() + 1;
  auto* out = reinterpret_cast<WCHAR*>(buffer);
  if (out && size >= needed) std::copy_n(text.c_str(), needed, out);
  return static_cast<LRESULT>(needed);
}

// One look-in entry: a folder of the chain or a place; empty path is the
// computer.
struct Place {
  std::u16string label;
  std::u16string path;
  int depth = 0;  // the chain's folders indent in the drop-down list
  int icon = 0;   // in the system image list
};

// Where each standard control goes when the dialog is sized.
enum Anchor : unsigned { kMoveX = 1, kMoveY = 2, kGrowX = 4, kGrowY = 8 };
struct Anchored {
  HWND hwnd;
  RECT rect;  // in the dialog's client area at the base size
  unsigned anchor;
};

struct FileDialog {
  OPENFILENAMEW* ofn = nullptr;
  bool save = false;
  DWORD flags = 0;
  HWND dialog = nullptr;
  HWND child = nullptr;
  HWND list = nullptr;
  std::vector<FileFilter> filters;  // with a custom filter it is first
  bool has_custom = false;
  std::u16string folder;  // empty: the computer, listing the volumes
  std::u16string typed;   // a wildcard typed in the name box
  std::vector<FolderEntry> rows;
  std::vector<Place> places;
  HIMAGELIST small_icons = nullptr;
  std::u16string def_ext;
  bool has_def_ext = false;
  std::u16string start_name;
  bool filling = false;
  bool selection_pending = false;
  bool initialised = false;
  DWORD error = 0;
  SIZE base{};
  SIZE min_track{};
  std::vector<Anchored> anchored;
  std::map<std::u16string, std::pair<int, std::u16string>> type_cache;  // icon, type name
};

UINT SelectionMessage() {
  static const UINT message = RegisterWindowMessageW(u"PagoryFileDialogSelection");
  return message;
}

thread_local std::map<HWND, FileDialog*> t_dialogs;

FileDialog* Of(HWND dialog) {
  auto it = t_dialogs.find(dialog);
  return it == t_dialogs.end() ? nullptr : it->second;
}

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

HWND NameBox(FileDialog& d) { return GetDlgItem(d.dialog, cmb13); }

// Sends a CDN_* notification to the hook's child dialog; its answer is the
// child's DWLP_MSGRESULT when the hook handled it.
LRESULT Notify(FileDialog& d, UINT code, LPWSTR file = nullptr) {
  if (!d.child || !IsWindow(d.child)) return 0;
  OFNOTIFYW n{};
  n.hdr.hwndFrom = d.dialog;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lpOFN = d.ofn;
  n.pszFile = file;
  return SendMessageW(d.child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

std::u16string ActivePatterns(const FileDialog& d) {
  if (!d.typed.empty()) return d.typed;
  const int at = static_cast<int>(SendDlgItemMessageW(d.dialog, cmb1, CB_GETCURSEL, 0, 0));
  if (at >= 0 && at < static_cast<int>(d.filters.size()))
    return d.filters[static_cast<size_t>(at)].patterns;
  return u"";
}

DWORD FilterIndexOfSelection(const FileDialog& d) {
  const int at = static_cast<int>(SendDlgItemMessageW(d.dialog, cmb1, CB_GETCURSEL, 0, 0));
  if (at < 0) return d.ofn->nFilterIndex;
  return static_cast<DWORD>(d.has_custom ? at : at + 1);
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
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    it.iItem = static_cast<int>(i);
    it.pszText = const_cast<LPWSTR>(row.name.c_str());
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
    const std::u16string label = f == u"/" ? f : f.substr(f.find_last_of(u'/') + 1);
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
  for (const FolderEntry& v : Volumes()) d.places.push_back({v.name, v.name});
  for (Place& p : d.places) p.icon = PlaceIcon(p.path);
  HWND combo = GetDlgItem(d.dialog, cmb2);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const Place& p : d.places)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.label.c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Shows `folder` (empty: the computer). An unreadable folder is reported
// and the dialog stays where it was.
bool Navigate(FileDialog& d, std::u16string folder, bool notify = true) {
  if (!folder.empty()) {
    // "a/b/.." and "a/./b/" show as the folders they are.
    std::filesystem::path path(Utf16ToUtf8(folder));
    std::error_code ec;
    if (path.is_relative()) path = std::filesystem::absolute(path, ec);
    std::string normal = path.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    folder = Utf8ToUtf16(normal);
  }
  std::vector<FolderEntry> rows;
  if (folder.empty()) {
    rows = Volumes();
  } else if (!ListFolder(folder, ActivePatterns(d), d.flags, &rows)) {
    if (d.initialised) {
      MessageBoxW(d.dialog, Format(IDS_FILE_FOLDER_UNREADABLE, folder).c_str(),
                  WindowText(d.dialog).c_str(), MB_OK | MB_ICONWARNING);
    }
    return false;
  }
  d.folder = folder;
  d.rows = std::move(rows);
  // Relative names a caller reads afterwards resolve against the folder shown.
  if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());
  FillList(d);
  FillPlaces(d);
  if (notify) Notify(d, CDN_FOLDERCHANGE);
  return true;
}

void Refilter(FileDialog& d) {
  if (d.folder.empty()) return;
  std::vector<FolderEntry> rows;
  if (!ListFolder(d.folder, ActivePatterns(d), d.flags, &rows)) return;
  d.rows = std::move(rows);
  FillList(d);
}

std::vector<int> SelectedRows(const FileDialog& d) {
  std::vector<int> rows;
  for (int i = -1;;) {
    i = static_cast<int>(
        SendMessageW(d.list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED));
    if (i < 0 || i >= static_cast<int>(d.rows.size())) break;
    rows.push_back(i);
  }
  return rows;
}

void UpdateNameBoxFromSelection(FileDialog& d) {
  d.selection_pending = false;
  const std::vector<int> rows = SelectedRows(d);
  std::vector<std::u16string> names;
  for (int i : rows) {
    const FolderEntry& row = d.rows[static_cast<size_t>(i)];
    // Folders are places to open; callers that take selected folders read
    // them from the list, and the name box's names from its files alone.
    if (row.is_folder || d.folder.empty()) continue;
    names.push_back(row.name);
  }
  if (!names.empty()) SetWindowTextW(NameBox(d), FormatNameBox(names).c_str());
  Notify(d, CDN_SELCHANGE);
}

int Ask(FileDialog& d, UINT id, const std::u16string& name, UINT type) {
  return MessageBoxW(d.dialog, Format(id, name).c_str(), WindowText(d.dialog).c_str(), type);
}

bool Exists(const std::u16string& path, bool* is_folder = nullptr) {
  struct stat st {};
  if (::stat(Utf16ToUtf8(path).c_str(), &st) != 0) return false;
  if (is_folder) *is_folder = S_ISDIR(st.st_mode);
  return true;
}

bool Writable(const std::u16string& path) { return ::access(Utf16ToUtf8(path).c_str(), W_OK) == 0; }

const WCHAR* DefaultExtension(const FileDialog& d) {
  if (d.has_def_ext) return d.def_ext.c_str();
  return d.ofn->lpstrDefExt;
}

// The checks of one chosen name, in the order the user meets them; false
// when the dialog stays open.
bool CheckName(FileDialog& d, const std::u16string& path) {
  const size_t slash = path.find_last_of(u'/');
  const std::u16string parent = slash == 0 ? u"/" : path.substr(0, slash);
  const std::u16string last = path.substr(slash + 1);
  if (last.empty()) {
    Ask(d, IDS_FILE_INVALID_NAME, path, MB_OK | MB_ICONWARNING);
    return false;
  }
  bool is_folder = false;
  const bool exists = Exists(path, &is_folder);
  const bool path_must = (d.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0;
  if (path_must && !Exists(parent)) {
    Ask(d, IDS_FILE_PATH_NOT_FOUND, last, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!exists) {
    if (d.flags & OFN_FILEMUSTEXIST) {
      Ask(d, IDS_FILE_NOT_FOUND, last, MB_OK | MB_ICONWARNING);
      return false;
    }
    if ((d.flags & OFN_CREATEPROMPT) &&
        Ask(d, IDS_FILE_CREATE_PROMPT, last, MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  if (!d.save) return true;
  if (exists && (d.flags & OFN_OVERWRITEPROMPT) &&
      Ask(d, IDS_FILE_REPLACE_PROMPT, last, MB_YESNO | MB_ICONWARNING) != IDYES)
    return false;
  if (exists && (d.flags & OFN_NOREADONLYRETURN) && !Writable(path)) {
    Ask(d, IDS_FILE_READ_ONLY, last, MB_OK | MB_ICONWARNING);
    return false;
  }
  // Whether the folder takes a new file is asked of the system; no test
  // file is written.
  if (!exists && Exists(parent) && !Writable(parent)) {
    Ask(d, IDS_FILE_FOLDER_NOT_WRITABLE, parent, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// A wildcard typed in the name box goes back to the caller's custom filter.
void KeepTypedFilter(FileDialog& d) {
  OPENFILENAMEW& ofn = *d.ofn;
  if (d.typed.empty() || !ofn.lpstrCustomFilter || ofn.nMaxCustFilter < 2) return;
  const WCHAR* end =
      std::find(ofn.lpstrCustomFilter, ofn.lpstrCustomFilter + ofn.nMaxCustFilter, u'\0');
  const size_t description = static_cast<size_t>(end - ofn.lpstrCustomFilter);
  if (description + 1 + d.typed.size() + 2 > ofn.nMaxCustFilter) return;
  std::copy(d.typed.begin(), d.typed.end(), ofn.lpstrCustomFilter + description + 1);
  ofn.lpstrCustomFilter[description + 1 + d.typed.size()] = u'\0';
  ofn.lpstrCustomFilter[description + 2 + d.typed.size()] = u'\0';
}

// `path` as a name below `folder` for a result of several names; a name
// typed with a path of its own keeps it whole.
std::u16string NameBelow(const std::u16string& folder, const std::u16string& path) {
  const std::u16string prefix = folder == u"/" ? folder : folder + u"/";
  return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

void OnOk(FileDialog& d) {
  const std::u16string text = WindowText(NameBox(d));
  // Enter on one selected folder opens it.
  const std::vector<int> selected = SelectedRows(d);
  HWND focus = GetFocus();
  if (selected.size() == 1 && d.rows[static_cast<size_t>(selected[0])].is_folder &&
      (text.empty() || focus == d.list)) {
    const std::u16string& name = d.rows[static_cast<size_t>(selected[0])].name;
    Navigate(d, d.folder.empty() ? name : ResolveName(d.folder, name, nullptr));
    return;
  }
  // The computer holds no files; a folder typed there is still opened.
  TypedName typed = ClassifyTypedName(d.folder.empty() ? u"/" : d.folder, text);
  if (d.folder.empty() && typed.action != TypedNameAction::kOpenFolder) return;
  switch (typed.action) {
    case TypedNameAction::kNothing:
      return;
    case TypedNameAction::kFilter:
      d.typed = typed.names[0];
      Refilter(d);
      return;
    case TypedNameAction::kOpenFolder:
      if (Navigate(d, typed.folder)) SetWindowTextW(NameBox(d), u"");
      return;
    case TypedNameAction::kChoose:
      break;
  }
  if (typed.names.size() > 1 && !(d.flags & OFN_ALLOWMULTISELECT)) {
    Ask(d, IDS_FILE_INVALID_NAME, text, MB_OK | MB_ICONWARNING);
    return;
  }
  std::vector<std::u16string> names;
  for (const std::u16string& name : typed.names) {
    const std::u16string path = ResolveName(d.folder, name, DefaultExtension(d));
    if (!CheckName(d, path)) return;
    names.push_back(typed.names.size() == 1 ? path : NameBelow(d.folder, path));
  }
  OPENFILENAMEW& ofn = *d.ofn;
  ofn.nFilterIndex = FilterIndexOfSelection(d);
  if (!(d.flags & OFN_HIDEREADONLY)) {
    if (IsDlgButtonChecked(d.dialog, chx1) == BST_CHECKED)
      ofn.Flags |= OFN_READONLY;
    else
      ofn.Flags &= ~OFN_READONLY;
  }
  if (!WriteFileResult(ofn, d.folder, names)) {
    d.error = FNERR_BUFFERTOOSMALL;
    EndDialog(d.dialog, IDCANCEL);
    return;
  }
  KeepTypedFilter(d);
  if (Notify(d, CDN_FILEOK, ofn.lpstrFile) != 0) return;  // the hook keeps the dialog open
  // Hidden at once, as a dialog that is done: whoever watches the screen
  // (the test session among them) sees it gone before its loop returns.
  ShowWindow(d.dialog, SW_HIDE);
  EndDialog(d.dialog, IDOK);
}

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

unsigned AnchorOf(int id) {
  switch (id) {
    case lst2:
      return kGrowX | kGrowY;
    case cmb2:
      return kGrowX;
    case IDC_FILE_UP:
      return kMoveX;
    case stc2:
    case stc3:
    case chx1:
      return kMoveY;
    case cmb1:
    case cmb13:
      return kMoveY | kGrowX;
    case IDOK:
    case IDCANCEL:
    case pshHelp:
      return kMoveX | kMoveY;
    default:
      return 0;
  }
}

void SetClientSize(HWND dialog, int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A caller's template may ask for any size; the dialog stays within the
// screen, where it can still be used.
int FitScreen(int pixels, int metric) {
  return std::clamp(pixels, 0, std::max(GetSystemMetrics(metric), 1));
}

// Places the caller's child dialog: around the standard controls when it
// has a stc32 control (they move into its rectangle), else below them.
void PlaceChild(FileDialog& d) {
  RECT client{};
  GetClientRect(d.dialog, &client);
  const int width = client.right, height = client.bottom;
  RECT child{};
  GetWindowRect(d.child, &child);
  const int cw = child.right - child.left, ch = child.bottom - child.top;
  HWND frame = GetDlgItem(d.child, stc32);
  if (frame) {
    const RECT r = ChildRect(d.child, frame);
    for (HWND c = GetWindow(d.dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (c == d.child) continue;
      const RECT cr = ChildRect(d.dialog, c);
      SetWindowPos(c, nullptr, cr.left + r.left, cr.top + r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int w = FitScreen(std::max<int>(cw, r.left + width), SM_CXSCREEN);
    const int h = FitScreen(std::max<int>(ch, r.top + height), SM_CYSCREEN);
    SetWindowPos(d.child, HWND_BOTTOM, 0, 0, w, h, SWP_NOACTIVATE);
    SetClientSize(d.dialog, w, h);
  } else {
    const int w = FitScreen(std::max(width, cw), SM_CXSCREEN);
    const int h = FitScreen(height + std::max(ch, 0), SM_CYSCREEN);
    SetWindowPos(d.child, HWND_BOTTOM, 0, height, w, h - height, SWP_NOACTIVATE);
    SetClientSize(d.dialog, w, h);
  }
}

void RecordLayout(FileDialog& d) {
  RECT client{}, window{};
  GetClientRect(d.dialog, &client);
  GetWindowRect(d.dialog, &window);
  d.base = {client.right, client.bottom};
  d.min_track = {window.right - window.left, window.bottom - window.top};
  d.anchored.clear();
  const bool framed = d.child && GetDlgItem(d.child, stc32);
  for (HWND c = GetWindow(d.dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    unsigned anchor = AnchorOf(GetDlgCtrlID(c));
    if (c == d.child) anchor = framed ? kGrowX | kGrowY : kMoveY | kGrowX;
    if (anchor) d.anchored.push_back({c, ChildRect(d.dialog, c), anchor});
  }
}

void Relayout(FileDialog& d, int width, int height) {
  if (d.base.cx == 0) return;
  const int dx = width - d.base.cx, dy = height - d.base.cy;
  for (const Anchored& a : d.anchored) {
    RECT r = a.rect;
    if (a.anchor & kMoveX) OffsetRect(&r, dx, 0);
    if (a.anchor & kMoveY) OffsetRect(&r, 0, dy);
    if (a.anchor & kGrowX) r.right += dx;
    if (a.anchor & kGrowY) r.bottom += dy;
    SetWindowPos(a.hwnd, nullptr, r.left, r.top, std::max<int>(r.right - r.left, 0),
                 std::max<int>(r.bottom - r.top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

INT_PTR DefaultChildProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The caller's hook as the child dialog's procedure; found through the
// file dialog, the child's parent, from the child's first message on.
INT_PTR HookedChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  const FileDialog* d = Of(GetParent(child));
  if (!d || !(d->flags & OFN_ENABLEHOOK) || !d->ofn->lpfnHook)
    return message == WM_INITDIALOG ? TRUE : FALSE;
  return static_cast<INT_PTR>(d->ofn->lpfnHook(child, message, wParam, lParam));
}

// An empty child for a hook without a template.
struct EmptyChildTemplate {
  DLGTEMPLATE head{
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK, 0, 0, 0, 0, 0, 0};
  WORD menu = 0, cls = 0, title = 0, pad = 0;
};

bool CreateChild(FileDialog& d) {
  OPENFILENAMEW& ofn = *d.ofn;
  const DLGPROC proc = (d.flags & OFN_ENABLEHOOK) ? HookedChildProc : DefaultChildProc;
  const LPARAM param = reinterpret_cast<LPARAM>(&ofn);
  if (d.flags & OFN_ENABLETEMPLATEHANDLE) {
    d.child = CreateDialogIndirectParamW(
        nullptr, static_cast<LPCDLGTEMPLATEW>(GlobalLock(ofn.hInstance)), d.dialog, proc, param);
    GlobalUnlock(ofn.hInstance);
  } else if (d.flags & OFN_ENABLETEMPLATE) {
    d.child = CreateDialogParamW(ofn.hInstance, ofn.lpTemplateName, d.dialog, proc, param);
  } else {
    static const EmptyChildTemplate empty;
    d.child = CreateDialogIndirectParamW(nullptr, &empty.head, d.dialog, proc, param);
  }
  if (!d.child) return false;
  // A template written as a pop-up is still made the file dialog's child.
  const LONG_PTR style = GetWindowLongPtrW(d.child, GWL_STYLE);
  if (!(style & WS_CHILD)) {
    SetWindowLongPtrW(d.child, GWL_STYLE, (style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD);
    SetParent(d.child, d.dialog);
  }
  PlaceChild(d);
  ShowWindow(d.child, SW_SHOWNA);
  return true;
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

void SetUpFilters(FileDialog& d) {
  OPENFILENAMEW& ofn = *d.ofn;
  d.filters.clear();
  d.has_custom = false;
  if (ofn.lpstrCustomFilter && ofn.nMaxCustFilter >= 2) {
    // Read the pair only within the caller's buffer.
    const std::u16string raw(ofn.lpstrCustomFilter, std::min<size_t>(ofn.nMaxCustFilter, 32768));
    const size_t end1 = raw.find(u'\0');
    if (end1 != std::u16string::npos) {
      const size_t end2 = raw.find(u'\0', end1 + 1);
      if (end2 != std::u16string::npos && end2 > end1 + 1) {
        d.filters.push_back({raw.substr(0, end1), raw.substr(end1 + 1, end2 - end1 - 1)});
        d.has_custom = true;
      }
    }
  }
  for (FileFilter& f : ParseFilterList(ofn.lpstrFilter)) d.filters.push_back(std::move(f));
  HWND combo = GetDlgItem(d.dialog, cmb1);
  for (const FileFilter& f : d.filters)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
  int at = 0;
  if (d.has_custom) {
    at = static_cast<int>(ofn.nFilterIndex);
  } else if (ofn.nFilterIndex > 0) {
    at = static_cast<int>(ofn.nFilterIndex) - 1;
  }
  if (at < 0 || at >= static_cast<int>(d.filters.size())) at = 0;
  if (!d.filters.empty()) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  ofn.nFilterIndex = FilterIndexOfSelection(d);
}

BOOL OnInitDialog(HWND dialog, FileDialog& d) {
  d.dialog = dialog;
  t_dialogs[dialog] = &d;
  OPENFILENAMEW& ofn = *d.ofn;
  const std::u16string title = ofn.lpstrTitle
                                   ? std::u16string(ofn.lpstrTitle)
                                   : LoadText(d.save ? IDS_FILE_SAVE_TITLE : IDS_FILE_OPEN_TITLE);
  SetWindowTextW(dialog, title.c_str());
  if (d.save) SetDlgItemTextW(dialog, IDOK, LoadText(IDS_FILE_SAVE_BUTTON).c_str());
  if (d.flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
  CheckDlgButton(dialog, chx1, (ofn.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  if (!(d.flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
  SetUpList(d);
  SetUpFilters(d);
  const StartPoint start = ChooseStartPoint(ofn, CurrentDirectory(), SpecialFolder(CSIDL_PERSONAL));
  if (!Navigate(d, start.folder, false) && !Navigate(d, SpecialFolder(CSIDL_PROFILE), false))
    Navigate(d, u"/", false);
  SetWindowTextW(NameBox(d), start.name.c_str());
  if ((d.flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) &&
      !CreateChild(d)) {
    // The loop has not begun yet: the dialog ends as soon as it runs.
    d.error = CDERR_DIALOGFAILURE;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
  }
  RecordLayout(d);
  d.initialised = true;
  Notify(d, CDN_INITDONE);
  Notify(d, CDN_FOLDERCHANGE);
  SetFocus(NameBox(d));
  return FALSE;  // the focus is set
}

LRESULT OnControlMessage(FileDialog& d, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CDM_GETSPEC:
      return CopyOut(WindowText(NameBox(d)), wParam, lParam);
    case CDM_GETFILEPATH: {
      if (d.folder.empty()) return -1;
      const std::u16string text = WindowText(NameBox(d));
      const std::vector<std::u16string> names = ParseNameBox(text);
      std::u16string path;
      if (names.size() == 1)
        path = ResolveName(d.folder, names[0], nullptr);
      else
        path = (d.folder == u"/" ? d.folder : d.folder + u"/") + text;
      return CopyOut(path, wParam, lParam);
    }
    case CDM_GETFOLDERPATH:
      if (d.folder.empty()) return -1;
      return CopyOut(d.folder, wParam, lParam);
    case CDM_GETFOLDERIDLIST: {
      PIDLIST_ABSOLUTE pidl = nullptr;
      const HRESULT hr = d.folder.empty()
                             ? SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidl)
                             : SHParseDisplayName(d.folder.c_str(), nullptr, &pidl, 0, nullptr);
      if (hr != S_OK || !pidl) return -1;
      const UINT size = ILGetSize(pidl);
      if (lParam && wParam >= size) std::memcpy(reinterpret_cast<void*>(lParam), pidl, size);
      ILFree(pidl);
      return static_cast<LRESULT>(size);
    }
    case CDM_SETCONTROLTEXT: {
      const int id = static_cast<int>(wParam);
      HWND control = id == edt1 || id == cmb13 ? NameBox(d) : GetDlgItem(d.dialog, id);
      if (!control) return 0;
      SetWindowTextW(control, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      return 1;
    }
    case CDM_HIDECONTROL: {
      const int id = static_cast<int>(wParam);
      HWND control = id == edt1 || id == cmb13 ? NameBox(d) : GetDlgItem(d.dialog, id);
      if (!control) return 0;
      ShowWindow(control, SW_HIDE);
      return 1;
    }
    case CDM_SETDEFEXT:
      d.has_def_ext = true;
      d.def_ext = lParam ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : u"";
      return 1;
    default:
      return 0;
  }
}

void OnListNotify(FileDialog& d, const NMHDR& hdr) {
  switch (hdr.code) {
    case LVN_ITEMCHANGED: {
      const auto& nm = reinterpret_cast<const NMLISTVIEW&>(hdr);
      if (d.filling || !((nm.uNewState ^ nm.uOldState) & LVIS_SELECTED)) return;
      if (!d.selection_pending) {
        d.selection_pending = true;
        PostMessageW(d.dialog, SelectionMessage(), 0, 0);
      }
      return;
    }
    case NM_DBLCLK: {
      const auto& nm = reinterpret_cast<const NMITEMACTIVATE&>(hdr);
      if (nm.iItem < 0 || nm.iItem >= static_cast<int>(d.rows.size())) return;
      const FolderEntry& row = d.rows[static_cast<size_t>(nm.iItem)];
      if (row.is_folder) {
        Navigate(d, d.folder.empty() ? row.name : ResolveName(d.folder, row.name, nullptr));
        return;
      }
      if (d.selection_pending) UpdateNameBoxFromSelection(d);
      SendMessageW(d.dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(d.dialog, IDOK)));
      return;
    }
    case NM_RETURN:
      if (d.selection_pending) UpdateNameBoxFromSelection(d);
      SendMessageW(d.dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(d.dialog, IDOK)));
      return;
    default:
      return;
  }
}

INT_PTR FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog(dialog, *reinterpret_cast<FileDialog*>(lParam));
  if (message == WM_MEASUREITEM && wParam == cmb2) {
    // Asked while the combo is made, before the dialog's state exists.
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
    return TRUE;
  }
  FileDialog* d = Of(dialog);
  if (!d) return FALSE;
  if (message == SelectionMessage()) {
    if (d->selection_pending) UpdateNameBoxFromSelection(*d);
    return TRUE;
  }
  if (message >= CDM_FIRST && message <= CDM_SETDEFEXT) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, OnControlMessage(*d, message, wParam, lParam));
    return TRUE;
  }
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (d->selection_pending) UpdateNameBoxFromSelection(*d);
          OnOk(*d);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case pshHelp:
          Notify(*d, CDN_HELP);
          return TRUE;
        case IDC_FILE_UP:
          if (!d->folder.empty()) Navigate(*d, ParentOf(d->folder));
          return TRUE;
        case cmb1:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            d->typed.clear();
            d->ofn->nFilterIndex = FilterIndexOfSelection(*d);
            Refilter(*d);
            Notify(*d, CDN_TYPECHANGE);
          }
          return TRUE;
        case cmb2:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            const int at = static_cast<int>(SendDlgItemMessageW(dialog, cmb2, CB_GETCURSEL, 0, 0));
            if (at >= 0 && at < static_cast<int>(d->places.size()))
              if (!Navigate(*d, d->places[static_cast<size_t>(at)].path)) FillPlaces(*d);
          }
          return TRUE;
        default:
          return FALSE;
      }
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr && hdr->hwndFrom == d->list) OnListNotify(*d, *hdr);
      return FALSE;
    }
    case WM_DRAWITEM:
      if (wParam != cmb2) return FALSE;
      DrawPlace(*d, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) Relayout(*d, LOWORD(lParam), HIWORD(lParam));
      return FALSE;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (d->min_track.cx > 0) info->ptMinTrackSize = {d->min_track.cx, d->min_track.cy};
      return TRUE;
    }
    case WM_NCDESTROY:
      // Last, after the hook's child heard its own WM_DESTROY.
      t_dialogs.erase(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

// Checks what can fail before a window exists; 0 when the record is usable.
DWORD CheckRecord(const OPENFILENAMEW* ofn) {
  if (const DWORD size_error = CheckOpenFileNameSize(ofn)) return size_error;
  const DWORD flags = ofn->Flags;
  if ((flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) return CDERR_NOHOOK;
  if (flags & OFN_ENABLETEMPLATEHANDLE) {
    if (!ofn->hInstance) return CDERR_NOHINSTANCE;
    // A template in a global block is parsed within the block before the
    // dialog manager reads it; other memory (a locked resource) is trusted
    // as the indirect dialog calls trust it.
    const bool in_block = GlobalFlags(ofn->hInstance) != GMEM_INVALID_HANDLE;
    const SIZE_T size = in_block ? GlobalSize(ofn->hInstance) : 0;
    const void* bytes = GlobalLock(ofn->hInstance);
    bool ok = bytes != nullptr;
    if (ok && in_block) {
      DialogTemplate t;
      ok = ParseDialogTemplate(ResourceBytes(static_cast<const uint8_t*>(bytes), size), &t);
    }
    GlobalUnlock(ofn->hInstance);
    if (!ok) return CDERR_LOADRESFAILURE;
  } else if (flags & OFN_ENABLETEMPLATE) {
    if (!ofn->hInstance) return CDERR_NOHINSTANCE;
    if (!ofn->lpTemplateName) return CDERR_NOTEMPLATE;
    if (!FindResourceW(ofn->hInstance, ofn->lpTemplateName, RT_DIALOG)) return CDERR_FINDRESFAILURE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) return CDERR_INITIALIZATION;
  return 0;
}

BOOL RunFileDialog(OPENFILENAMEW* ofn, bool save) {
  InitCommonDialogs();
  SetCommDlgExtendedError(0);
  if (const DWORD error = CheckRecord(ofn)) {
    SetCommDlgExtendedError(error);
    return FALSE;
  }
  RegisterListHost();
  FileDialog d;
  d.ofn = ofn;
  d.save = save;
  d.flags = ofn->Flags | OFN_EXPLORER;
  const std::u16string start_dir = CurrentDirectory();
  if (ofn->hwndOwner && !IsWindow(ofn->hwndOwner)) {
    SetCommDlgExtendedError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  const INT_PTR answer =
      DialogBoxParamW(PackModule(), MAKEINTRESOURCEW(IDD_FILE_DIALOG), ofn->hwndOwner,
                      FileDialogProc, reinterpret_cast<LPARAM>(&d));
  if ((d.flags & OFN_NOCHANGEDIR) && !start_dir.empty()) SetCurrentDirectoryW(start_dir.c_str());
  if (answer == IDOK) return TRUE;
  if (answer == -1 && !d.error) d.error = CDERR_DIALOGFAILURE;
  SetCommDlgExtendedError(d.error);
  return FALSE;
}

}  // namespace
}  // namespace plat::commdlg

extern "C" {

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) { return plat::commdlg::RunFileDialog(ofn, false); }

BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) { return plat::commdlg::RunFileDialog(ofn, true); }

}  // extern "C"
