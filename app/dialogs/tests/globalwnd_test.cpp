// The "GlobalWnd" module's dialogs of the forms commands: the form data
// file in save and open mode and the icon file (the format choice and the
// colour popup have their own test files). The calculation order dialog is tested with real fields
// in the forms tests.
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

  // A proposed name longer than the chosen one leaves nothing behind it.
  plat::test::AnswerFileDialog(ui, {save_path});
  path = CKL_WideString((folder / "a-much-longer-proposed-name.fdf").u16string().c_str());
  EXPECT_EQ(service.BrowseFormDataFile(nullptr, 0, &path, 0), 1);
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

}  // namespace
}  // namespace globalwnd_test
