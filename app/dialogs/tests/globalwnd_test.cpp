// The "GlobalWnd" module's dialogs of the forms commands: the form data
// file in save and open mode and the icon file (the format choice and the
// colour popup have their own test files). The calculation order dialog is tested with real fields
// in the forms tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/dialogs/creader_dlgselecticon.h"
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

// The permission, security page and field-copies operations are not built:
// they answer as a cancelled dialog and open no window.
TEST_F(GlobalWndTest, OperationsNotBuiltAnswerAsCancelled) {
  CReader_DialogService& dialogs = service;
  int32_t permissions = 0x804;
  EXPECT_EQ(dialogs.EditPermissions(nullptr, &permissions), 0);
  EXPECT_EQ(permissions, 0x804);
  EXPECT_EQ(dialogs.CreateSecurityPage(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(dialogs.CreateFieldCopies(nullptr, nullptr, {}, CKL_FloatRect(), 1), 0);
  CKL_ByteString item("FitPage");
  EXPECT_EQ(dialogs.EditMenuItem(nullptr, &item), 0);
  EXPECT_EQ(item, CKL_ByteString("FitPage"));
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

  auto browse_and_press = [&](int button) {
    ui.OnModal(FromTemplate(kGlobalWndSelectIconDialog), [button](UiSession& session, HWND dialog) {
      plat::test::PressButton(kGlobalWndIconBrowse)(session, dialog);
      plat::test::PressButton(button)(session, dialog);
    });
  };
  plat::test::AnswerFileDialog(ui, {image.u16string()});
  browse_and_press(IDOK);
  CKL_WideString path(u"stale");
  service.ChooseIconFile(&path, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(path)), image.u16string());

  // Cancelled: an empty path, not the previous one.
  plat::test::AnswerFileDialog(ui, {image.u16string()});
  browse_and_press(IDCANCEL);
  service.ChooseIconFile(&path, nullptr);
  EXPECT_TRUE(path.IsEmpty());
  std::filesystem::remove_all(folder);
}

TEST(GlobalWndSelectIcon, PicturesAreReducedToTheBoxNeverEnlargedAndCentred) {
  const RECT box{10, 20, 210, 120};  // 200 x 100
  struct Case {
    int32_t width, height;
    RECT at;
  } cases[] = {
      {400, 100, {10, 45, 210, 95}},   // wide: the box width
      {16, 16, {102, 62, 118, 78}},    // small: its own size
      {100, 400, {97, 20, 122, 120}},  // tall: the box height
      {0, 10, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT at = CReader_DlgSelectIcon::FitPicture(box, c.width, c.height);
    EXPECT_EQ(at.left, c.at.left) << c.width;
    EXPECT_EQ(at.top, c.at.top) << c.width;
    EXPECT_EQ(at.right, c.at.right) << c.width;
    EXPECT_EQ(at.bottom, c.at.bottom) << c.width;
  }
}

TEST_F(GlobalWndTest, SelectIconDrawsTheChosenPictureInTheSampleBox) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("globalwnd_pic_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // A Windows bitmap file: it loads without the image codecs.
  const std::filesystem::path image = folder / "wide.bmp";
  const std::string script =
      "import struct,sys\n"
      "w,h=400,100\n"
      "px=b'\\x00\\x00\\xff'*w*h\n"
      "hdr=struct.pack('<2sIHHI',b'BM',54+len(px),0,0,54)\n"
      "info=struct.pack('<IiiHHIIiiII',40,w,h,1,24,0,len(px),2835,2835,0,0)\n"
      "open(sys.argv[1],'wb').write(hdr+info+px)\n";
  const std::string command =
      "/usr/bin/python3 -c \"" + script + "\" " + image.string() + " 2>/dev/null";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(image))
    GTEST_SKIP() << "python3 is not available";
  COLORREF centre = 0, above = 0;
  ui.OnModal(FromTemplate(kGlobalWndSelectIconDialog), [&](UiSession& session, HWND dialog) {
    plat::test::PressButton(kGlobalWndIconBrowse)(session, dialog);
    RECT box{};
    ::GetWindowRect(::GetDlgItem(dialog, kGlobalWndIconSample), &box);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    centre = session.Pixel(dialog, middle);
    // The picture is a quarter as high as wide: the box's top stays empty.
    above = session.Pixel(dialog, POINT{middle.x, box.top + 2});
    plat::test::PressButton(IDOK)(session, dialog);
  });
  plat::test::AnswerFileDialog(ui, {image.u16string()});
  CKL_WideString path;
  service.ChooseIconFile(&path, nullptr);
  EXPECT_EQ(centre, RGB(255, 0, 0));
  EXPECT_NE(above, RGB(255, 0, 0));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace globalwnd_test
