#include "platform/commdlg/tests/file_dialog_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_file.h"
#include "platform/testing/controls_session.h"

namespace commdlg_test {

const char16_t kFilter[] = u"PDF Files (*.pdf)\0*.pdf\0Text (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";

namespace {

HWND ListOf(HWND dialog) { return GetDlgItem(GetDlgItem(dialog, lst2), 1); }

}  // namespace

FileDialogTest::SystemLists::SystemLists() {
  SHFILEINFOW info{};
  SHGetFileInfoW(u"a", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                 SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
}

FileDialogTest::FileDialogTest() {
  char16_t cwd[4096] = {};
  GetCurrentDirectoryW(4096, cwd);
  start_cwd = cwd;
  ui.SetLocalZone("UTC0");
  home.MakeFolder("Files/sub");
  WriteFile("Files/a.pdf", 1500);
  WriteFile("Files/b.pdf");
  WriteFile("Files/c.txt");
  WriteFile("Files/UPPER.PDF");
  WriteFile("Files/.hidden.pdf");
  WriteFile("Files/sub/inner.pdf");
  SetFixedTime(home.Path("Files/sub"));
  dir = plat::Utf8ToUtf16(home.Path("Files"));
  owner = ui.CreateTopLevel(u"Owner", DefWindowProcW, RECT{20, 20, 720, 560});
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = dir.c_str();
}

FileDialogTest::~FileDialogTest() {
  if (IsWindow(owner)) DestroyWindow(owner);
  SetCurrentDirectoryW(start_cwd.c_str());
}

void FileDialogTest::WriteFile(const std::string& relative, size_t size) {
  const std::string path = home.Path(relative);
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  SetFixedTime(path);
}

void SetFixedTime(const std::string& path) {
  // 2026-03-01 12:00 UTC, so listings and pictures do not follow the clock.
  const struct timespec times[2] = {{1772366400, 0}, {1772366400, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void TypeName(UiSession& ui, HWND dialog, const std::u16string& text) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(GetDlgItem(dialog, cmb13), &info);
  ASSERT_NE(info.hwndItem, nullptr);
  RECT r{};
  GetClientRect(info.hwndItem, &r);
  ui.Click(info.hwndItem, POINT{r.right / 2, r.bottom / 2});
  ui.Key(VK_END);
  ui.Key(VK_HOME, UiSession::kShift);
  if (text.empty())
    ui.Key(VK_DELETE);
  else
    ui.Type(text);
}

void ClickRow(UiSession& ui, HWND dialog, const std::u16string& name, bool add) {
  HWND list = ListOf(dialog);
  LVFINDINFOW find{};
  find.flags = LVFI_STRING;
  find.psz = name.c_str();
  const int row = static_cast<int>(
      SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
  ASSERT_GE(row, 0) << "no row " << plat::Utf16ToUtf8(name);
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  if (add) ui.InjectKey(VK_CONTROL, true);
  ui.Click(list, POINT{r.left + 8, (r.top + r.bottom) / 2});
  if (add) {
    ui.InjectKey(VK_CONTROL, false);
    ui.RunUntilIdle();
  }
}

void Press(UiSession& ui, HWND dialog, int id) { plat::test::PressButton(id)(ui, dialog); }

void ChooseType(UiSession& ui, HWND dialog, int index) {
  HWND combo = GetDlgItem(dialog, cmb1);
  SetFocus(combo);
  ui.RunUntilIdle();
  const int at = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  for (int i = at; i < index; ++i) ui.Key(VK_DOWN);
  for (int i = at; i > index; --i) ui.Key(VK_UP);
}

std::vector<std::u16string> Rows(HWND dialog) {
  HWND list = ListOf(dialog);
  std::vector<std::u16string> rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[512] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    rows.push_back(text);
  }
  return rows;
}

std::u16string NameBoxText(HWND dialog) {
  char16_t text[1024] = {};
  GetDlgItemTextW(dialog, cmb13, text, 1024);
  return text;
}

std::u16string ResultText(const OPENFILENAMEW& ofn) {
  // One path when the name does not follow a NUL, as callers tell.
  if (ofn.nFileOffset > 0 && ofn.lpstrFile[ofn.nFileOffset - 1] != u'\0') return ofn.lpstrFile;
  std::u16string text;
  for (DWORD i = 0; i + 1 < ofn.nMaxFile; ++i) {
    if (ofn.lpstrFile[i] == u'\0' && ofn.lpstrFile[i + 1] == u'\0') break;
    text += ofn.lpstrFile[i] ? ofn.lpstrFile[i] : u'|';
  }
  return text;
}

}  // namespace commdlg_test
