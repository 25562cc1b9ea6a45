#include "platform/testing/folder_dialog_session.h"

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"

namespace plat::test {
namespace {

// The selected item's label, its display name.
std::u16string SelectedLabel(HWND dialog) {
  HWND tree = GetDlgItem(dialog, IDC_BFF_TREE);
  auto* item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return {};
  WCHAR text[MAX_PATH] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

void ClickCentreOf(UiSession& ui, HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  ui.Click(control, {(r.right - r.left) / 2, (r.bottom - r.top) / 2});
}

}  // namespace

WindowMatch FolderDialogMatch() {
  return FromTemplate(IDD_BROWSE_FOLDER, GetModuleHandleW(u"user32.dll"));
}

void AnswerFolderDialog(UiSession& ui, const std::u16string& path) {
  ui.OnModal(FolderDialogMatch(), [path](UiSession& s, HWND dialog) {
    if (path.empty()) {
      ClickCentreOf(s, GetDlgItem(dialog, IDCANCEL));
      return;
    }
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    s.RunUntilIdle();
    HWND edit = GetDlgItem(dialog, IDC_BFF_EDIT);
    const size_t slash = path.find_last_of(u"/\\");
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    // Special folders show titles, not names: typing the path settles those.
    if (SelectedLabel(dialog) != name && IsWindowVisible(edit)) {
      SetWindowTextW(edit, path.c_str());
      s.RunUntilIdle();
    }
    // A refused folder keeps the dialog open: the session then finds no
    // responder and fails the test with the window tree. A loop hands its
    // wait to the session once per wait, so a message wakes it to ask again.
    ClickCentreOf(s, GetDlgItem(dialog, IDOK));
    if (IsWindow(dialog)) PostMessageW(dialog, WM_NULL, 0, 0);
  });
}

}  // namespace plat::test
