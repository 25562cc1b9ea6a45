// The about box: the version line and credits, the pictures an
// installation names (drawn unscaled where the box puts them, or nothing
// for a file that is not there), closing on any key or button release,
// the About command of the started reader, and the image file decoder.
#include "shell/startup/creader_aboutdlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/reader_version.h"
#include "app/core/images/reader_images.h"
#include "app/core/resources/reader_resources.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_ids.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"
#include "platform/win/win.h"
#include "platform/win/win_system.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/startup/reader_decodeimagefile.h"

namespace aboutdlg_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

constexpr int kVersionLine = 1057, kNoticeLine = 1054, kCredits = 1243;

// Answers the about box's switches from a table; everything else is not
// set.
class Switches : public CReader_ProfStore {
 public:
  int GetString(const char16_t* sub_key, const char16_t* value, const char16_t* path,
                const char16_t* item, const char* attribute, CKL_WideString* text, int) override {
    calls.push_back(std::string(attribute));
    if (*sub_key || *value || std::u16string(path) != u"Preferences" ||
        std::u16string(item) != u"AboutDlg")
      return 0;
    auto found = values.find(attribute);
    if (found == values.end()) return 0;
    *text = CKL_WideString::FromUTF8(found->second.c_str());
    return 1;
  }
  std::map<std::string, std::string> values;
  std::vector<std::string> calls;
};

std::u16string Text(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return std::u16string(static_cast<const char16_t*>(text));
}

std::u16string ItemText(HWND dialog, int id) {
  char16_t buffer[256] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 256);
  return buffer;
}

LONG FontWeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
             &font);
  return font.lfWeight;
}

// The colour of a composed background pixel.
COLORREF BackgroundPixel(HBITMAP background, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, background);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

// A BGRA engine pixel as a COLORREF.
COLORREF PixelOf(const CKL_Bitmap& bitmap, int x, int y) {
  const uint8_t* p = bitmap.GetScanline(y) + x * bitmap.GetBPP() / 8;
  return RGB(p[2], p[1], p[0]);
}

class AboutBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    plat::RegisterSystemControls();
    dir_ = fs::path(ui.SessionFolder()) / "about";
    fs::create_directories(dir_);
  }
  // Opaque PNG pictures of the given sizes with a pattern of colours.
  std::string MakePng(const std::string& name, int width, int height) {
    const std::string path = (dir_ / name).string();
    const std::string command =
        PAGORY_PYTHON " -c \"from PIL import Image; im = Image.new('RGB', (" +
        std::to_string(width) + ", " + std::to_string(height) +
        ")); im.putdata([((x * 37) % 256, (y * 53) % 256, (x + y) * 7 % 256) "
        "for y in range(" +
        std::to_string(height) + ") for x in range(" + std::to_string(width) + ")]); im.save('" +
        path + "')\"";
    if (std::system(command.c_str()) != 0) return {};
    return path;
  }
  // Runs the box; inspect sees it before action closes it.
  INT_PTR Run(CReader_AboutDlg& dialog, std::function<void(HWND)> inspect,
              UiSession::ModalAction action) {
    ui.OnModal(plat::test::FromTemplate(kReaderAboutDialog), [&](UiSession& s, HWND box) {
      inspect(box);
      action(s, box);
    });
    return dialog.DoModal();
  }

  UiSession ui;
  plat::test::TestApp app;
  fs::path dir_;
};

