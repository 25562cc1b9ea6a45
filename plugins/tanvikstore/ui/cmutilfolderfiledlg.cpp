#include "plugins/tanvikstore/ui/cmutilfolderfiledlg.h"

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"
#include "plugins/tanvikstore/ui/store_import.h"

namespace {

constexpr int kShellView = lst2;  // 1121
constexpr int kShellList = 1;
constexpr int kNameBox = cmb13;

struct PickerState {
  std::u16string folder;
  WNDPROC old_proc = nullptr;
  HWND dialog = nullptr;
};

PickerState& Picker() {
  static PickerState state;
  return state;
}

std::u16string Trim(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::u16string WindowText(HWND window) {
  if (!window) return {};
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

std::u16string ItemText(HWND list, int index) {
  char16_t text[1024] = {};
  LVITEMW item{};
  item.pszText = text;
  item.cchTextMax = 1024;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return text;
}

std::u16string FolderWithSeparator() {
  std::u16string folder = Picker().folder;
  if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  return folder;
}

// At most limit names between double quotes; an unquoted text longer than
// 4 units is the only name.
std::vector<std::u16string> SplitNames(const std::u16string& text, int limit) {
  std::vector<std::u16string> names;
  size_t at = 0;
  while (static_cast<int>(names.size()) < limit) {
    const size_t open = text.find(u'"', at);
    const size_t close = open == std::u16string::npos ? open : text.find(u'"', open + 1);
    if (close == std::u16string::npos) {
      if (names.empty() && text.size() > 4) names.push_back(text);
      break;
    }
    names.push_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return names;
}

// A folder typed into the name box with nothing selected: OK goes there,
// as the dialog's own OK does.
bool TypedFolder(HWND dialog) {
  HWND list = GetDlgItem(GetDlgItem(dialog, kShellView), kShellList);
  if (list && SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) > 0) return false;
  const std::u16string text = Trim(WindowText(GetDlgItem(dialog, kNameBox)));
  if (text.empty()) return false;
  const bool absolute = text[0] == u'/' || text[0] == u'\\';
  return Store_IsFolder(absolute ? text : FolderWithSeparator() + text);
}

// The OK of the dialog: collects the picks and ends it, or leaves it open.
void CollectPicks(HWND dialog) {
  std::vector<LocalImportItem>& picked = Store_PickedItems();
  picked.clear();
  HWND list = GetDlgItem(GetDlgItem(dialog, kShellView), kShellList);
  if (!list) return;
  const int selected = static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
  if (selected <= 0) return;
  const std::u16string folder = FolderWithSeparator();
  const std::vector<std::u16string> names =
      SplitNames(Trim(WindowText(GetDlgItem(dialog, kNameBox))), selected);
  size_t next = 0;
  for (int index = static_cast<int>(
           SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       index >= 0; index = static_cast<int>(SendMessageW(
                       list, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED))) {
    const std::u16string item = ItemText(list, index);
    if (!item.empty() && Store_IsFolder(folder + item)) {
      Store_AddPickedFolder(folder + item);
      continue;
    }
    if (next >= names.size()) continue;
    const std::u16string path = folder + names[next++];
    if (Store_PathExists(path) && !Store_IsFolder(path)) Store_AddPickedFile(path);
  }
  EndDialog(dialog, IDOK);
}

}  // namespace

LRESULT Store_PickerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK && !TypedFolder(dialog)) {
    CollectPicks(dialog);
    return 0;
  }
  return CallWindowProcW(Picker().old_proc, dialog, message, wParam, lParam);
}

CMutilFolderFileDlg::CMutilFolderFileDlg(LPCWSTR default_ext, LPCWSTR file_name, DWORD flags,
                                         LPCWSTR filter, FwWnd* parent, size_t max_file)
    : FwFileDialog(TRUE, default_ext, file_name,
                   flags | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING, filter, parent),
      buffer_(max_file, u'\0') {
  m_ofn.lpstrFile = buffer_.data();
  m_ofn.nMaxFile = static_cast<DWORD>(buffer_.size());
}

CMutilFolderFileDlg::~CMutilFolderFileDlg() {
  PickerState& state = Picker();
  if (state.dialog && state.old_proc && IsWindow(state.dialog))
    SetWindowLongPtrW(state.dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.old_proc));
  state.dialog = nullptr;
  state.old_proc = nullptr;
}

const std::u16string& CMutilFolderFileDlg::CurrentFolder() { return Picker().folder; }

void CMutilFolderFileDlg::OnInitDone() {
  PickerState& state = Picker();
  state.folder = Store_Text(GetFolderPath());
  HWND dialog = ::GetParent(m_hWnd);
  if (!dialog) return;
  state.dialog = dialog;
  state.old_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Store_PickerDialogProc)));
  RECT rect{}, screen{};
  ::GetWindowRect(dialog, &rect);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ::SetWindowPos(dialog, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMutilFolderFileDlg::OnFolderChange() { Picker().folder = Store_Text(GetFolderPath()); }

BOOL CMutilFolderFileDlg::OnFileNameOK() {
  HWND dialog = ::GetParent(m_hWnd);
  if (!dialog) {
    MessageBeep(MB_ICONQUESTION);
    return TRUE;
  }
  HWND list = ::GetDlgItem(::GetDlgItem(dialog, kShellView), kShellList);
  if (!list) return FALSE;
  const int selected = static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
  if (selected <= 0) return FALSE;
  const std::u16string name = WindowText(::GetDlgItem(dialog, kNameBox)).substr(0, 260);
  if (selected == 1 && !name.empty()) {
    Store_AddPickedFile(FolderWithSeparator() + name);
    return FALSE;
  }
  MessageBeep(MB_ICONQUESTION);
  return TRUE;
}
