#include "platform/testing/commdlg_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/controls_session.h"

namespace plat::test {
namespace {

std::u16string TextOf(HWND hwnd) {
  WCHAR text[2048] = {};
  GetWindowTextW(hwnd, text, 2048);
  return text;
}

HWND ListOf(HWND dialog) { return GetDlgItem(GetDlgItem(dialog, lst2), 1); }

int FindRow(HWND list, const std::u16string& name) {
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[1024] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 1024;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (name == text) return i;
  }
  return -1;
}

void ClickRow(UiSession& ui, HWND list, int row, bool add) {
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  if (add) ui.InjectKey(VK_CONTROL, true);
  ui.Click(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  if (add) {
    ui.InjectKey(VK_CONTROL, false);
    ui.RunUntilIdle();
  }
}

std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'/');
  if (slash == std::u16string::npos) return u"";
  return slash == 0 ? u"/" : path.substr(0, slash);
}

std::u16string NameOf(const std::u16string& path) {
  return path.substr(path.find_last_of(u'/') + 1);
}

}  // namespace

bool IsFileDialog(HWND hwnd) {
  return GetDlgItem(hwnd, lst2) != nullptr && GetDlgItem(hwnd, cmb13) != nullptr &&
         ListOf(hwnd) != nullptr;
}

void AnswerFileDialog(UiSession& ui, const std::vector<std::u16string>& paths) {
  WindowMatch match;
  match.class_name = u"#32770";
  match.predicate = IsFileDialog;
  ui.OnModal(match, [paths](UiSession& s, HWND dialog) {
    if (paths.empty()) {
      PressButton(IDCANCEL)(s, dialog);
      return;
    }
    // Questions are answered Yes; any other message is a refusal.
    auto active = std::make_shared<bool>(true);
    auto refused = std::make_shared<std::u16string>();
    WindowMatch box;
    box.class_name = u"#32770";
    box.predicate = [active, dialog](HWND h) {
      return *active && GetWindow(h, GW_OWNER) == dialog && GetDlgItem(h, kMsgBoxTextId);
    };
    s.OnModal(
        box,
        [refused](UiSession& s2, HWND b) {
          if (GetDlgItem(b, IDYES)) {
            PressButton(IDYES)(s2, b);
            return;
          }
          *refused = TextOf(GetDlgItem(b, kMsgBoxTextId));
          PressButton(GetDlgItem(b, IDOK) ? IDOK : IDCANCEL)(s2, b);
        },
        false);
    const std::u16string folder = FolderOf(paths[0]);
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(FileNameFromUtf16(folder), ec)) {
      // Typed, it would be taken for a file name.
      ADD_FAILURE() << "the file dialog cannot open the folder of " << Utf16ToUtf8(paths[0]);
      PressButton(IDCANCEL)(s, dialog);
      return;
    }
    if (!folder.empty()) {
      SetItemText(cmb13, folder)(s, dialog);
      PressButton(IDOK)(s, dialog);
    }
    HWND list = ListOf(dialog);
    std::vector<int> rows;
    for (const std::u16string& path : paths) {
      const int row = FindRow(list, NameOf(path));
      if (row < 0) {
        rows.clear();
        break;
      }
      rows.push_back(row);
    }
    if (!rows.empty() && refused->empty()) {
      for (size_t i = 0; i < rows.size(); ++i) ClickRow(s, list, rows[i], i > 0);
    } else if (refused->empty()) {
      SetItemText(cmb13, paths.size() == 1 ? NameOf(paths[0]) : paths[0])(s, dialog);
    }
    if (refused->empty()) PressButton(IDOK)(s, dialog);
    *active = false;
    const std::string path = Utf16ToUtf8(paths[0]);
    if (!refused->empty()) {
      ADD_FAILURE() << "the file dialog did not take " << path << ": " << Utf16ToUtf8(*refused);
      PressButton(IDCANCEL)(s, dialog);
      return;
    }
    // Whoever ends the dialog (its OK, or a caller's procedure that took
    // the command), its loop ends; a loop that waits again means the
    // dialog stayed open. A loop hands its wait to the session once per
    // wait, so a message wakes it to wait again.
    WindowMatch again;
    again.predicate = [dialog](HWND h) { return h == dialog; };
    s.OnModal(again, [path](UiSession& s2, HWND d) {
      ADD_FAILURE() << "the file dialog did not take " << path << " (it stayed open)";
      PressButton(IDCANCEL)(s2, d);
    });
    PostMessageW(dialog, WM_NULL, 0, 0);
  });
}

}  // namespace plat::test