TEST_F(AboutBox, VersionLineInBoldAndCreditsFromTheSwitchOrTheProgramText) {
  for (const bool from_switch : {true, false}) {
    SCOPED_TRACE(from_switch);
    Switches switches;
    if (from_switch) switches.values["ScrollInfo"] = "First|Second|";
    CReader_AboutDlg dialog(nullptr, &switches);
    std::u16string version, notice;
    LONG version_weight = 0;
    std::vector<CKL_WideString> lines;
    bool scrolling = false;
    const INT_PTR result = Run(
        dialog,
        [&](HWND box) {
          version = ItemText(box, kVersionLine);
          notice = ItemText(box, kNoticeLine);
          version_weight = FontWeight(::GetDlgItem(box, kVersionLine));
          auto* credits = FwDynamicDowncast<CKLCreditStatic>(
              FwWnd::FromHandlePermanent(::GetDlgItem(box, kCredits)));
          ASSERT_NE(credits, nullptr);
          lines = credits->GetLines();
          scrolling = credits->IsScrolling();
          EXPECT_EQ(credits->GetColor(0), 0x00FF0000u);
          EXPECT_EQ(credits->GetColor(4), 0x002E2E2Eu);
          EXPECT_EQ(credits->GetTextHeight(3), 14);
          EXPECT_NE(credits->GetPalette(), nullptr);  // background picture 564
        },
        [](UiSession& s, HWND box) {
          s.Key('A');
          (void)box;
        });
    EXPECT_EQ(result, IDOK);
    char16_t product[64] = {};
    LoadStringW(GetModuleHandleW(nullptr), 2016, product, 64);
    EXPECT_EQ(version, Text(2034) + u" " + product);
    EXPECT_EQ(version_weight, FW_BOLD);
    // The notice keeps its template text.
    EXPECT_FALSE(notice.empty());
    EXPECT_TRUE(scrolling);
    if (from_switch) {
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(std::u16string(lines[1]), u"Second");
    } else {
      std::vector<std::u16string> expected;
      const std::u16string text = Text(62017);
      size_t start = 0;
      for (size_t bar; (bar = text.find(u'|', start)) != std::u16string::npos; start = bar + 1)
        expected.push_back(text.substr(start, bar - start));
      expected.push_back(text.substr(start));
      ASSERT_EQ(lines.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::u16string(lines[i]), expected[i]) << i;
    }
  }
}

TEST_F(AboutBox, ProgramVersionTextMatchesTheVersionBlock) {
  char16_t product[64] = {};
  LoadStringW(GetModuleHandleW(nullptr), 2016, product, 64);
  EXPECT_EQ(std::u16string(product),
            std::u16string(Reader_GetModuleVersionString(GetModuleHandleW(nullptr))));
}

TEST_F(AboutBox, TitleAndLogoPicturesAreDrawnUnscaledWhereTheBoxPutsThem) {
  const std::string title_png = MakePng("title.png", 40, 12);
  const std::string logo_png = MakePng("logo.png", 24, 24);
  if (title_png.empty() || logo_png.empty()) GTEST_SKIP() << "no PIL to write the pictures";
  Switches switches;
  switches.values["TitlePath"] = title_png;
  switches.values["LogoPath"] = logo_png;
  CReader_AboutDlg dialog(nullptr, &switches);
  HBITMAP background = nullptr;
  int client_width = 0;
  COLORREF on_screen = 0;
  Run(
      dialog,
      [&](HWND box) {
        RECT client{};
        ::GetClientRect(box, &client);
        client_width = client.right;
        // The box paints its background with the composed picture.
        ui.RunUntilIdle();
        on_screen = ui.Pixel(box, {26 + 5, 76 + 5});
        background = static_cast<HBITMAP>(CopyImage(dialog.GetBackground(), IMAGE_BITMAP, 0, 0, 0));
      },
      [](UiSession& s, HWND box) {
        s.Click(box, {5, 5}, VK_RBUTTON);
      });
  ASSERT_NE(background, nullptr);
  auto title = Reader_LoadPngFile(CKL_WideString::FromUTF8(title_png.c_str()));
  auto logo = Reader_LoadPngFile(CKL_WideString::FromUTF8(logo_png.c_str()));
  ASSERT_TRUE(title && logo);
  int title_misses = 0, logo_misses = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 40; ++x)
      title_misses += BackgroundPixel(background, 26 + x, 76 + y) != PixelOf(*title, x, y);
  const int logo_x = client_width - 24 - 12;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      logo_misses += BackgroundPixel(background, logo_x + x, 18 + y) != PixelOf(*logo, x, y);
  EXPECT_EQ(title_misses, 0);
  EXPECT_EQ(logo_misses, 0);
  EXPECT_EQ(on_screen, PixelOf(*title, 5, 5));
  // Around the pictures the plain background.
  EXPECT_EQ(BackgroundPixel(background, 25, 76), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(BackgroundPixel(background, 26 + 40, 76), GetSysColor(COLOR_BTNFACE));
  DeleteObject(background);
}

