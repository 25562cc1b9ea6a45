// The file dialog tests' fixture: a private home with a folder of known
// files, an owner window, a record ready for GetOpenFileNameW, and the
// user's actions on the dialog through the session's input.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/testing/shell_session.h"
#include "platform/testing/ui_session.h"

namespace commdlg_test {

using plat::test::UiSession;

// "PDF Files (*.pdf)", "Text (*.txt)", "All Files (*.*)".
extern const char16_t kFilter[];

class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest();
  ~FileDialogTest() override;

  // Writes a file of `size` bytes below the test folder, with a fixed
  // modification time.
  void WriteFile(const std::string& relative, size_t size = 10);

  // The system image lists live as long as the process: made before the
  // session counts image lists.
  struct SystemLists {
    SystemLists();
  } system_lists;
  plat::test::PrivateHome home;
  UiSession ui;
  std::u16string dir;  // home/Files: a.pdf b.pdf c.txt UPPER.PDF .hidden.pdf sub/inner.pdf
  std::u16string start_cwd;
  std::vector<char16_t> buffer = std::vector<char16_t>(1024, u'\0');
  OPENFILENAMEW ofn{};
  HWND owner = nullptr;
};

// Gives a file or folder the modification time the listings show.
void SetFixedTime(const std::string& path);

// The user's actions, for OnModal.
// Types into the name box, replacing its text.
void TypeName(UiSession& ui, HWND dialog, const std::u16string& text);
// Clicks a row of the file list by its name; `add` holds Ctrl.
void ClickRow(UiSession& ui, HWND dialog, const std::u16string& name, bool add = false);
// Presses a button at its centre.
void Press(UiSession& ui, HWND dialog, int id);
// Chooses an entry of the file-type combo with the keyboard.
void ChooseType(UiSession& ui, HWND dialog, int index);

// The list's rows and the name box, as shown.
std::vector<std::u16string> Rows(HWND dialog);
std::u16string NameBoxText(HWND dialog);
std::u16string ResultText(const OPENFILENAMEW& ofn);  // NULs shown as "|"

}  // namespace commdlg_test
