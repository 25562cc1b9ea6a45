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
#include "dialogs/creader_dlgselecticon.h"
#include "dialogs/creader_globalwnd.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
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
TEST_F(GlobalWndTest, CancelledDialogsKeepTheCallersValues) {
  CReader_DialogService& dialogs = service;
  for (uint32_t id : {30059u, 11024u, 30061u})
    ui.OnModal(FromTemplate(id), plat::test::EndWith(IDCANCEL));
  int32_t permissions = 0x804;
  EXPECT_EQ(dialogs.EditPermissions(nullptr, &permissions), 0);
  EXPECT_EQ(permissions, 0x804);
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

// Red PNG files written by Python's zlib: a wide one is drawn across the
// sample box, a small one at its own size in the box's middle.
TEST_F(GlobalWndTest, SelectIconDrawsTheChosenPictureInTheSampleBox) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("globalwnd_pic_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string script =
      "import struct,sys,zlib\n"
      "def png(name,w,h):\n"
      "  def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d))\n"
      "  rows=b''.join(b'\\x00'+b'\\xff\\x00\\x00'*w for _ in range(h))\n"
      "  "
      "open(name,'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,"
      "2,0,0,0))"
      "+chunk(b'IDAT',zlib.compress(rows))+chunk(b'IEND',b''))\n"
      "png(sys.argv[1]+'/wide.png',400,100)\n"
      "png(sys.argv[1]+'/small.png',16,16)\n";
  const std::string command =
      PAGORY_PYTHON " -c \"" + script + "\" " + folder.string() + " 2>/dev/null";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(folder / "small.png"))
    GTEST_SKIP() << "python3 is not available";
  // PNG files decode through the devices' codec extension, as in the
  // program.
  const bool made_engine = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  CKL_CodecModules* codecs = nullptr;
  if (KL_GetGraphicsModule() && !KL_GetGraphicsModule()->GetCodecModules()) {
    codecs = CKL_CodecModules::New();
    KL_SetGraphicsCodecModules(codecs);
  }
  const bool decoders = KL_InitWindowsDevices(true);
  const COLORREF red = RGB(255, 0, 0);
  struct Seen {
    RECT box{};
    COLORREF centre = 0, above = 0, left_edge = 0, right_edge = 0, beside = 0, below = 0;
  };
  auto show = [&](const char* name) {
    Seen seen;
    ui.OnModal(FromTemplate(kGlobalWndSelectIconDialog), [&](UiSession& session, HWND dialog) {
      plat::test::PressButton(kGlobalWndIconBrowse)(session, dialog);
      RECT& box = seen.box;
      ::GetWindowRect(::GetDlgItem(dialog, kGlobalWndIconSample), &box);
      ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
      const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
      seen.centre = session.Pixel(dialog, middle);
      seen.above = session.Pixel(dialog, POINT{middle.x, box.top + 2});
      seen.left_edge = session.Pixel(dialog, POINT{box.left + 1, middle.y});
      seen.right_edge = session.Pixel(dialog, POINT{box.right - 2, middle.y});
      seen.beside = session.Pixel(dialog, POINT{middle.x + 10, middle.y});
      seen.below = session.Pixel(dialog, POINT{middle.x, middle.y + 10});
      plat::test::PressButton(IDOK)(session, dialog);
    });
    plat::test::AnswerFileDialog(ui, {(folder / name).u16string()});
    CKL_WideString path;
    service.ChooseIconFile(&path, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(path)), (folder / name).u16string());
    return seen;
  };
  // Four times as wide as high: the whole box width, the top left empty.
  const Seen wide = show("wide.png");
  EXPECT_EQ(wide.centre, red);
  EXPECT_EQ(wide.left_edge, red);
  EXPECT_EQ(wide.right_edge, red);
  EXPECT_NE(wide.above, red);
  // 16 x 16: never enlarged, so 10 pixels off the middle is the box.
  const Seen small = show("small.png");
  EXPECT_EQ(small.centre, red);
  EXPECT_NE(small.beside, red);
  EXPECT_NE(small.below, red);
  EXPECT_NE(small.left_edge, red);
  if (decoders) KL_InitWindowsDevices(false);
  if (codecs) {
    KL_SetGraphicsCodecModules(nullptr);
    CKL_CodecModules::Delete(codecs);
  }
  if (made_engine) KL_DestroyGraphicsEngine();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace globalwnd_test