TEST_F(AboutBox, AMissingTitleFileDrawsNoTitleAndShowsNothing) {
  Switches switches;
  switches.values["TitlePath"] = (dir_ / "no such title.png").string();
  CReader_AboutDlg dialog(nullptr, &switches);
  COLORREF at_title = 0;
  const size_t boxes = plat::test::MessageBoxes(ui).size();
  Run(
      dialog, [&](HWND) { at_title = BackgroundPixel(dialog.GetBackground(), 30, 80); },
      [](UiSession& s, HWND box) {
        s.Click(box, {5, 5}, VK_MBUTTON);
      });
  EXPECT_EQ(at_title, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(plat::test::MessageBoxes(ui).size(), boxes);
}

TEST_F(AboutBox, EveryKeyAndButtonReleaseClosesWithOK) {
  const UiSession::ModalAction actions[] = {
      [](UiSession& s, HWND) { s.Key(VK_RETURN); },
      [](UiSession& s, HWND) { s.Key(VK_ESCAPE); },
      [](UiSession& s, HWND box) {
        s.Click(box, {10, 10});
      },
      [](UiSession& s, HWND box) {
        s.Click(box, {10, 10}, VK_RBUTTON);
      },
      [](UiSession& s, HWND box) {
        s.Click(box, {10, 10}, VK_MBUTTON);
      },
      // On the credits control too.
      [](UiSession& s, HWND box) {
        HWND credits = ::GetDlgItem(box, kCredits);
        s.Click(credits, {5, 5}, VK_RBUTTON);
      },
  };
  for (const auto& action : actions) {
    CReader_AboutDlg dialog(nullptr);
    EXPECT_EQ(Run(
                  dialog, [](HWND) {}, action),
              IDOK);
  }
}

TEST(DecodeImageFile, DecodesTheFirstFrameIntoA32BitBitmapOrGivesNull) {
  UiSession ui;
  const fs::path dir = fs::path(ui.SessionFolder());
  const std::string png = (dir / "p.png").string();
  const std::string command =
      PAGORY_PYTHON
      " -c \"from PIL import Image; im = Image.new('RGBA', (5, 3), (10, 20, 30, "
      "255)); im.putpixel((4, 2), (200, 100, 50, 255)); im.save('" +
      png + "'); im.convert('RGB').save('" + (dir / "p.jpg").string() + "', quality=95)\"";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no PIL";
  auto bitmap = Reader_DecodeImageFile(CKL_WideString::FromUTF8(png.c_str()));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetFormat(), 0x220);
  EXPECT_EQ(bitmap->GetWidth(), 5);
  EXPECT_EQ(bitmap->GetHeight(), 3);
  EXPECT_EQ(PixelOf(*bitmap, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(PixelOf(*bitmap, 4, 2), RGB(200, 100, 50));
  auto jpeg = Reader_DecodeImageFile(CKL_WideString::FromUTF8((dir / "p.jpg").string().c_str()));
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->GetWidth(), 5);
  std::ofstream(dir / "bad.png") << "\x89PNG\r\n\x1a\nbroken";
  for (const fs::path& path : {dir / "bad.png", dir / "missing.png"})
    EXPECT_EQ(Reader_DecodeImageFile(CKL_WideString::FromUTF8(path.string().c_str())), nullptr);
  EXPECT_EQ(Reader_DecodeImageFile(nullptr), nullptr);
  EXPECT_EQ(Reader_DecodeImageFile(u""), nullptr);
}

// The About command of the started reader opens the box.
TEST(AboutCommand, OpensTheBoxFromTheMainFrame) {
  Reader_GetRuntimeState();
  UiSession ui;
  plat::RegisterSystemControls();
  KL_InitWindowsDevices(false);
  const char* argv[] = {"kelstreader"};
  plat::SetCommandLineArguments(1, argv);
  auto app = std::make_unique<CReaderWinApp>();
  ASSERT_TRUE(app->InitInstance());
  ui.Settle();
  int shown = 0;
  ui.OnModal(plat::test::FromTemplate(kReaderAboutDialog), [&](UiSession& s, HWND box) {
    ++shown;
    EXPECT_EQ(ItemText(box, kVersionLine).rfind(Text(2034) + u" ", 0), 0u);
    s.Key(VK_SPACE);
  });
  FwWnd* frame = app->m_pMainWnd;
  ASSERT_NE(frame, nullptr);
  SendMessageW(frame->m_hWnd, WM_COMMAND, ID_APP_ABOUT, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(shown, 1);
  DestroyWindow(frame->m_hWnd);
  app->ExitInstance();
  app.reset();
  ui.RunUntilIdle();
}

// The whole program: the About command opens a modal box of template 100,
// which an armed answer ends.
TEST(AboutCommand, TheProgramOpensTheBoxOfTemplate100) {
  const fs::path dir = uiprobe_run::MakeTempDir("uiprobe_about_");
  ASSERT_FALSE(dir.empty());
  // Without an answer the probe stops at the modal box.
  EXPECT_EQ(uiprobe_run::Run(dir, "command 57664").code, 6);
  const uiprobe_run::Result answered = uiprobe_run::Run(dir, "answer 100 1 command 57664 quit");
  EXPECT_EQ(answered.code, 0) << answered.err;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace aboutdlg_test
