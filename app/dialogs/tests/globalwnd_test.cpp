// The "GlobalWnd" module's dialogs of the forms commands: the e-mail
// format list, the form data file in save and open mode, and the colour
// picker. The calculation order dialog is tested with real fields in the
// forms tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/dialogs/creader_globalwnd.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace globalwnd_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

class GlobalWndTest : public testing::Test {
 protected:
  // The file dialog's system image lists live as long as the process: made
  // before any session counts image lists.
  static void SetUpTestSuite() {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"/", 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
    }
  }
  void SetUp() override { Reader_RegisterProgramResources(); }
  UiSession ui;
  plat::test::TestApp app;
  CReader_GlobalWndModule service{nullptr};
};

// Selects the list's row and presses a button of the dialog.
UiSession::ModalAction SelectAndPress(int row, std::vector<int> buttons) {
  return [row, buttons](UiSession& session, HWND dialog) {
    ::SendDlgItemMessageW(dialog, kGlobalWndList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    for (int id : buttons) plat::test::PressButton(id)(session, dialog);
  };
}

TEST_F(GlobalWndTest, EmailFormatListPreselectsAndAnswersTheChosenFormat) {
  std::vector<std::u16string> shown;
  int32_t preselected = -1;
  ui.OnModal(FromTemplate(kGlobalWndEmailFormatDialog), [&](UiSession& session, HWND dialog) {
    const int count =
        static_cast<int>(::SendDlgItemMessageW(dialog, kGlobalWndList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[64] = {};
      ::SendDlgItemMessageW(dialog, kGlobalWndList, LB_GETTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text));
      shown.emplace_back(text);
    }
    preselected =
        static_cast<int32_t>(::SendDlgItemMessageW(dialog, kGlobalWndList, LB_GETCURSEL, 0, 0));
    SelectAndPress(2, {IDOK})(session, dialog);
  });
  int32_t choice = 3;
  EXPECT_EQ(service.ChooseEmailFormat(nullptr, {0, 1, 2, 3}, &choice), 1);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"FDF", u"XML", u"Text", u"XFDF"}));
  EXPECT_EQ(preselected, 3);
  EXPECT_EQ(choice, 2);

  ui.OnModal(FromTemplate(kGlobalWndEmailFormatDialog), plat::test::PressButton(IDCANCEL));
  choice = -1;
  EXPECT_EQ(service.ChooseEmailFormat(nullptr, {1, 4}, &choice), 0);
  EXPECT_EQ(choice, -1);
}

TEST_F(GlobalWndTest, FormDataFileDialogSavesAndOpens) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("globalwnd_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string existing = (folder / "in.xfdf").string();
  std::ofstream(existing) << "<xfdf/>";
  const std::u16string save_path = (folder / "out.xml").u16string();

  plat::test::AnswerFileDialog(ui, {save_path});
  CKL_WideString path(u"proposed.fdf");
  EXPECT_EQ(service.ChooseFormDataFile(nullptr, 0, &path, 1), 1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(path)), save_path);

  plat::test::AnswerFileDialog(ui, {std::filesystem::path(existing).u16string()});
  path = CKL_WideString();
  EXPECT_EQ(service.ChooseFormDataFile(nullptr, 1, &path, 2), 1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(path)),
            std::filesystem::path(existing).u16string());

  plat::test::AnswerFileDialog(ui, {});
  EXPECT_EQ(service.ChooseFormDataFile(nullptr, 1, &path, 1), 0);
  std::filesystem::remove_all(folder);
}

TEST_F(GlobalWndTest, IconFileDialogGivesTheChosenImageOrNothing) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("globalwnd_icon_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path image = folder / "face.png";
  std::ofstream(image) << "png";

  plat::test::AnswerFileDialog(ui, {image.u16string()});
  CKL_WideString path(u"stale");
  service.ChooseIconFile(&path, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(path)), image.u16string());

  plat::test::AnswerFileDialog(ui, {});
  service.ChooseIconFile(&path, nullptr);
  EXPECT_TRUE(path.IsEmpty());
  std::filesystem::remove_all(folder);
}

TEST_F(GlobalWndTest, ColorPickerAnswersTheChosenColour) {
  plat::test::AnswerColorDialog(ui, RGB(0x12, 0x34, 0x56));
  uint32_t chosen = 0;
  RECT at{100, 100, 140, 120};
  EXPECT_EQ(service.PickColor(nullptr, at, RGB(1, 2, 3), &chosen), 1);
  EXPECT_EQ(chosen, static_cast<uint32_t>(RGB(0x12, 0x34, 0x56)));
}

}  // namespace
}  // namespace globalwnd_test
