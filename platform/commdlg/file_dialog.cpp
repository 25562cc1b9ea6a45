// GetOpenFileNameW and GetSaveFileNameW: an ordinary "#32770" dialog from
// the library's pack, its file list a report-view list view (control 1)
// inside a container with id lst2, driven by the name handling of
// file_dialog_names.cpp. This file holds the dialog's procedure:
// navigation, selection, the OK checks and results, the CDN_* notifications
// to a caller's hook and the CDM_* answers.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/commdlg_init.h"
#include "platform/commdlg/file_dialog_names.h"
#include "platform/commdlg/file_dialog_state.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::commdlg::file_dialog {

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

UINT SelectionMessage() {
  static const UINT message = RegisterWindowMessageW(u"PagoryFileDialogSelection");
  return message;
}

thread_local std::map<HWND, FileDialog*> t_dialogs;

FileDialog* Of(HWND dialog) {
  auto it = t_dialogs.find(dialog);
  return it == t_dialogs.end() ? nullptr : it->second;
}

HWND NameBox(FileDialog& d) { return GetDlgItem(d.dialog, cmb13); }

// Puts names in the name box as they can be shown.
void SetNameBox(FileDialog& d, const std::u16string& names) {
  d.name_box_names = names;
  d.name_box_shown = DisplayFileName(names);
  SetWindowTextW(NameBox(d), d.name_box_shown.c_str());
}

// The name box's names: those the dialog put there while the user has not
// changed them, else what the user typed.
std::u16string NameBoxNames(FileDialog& d) {
  const std::u16string text = WindowText(NameBox(d));
  return text == d.name_box_shown ? d.name_box_names : text;
}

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

// Shows `folder` (empty: the computer). An unreadable folder is reported
// and the dialog stays where it was.
bool Navigate(FileDialog& d, std::u16string folder, bool notify = true) {
  if (!folder.empty()) {
    // "a/b/.." and "a/./b/" show as the folders they are.
    std::filesystem::path path(FileNameFromUtf16(folder));
    std::error_code ec;
    if (path.is_relative()) path = std::filesystem::absolute(path, ec);
    std::string normal = path.lexically_normal().native();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    folder = FileNameToUtf16(normal);
  }
  std::vector<FolderEntry> rows;
  if (folder.empty()) {
    rows = Volumes();
  } else if (!ListFolder(folder, ActivePatterns(d), d.flags, &rows)) {
    if (d.initialised) {
      MessageBoxW(d.dialog, Format(IDS_FILE_FOLDER_UNREADABLE, DisplayFileName(folder)).c_str(),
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
  if (!names.empty()) SetNameBox(d, FormatNameBox(names));
  Notify(d, CDN_SELCHANGE);
}

int Ask(FileDialog& d, UINT id, const std::u16string& name, UINT type) {
  return MessageBoxW(d.dialog, Format(id, DisplayFileName(name)).c_str(),
                     WindowText(d.dialog).c_str(), type);
}

bool Exists(const std::u16string& path, bool* is_folder = nullptr) {
  struct stat st {};
  if (::stat(FileNameFromUtf16(path).c_str(), &st) != 0) return false;
  if (is_folder) *is_folder = S_ISDIR(st.st_mode);
  return true;
}

bool Writable(const std::u16string& path) {
  return ::access(FileNameFromUtf16(path).c_str(), W_OK) == 0;
}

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
  const std::u16string text = NameBoxNames(d);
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
      if (Navigate(d, typed.folder)) SetNameBox(d, u"");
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
  EndDialog(d.dialog, IDOK);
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
  SetNameBox(d, start.name);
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
      return CopyOut(NameBoxNames(d), wParam, lParam);
    case CDM_GETFILEPATH: {
      if (d.folder.empty()) return -1;
      const std::u16string text = NameBoxNames(d);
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
      const LPCWSTR text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      if (id == edt1 || id == cmb13) {
        SetNameBox(d, text);
        return 1;
      }
      HWND control = GetDlgItem(d.dialog, id);
      if (!control) return 0;
      SetWindowTextW(control, text);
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

}  // namespace plat::commdlg::file_dialog

extern "C" {

BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) {
  return plat::commdlg::file_dialog::RunFileDialog(ofn, false);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) {
  return plat::commdlg::file_dialog::RunFileDialog(ofn, true);
}

}  // extern "C"
