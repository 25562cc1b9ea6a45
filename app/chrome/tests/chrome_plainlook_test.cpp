// The plain look's drawing operations on small surfaces, its colour
// getters, fonts and renderers, and the chrome's host queries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/font_mapper.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_popup_menu_bar.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/ui_session.h"

namespace chrome_plainlook_test {
namespace {

using chrome_test::kUnder;
using Surface = chrome_test::Surface;

class FakeHost : public chrome_test::TestHost {
 public:
  void SetClassicLook(int value) override { classic = value; }
};

class PlainLook : public ::testing::Test {
 protected:
  void SetUp() override { style = std::make_unique<CDefaultStyle>(); }
  void TearDown() override {
    style.reset();
    Reader_SetChromeHost(nullptr);
  }
  plat::test::UiSession ui;
  std::unique_ptr<CDefaultStyle> style;
};

TEST(ChromeHost, NeutralAnswersWithoutAHost) {
  Reader_SetChromeHost(nullptr);
  EXPECT_EQ(Reader_ChromeIsTabbedToolbarMode(), 0);
  EXPECT_EQ(Reader_ChromeGetFrameWindow(), nullptr);
  EXPECT_EQ(Reader_ChromeIsInPlaceActive(), 0);
  EXPECT_EQ(Reader_ChromeIsClassicLook(), 0);
  FakeHost host;
  host.tabbed = 1;
  Reader_SetChromeHost(&host);
  EXPECT_EQ(Reader_GetChromeHost(), &host);
  EXPECT_EQ(Reader_ChromeIsTabbedToolbarMode(), 1);
  EXPECT_EQ(Reader_ChromeIsClassicLook(), 1);
  Reader_SetChromeHost(nullptr);
}

TEST_F(PlainLook, ColourGettersAndFixedAnswers) {
  EXPECT_EQ(style->GetAccentColor(), RGB(255, 139, 3));
  EXPECT_EQ(style->GetAccentColor2(), RGB(255, 139, 3));
  EXPECT_EQ(style->GetPaneBackColor(), RGB(138, 138, 138));
  EXPECT_EQ(style->GetPaneTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(style->GetWindowBackColor(), RGB(240, 240, 240));
  EXPECT_EQ(style->GetDialogBackColor(), RGB(240, 240, 240));
  EXPECT_EQ(style->GetRibbonButtonsGroupColor(nullptr), kReaderNoColor);
  EXPECT_TRUE(style->IsToolbarHotTracking(nullptr));
  EXPECT_FALSE(style->IsCaptionBarDrawnWhole(nullptr));
  EXPECT_FALSE(style->IsFrameNonClientDrawn(nullptr));
  EXPECT_FALSE(style->IsDroppedButtonPressed(nullptr));
  // The smart docking mode, which the kit stores with immediate docking.
  EXPECT_EQ(KitDockManager::GetDockingMode(), kKitDockModeSmart | kKitDockModeImmediate);
}

TEST_F(PlainLook, DialogBrushIsMadeAnewAndBecomesTheFaceBrush) {
  HBRUSH first = style->GetDialogBackgroundBrush();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(KitGlobalData::Get().brBtnFace, first);
  HBRUSH second = style->GetDialogBackgroundBrush();
  EXPECT_EQ(KitGlobalData::Get().brBtnFace, second);
  LOGBRUSH log{};
  ASSERT_NE(GetObjectW(second, sizeof(log), &log), 0);
  EXPECT_EQ(log.lbColor, RGB(240, 240, 240));
}

TEST_F(PlainLook, FontsAreLightAndTahomaInEnglish) {
  const KitGlobalData& global = KitGlobalData::Get();
  for (HFONT font : {global.fontRegular, global.fontBold}) {
    ASSERT_NE(font, nullptr);
    LOGFONTW log{};
    ASSERT_NE(GetObjectW(font, sizeof(log), &log), 0);
    EXPECT_EQ(log.lfWeight, 300);
    EXPECT_EQ(std::u16string(log.lfFaceName), u"Tahoma");
  }
}

// The family the layer draws a font's face in.
std::string DrawnFamily(HFONT font) {
  LOGFONTW log{};
  GetObjectW(font, sizeof log, &log);
  const char* family = plat::FontMapper::AliasFamily(log.lfFaceName);
  return family ? family : "";
}

TEST_F(PlainLook, TahomaIsDrawnInLiberationSansAndOtherLanguagesKeepTheSystemFace) {
  EXPECT_EQ(DrawnFamily(KitGlobalData::Get().fontRegular), "Liberation Sans");

  // A German language file: the system GUI font's face, still light.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("plain_lang_" + std::to_string(::getpid()));
  fs::create_directories(dir / "lang");
  Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir.string() + "/").c_str()));
  Reader_SetLanguageFileRequestHook(nullptr);
  Reader_InitLanguage();
  constexpr KL_UINT16 kGerman = 49016;
  std::ofstream(dir / "lang" /
                static_cast<const char*>(Reader_GetLanguageFileName(kGerman).UTF8Encode()))
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n  </Strings>\n"
         "</Language>\n";
  Reader_SelectLanguage(kGerman);
  ASSERT_EQ(Reader_UILanguageId(), kGerman);
  style.reset();
  style = std::make_unique<CDefaultStyle>();
  LOGFONTW system{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof system, &system);
  for (HFONT font : {KitGlobalData::Get().fontRegular, KitGlobalData::Get().fontBold}) {
    LOGFONTW log{};
    ASSERT_NE(GetObjectW(font, sizeof log, &log), 0);
    EXPECT_EQ(std::u16string(log.lfFaceName), std::u16string(system.lfFaceName));
    EXPECT_EQ(log.lfWeight, 300);
  }
  Reader_SelectLanguage(kReaderBuiltinLanguage);
  Reader_SetProgramFolder({});
  fs::remove_all(dir);
}

TEST_F(PlainLook, BarBackgroundByKind) {
  Surface surface(60, 30);
  const RECT client{0, 0, 60, 30};
  FakeHost host;
  Reader_SetChromeHost(&host);
  struct Case {
    const char* name;
    std::unique_ptr<KitControlBar> bar;
    int tabbed;
    POINT at;
    COLORREF expected;
  };
  std::vector<Case> cases;
  auto add = [&](Case c) { cases.push_back(std::move(c)); };
  add({"status bar", std::make_unique<KitStatusBar>(), 0, {5, 10}, RGB(214, 214, 214)});
  add({"status bar top line", std::make_unique<KitStatusBar>(), 0, {5, 1}, RGB(255, 255, 255)});
  add({"message bar left", std::make_unique<KitCaptionBar>(), 0, {0, 10}, RGB(255, 255, 179)});
  add({"message bar right", std::make_unique<KitCaptionBar>(), 0, {59, 10}, RGB(255, 255, 214)});
  add({"popup menu bar", std::make_unique<KitPopupMenuBar>(), 0, {30, 10}, RGB(247, 247, 247)});
  add({"menu bar classic", std::make_unique<KitMenuBar>(), 0, {30, 10}, RGB(222, 222, 222)});
  add({"menu bar tabbed", std::make_unique<KitMenuBar>(), 1, {30, 10}, RGB(218, 218, 218)});
  add({"toolbar classic left", std::make_unique<KitToolbar>(), 0, {0, 10}, RGB(197, 197, 197)});
  add({"toolbar classic right", std::make_unique<KitToolbar>(), 0, {59, 10}, RGB(237, 237, 237)});
  add({"toolbar tabbed elsewhere",
       std::make_unique<KitToolbar>(),
       1,
       {30, 10},
       RGB(218, 218, 218)});
  for (const Case& c : cases) {
    surface.Clear();
    host.tabbed = c.tabbed;
    style->OnFillBarBackground(surface.dc(), c.bar.get(), client);
    EXPECT_EQ(surface.At(c.at.x, c.at.y), c.expected) << c.name;
  }
}

TEST_F(PlainLook, MenuBorderSeparatorAndMiniFrameCaption) {
  Surface surface(40, 40);
  style->OnDrawMenuBorder(surface.dc(), nullptr, RECT{0, 0, 40, 40});
  const COLORREF border = RGB(161, 161, 161);
  EXPECT_EQ(surface.At(0, 10), border);
  EXPECT_EQ(surface.At(1, 10), border);
  EXPECT_EQ(surface.At(39, 39), border);
  EXPECT_EQ(surface.At(38, 38), border);
  EXPECT_EQ(surface.At(2, 10), kUnder);

  // A vertical band (horizontal flag set) centred, from top + 3 to bottom - 5.
  surface.Clear();
  style->OnDrawSeparator(surface.dc(), nullptr, RECT{0, 0, 20, 40}, TRUE);
  EXPECT_EQ(surface.At(9, 10), RGB(144, 144, 144));
  EXPECT_EQ(surface.At(10, 10), RGB(248, 248, 248));
  EXPECT_EQ(surface.At(9, 2), kUnder);
  EXPECT_EQ(surface.At(9, 35), kUnder);
  surface.Clear();
  style->OnDrawSeparator(surface.dc(), nullptr, RECT{0, 0, 40, 20}, FALSE);
  EXPECT_EQ(surface.At(10, 9), RGB(144, 144, 144));
  EXPECT_EQ(surface.At(10, 10), RGB(248, 248, 248));

  surface.Clear();
  EXPECT_EQ(style->OnFillMiniFrameCaption(surface.dc(), RECT{0, 0, 40, 20}, nullptr, TRUE),
            RGB(255, 255, 255));
  for (POINT p : {POINT{0, 0}, POINT{20, 10}, POINT{20, 18}, POINT{20, 19}, POINT{39, 19}})
    EXPECT_EQ(surface.At(p.x, p.y), RGB(135, 135, 135)) << p.x << "," << p.y;
}

TEST_F(PlainLook, CaptionButtonsByState) {
  const COLORREF frame = RGB(160, 160, 160);
  const struct {
    const char* name;
    BOOL pushed, hot, disabled;
    COLORREF inside;  // kUnder: not filled
    COLORREF edge;    // kUnder: no frame
  } kCases[] = {
      {"pressed", TRUE, TRUE, FALSE, RGB(242, 242, 242), frame},
      {"highlighted", FALSE, TRUE, FALSE, RGB(255, 255, 255), frame},
      {"pushed, pointer away", TRUE, FALSE, FALSE, RGB(255, 255, 255), frame},
      {"highlighted, disabled", FALSE, TRUE, TRUE, kUnder, frame},
      {"pressed, disabled", TRUE, TRUE, TRUE, kUnder, frame},
      {"normal", FALSE, FALSE, FALSE, kUnder, kUnder},
  };
  Surface surface(30, 30);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    surface.Clear();
    KitCaptionButton button(kKitHitPaneClose);
    button.m_rect = RECT{5, 5, 21, 21};
    button.m_bPushed = c.pushed;
    button.m_bFocused = c.hot;
    style->OnDrawCaptionButton(surface.dc(), &button, FALSE, c.disabled);
    // The frame loses the bottom row: its lower edge at y = 19.
    EXPECT_EQ(surface.At(5, 5), c.edge);
    EXPECT_EQ(surface.At(20, 19), c.edge);
    EXPECT_EQ(surface.At(20, 20), kUnder);
    EXPECT_EQ(surface.At(7, 7), c.inside);
  }
  // A tab group's collapse button moves down a pixel instead.
  surface.Clear();
  KitCaptionButton collapse(kKitHitCollapse);
  collapse.m_rect = RECT{5, 5, 21, 21};
  collapse.m_bFocused = TRUE;
  style->OnDrawCaptionButton(surface.dc(), &collapse, FALSE, FALSE);
  EXPECT_EQ(surface.At(5, 5), kUnder);
  EXPECT_EQ(surface.At(5, 6), frame);
  EXPECT_EQ(surface.At(20, 21), frame);
}

TEST_F(PlainLook, TheTabCloseButtonIsTheKitsInACentredSquare) {
  KitVisualManager kit;
  KitTabWnd tabs;
  const RECT given{2, 4, 38, 26}, square{13, 8, 27, 22};
  // A tab window's button in the square; the message bar's (no tab window)
  // where it is given.
  const struct {
    const KitTabWnd* tabs;
    RECT base;
  } kCases[] = {{&tabs, square}, {nullptr, given}};
  for (const auto& c : kCases) {
    Surface plain(40, 30), base(40, 30);
    style->OnDrawTabCloseButton(plain.dc(), given, c.tabs, FALSE, TRUE);
    kit.OnDrawTabCloseButton(base.dc(), c.base, c.tabs, FALSE, TRUE);
    int drawn = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(plain.At(x, y), base.At(x, y)) << x << "," << y;
        if (plain.At(x, y) != kUnder) ++drawn;
      }
    }
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(PlainLook, PaneCaptionInBothOrientations) {
  Surface surface(80, 30);
  KitDockingPane pane;
  const RECT caption{0, 2, 80, 20};
  pane.m_dwRecentAlignment = CBRS_ALIGN_TOP;
  EXPECT_EQ(style->OnDrawPaneCaption(surface.dc(), &pane, TRUE, caption, RECT{}), RGB(0, 0, 0));
  EXPECT_EQ(surface.At(26, 10), RGB(0, 0, 0));
  EXPECT_EQ(surface.At(40, 21), RGB(0, 0, 0));
  EXPECT_EQ(surface.At(40, 10), RGB(200, 200, 200));

  surface.Clear();
  pane.m_dwRecentAlignment = CBRS_ALIGN_LEFT;
  EXPECT_EQ(style->OnDrawPaneCaption(surface.dc(), &pane, FALSE, caption, RECT{}), RGB(80, 80, 80));
  EXPECT_EQ(surface.At(40, 2), RGB(160, 160, 160));
  EXPECT_EQ(surface.At(40, 3), RGB(213, 213, 213));
  EXPECT_EQ(surface.At(40, 20), RGB(160, 160, 160));
  EXPECT_EQ(surface.At(40, 21), RGB(210, 210, 210));
  EXPECT_EQ(surface.At(0, 10), RGB(195, 195, 195));
  EXPECT_EQ(surface.At(79, 10), RGB(242, 242, 242));
}

// Frame n of a picture of the built-in set (frames of cell x cell one above
// the other or side by side) composited over kUnder, read independently of
// the renderer.
std::vector<COLORREF> ExpectedFrame(KL_UINT32 id, int frame, int width, int height, bool vertical) {
  Reader_InstallBuiltinPictures();
  std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(id);
  Reader_UninstallBuiltinPictures();
  std::vector<COLORREF> pixels;
  if (!picture || picture->GetFormat() != 0x220) return pixels;
  const int x0 = vertical ? 0 : frame * width, y0 = vertical ? frame * height : 0;
  for (int y = 0; y < height; ++y) {
    const KL_BYTE* row = picture->GetScanline(y0 + y);
    for (int x = 0; x < width; ++x) {
      const KL_BYTE* p = row + (x0 + x) * 4;
      const int alpha = p[3];
      auto mix = [&](int channel, int under) {
        return (channel * alpha + under * (255 - alpha) + 127) / 255;
      };
      pixels.push_back(RGB(mix(p[2], GetRValue(kUnder)), mix(p[1], GetGValue(kUnder)),
                           mix(p[0], GetBValue(kUnder))));
    }
  }
  return pixels;
}

void ExpectSurfaceNear(const Surface& surface, const std::vector<COLORREF>& expected, int width,
                       int height, const char* what) {
  ASSERT_EQ(expected.size(), static_cast<size_t>(width * height)) << what;
  int worst = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF got = surface.At(x, y), want = expected[y * width + x];
      worst = std::max({worst, std::abs(GetRValue(got) - GetRValue(want)),
                        std::abs(GetGValue(got) - GetGValue(want)),
                        std::abs(GetBValue(got) - GetBValue(want))});
    }
  }
  EXPECT_LE(worst, 2) << what;
}

TEST_F(PlainLook, ToolButtonFramesByState) {
  ASSERT_TRUE(style->GetToolButtonRenderer().IsValid());
  using KS = KitButtonStyle;
  const struct {
    const char* name;
    UINT style;
    KitVisualManager::ButtonState state;
    int frame;  // -1: nothing drawn
  } kCases[] = {
      {"checked, enabled, hot", KS::kChecked, KitVisualManager::ButtonsIsHighlighted, 4},
      {"checked, enabled, pressed", KS::kChecked, KitVisualManager::ButtonsIsPressed, 3},
      {"unchecked, enabled, hot", 0, KitVisualManager::ButtonsIsHighlighted, 1},
      {"unchecked, state 1", 0, KitVisualManager::ButtonsIsPressed, -1},
      {"pressed bit", KS::kPressed, KitVisualManager::ButtonsIsHighlighted, 2},
      {"checked, disabled, hot", KS::kChecked | KS::kDisabled,
       KitVisualManager::ButtonsIsHighlighted, 0},
      {"checked, disabled, pressed", KS::kChecked | KS::kDisabled,
       KitVisualManager::ButtonsIsPressed, 0},
      {"unchecked, disabled", KS::kDisabled, KitVisualManager::ButtonsIsHighlighted, -1},
      {"regular", KS::kChecked, KitVisualManager::ButtonsIsRegular, -1},
  };
  Surface surface(22, 22);
  for (const auto& c : kCases) {
    surface.Clear();
    KitToolbarButton button;
    button.m_nStyle = c.style;
    style->OnFillButtonInterior(surface.dc(), &button, RECT{0, 0, 22, 22}, c.state);
    std::vector<COLORREF> expected;
    if (c.frame >= 0)
      expected = ExpectedFrame(1126, c.frame, 22, 22, true);
    else
      expected.assign(22 * 22, kUnder);
    ExpectSurfaceNear(surface, expected, 22, 22, c.name);
  }
}

// A look made while the program's own pictures are installed makes its
// button pictures at their first paint, from that set even if another is
// installed by then: each state is drawn exactly as by a look that made
// them at once.
TEST_F(PlainLook, ButtonPicturesMadeAtTheFirstPaintDrawAsThoseMadeAtOnce) {
  Reader_InstallBuiltinPictures();
  auto later = std::make_unique<CDefaultStyle>();
  Reader_UninstallBuiltinPictures();
  const auto same = [](const Surface& a, const Surface& b) {
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.At(x, y) != b.At(x, y)) return false;
    return true;
  };
  using KS = KitButtonStyle;
  const struct {
    UINT style;
    KitVisualManager::ButtonState state;
  } kTools[] = {{KS::kChecked, KitVisualManager::ButtonsIsHighlighted},
                {KS::kChecked, KitVisualManager::ButtonsIsPressed},
                {0, KitVisualManager::ButtonsIsHighlighted},
                {KS::kPressed, KitVisualManager::ButtonsIsHighlighted},
                {KS::kChecked | KS::kDisabled, KitVisualManager::ButtonsIsPressed}};
  for (const auto& c : kTools) {
    Surface now(22, 22), made_later(22, 22);
    KitToolbarButton button;
    button.m_nStyle = c.style;
    later->OnFillButtonInterior(made_later.dc(), &button, RECT{0, 0, 22, 22}, c.state);
    style->OnFillButtonInterior(now.dc(), &button, RECT{0, 0, 22, 22}, c.state);
    EXPECT_TRUE(same(now, made_later)) << "tool button style " << c.style << " state " << c.state;
  }
  for (const BOOL pressed : {TRUE, FALSE})
    for (const BOOL highlighted : {TRUE, FALSE}) {
      Surface now(59, 22), made_later(59, 22);
      later->OnDrawStartButtonBackground(made_later.dc(), RECT{0, 0, 59, 22}, pressed, highlighted);
      style->OnDrawStartButtonBackground(now.dc(), RECT{0, 0, 59, 22}, pressed, highlighted);
      EXPECT_TRUE(same(now, made_later)) << "start button " << pressed << highlighted;
    }
  EXPECT_TRUE(later->GetToolButtonRenderer().IsValid());
  EXPECT_TRUE(later->GetButtonBackRenderer().IsValid());
}

TEST_F(PlainLook, StartButtonFramesOfPicture1111) {
  ASSERT_TRUE(style->GetButtonBackRenderer().IsValid());
  const struct {
    BOOL pressed, highlighted;
    int frame;
  } kCases[] = {{TRUE, FALSE, 0}, {FALSE, TRUE, 1}, {FALSE, FALSE, 2}};
  Surface surface(59, 22);
  for (const auto& c : kCases) {
    surface.Clear();
    // One pixel less at the top: the frame's own size below row 1.
    style->OnDrawStartButtonBackground(surface.dc(), RECT{0, 0, 59, 22}, c.pressed, c.highlighted);
    const std::vector<COLORREF> expected = ExpectedFrame(1111, c.frame, 59, 21, false);
    ASSERT_EQ(expected.size(), 59u * 21u);
    int worst = 0;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 59; ++x) {
        const COLORREF got = surface.At(x, y + 1), want = expected[y * 59 + x];
        worst = std::max({worst, std::abs(GetRValue(got) - GetRValue(want)),
                          std::abs(GetGValue(got) - GetGValue(want))});
      }
    EXPECT_LE(worst, 2) << "frame " << c.frame;
    EXPECT_EQ(surface.At(30, 0), kUnder);
  }
  surface.Clear();
  style->OnFillStartButton(surface.dc(), RECT{0, 0, 59, 22});
  EXPECT_EQ(surface.At(0, 5), RGB(238, 238, 238));
  EXPECT_EQ(surface.At(58, 5), RGB(194, 194, 194));
}

TEST_F(PlainLook, ContextualTabGradientsAndHint) {
  Surface surface(60, 24);
  style->DrawContextualTab(surface.dc(), RECT{0, 0, 60, 24}, 0, TRUE, nullptr);
  EXPECT_EQ(surface.At(0, 23), RGB(182, 204, 254));
  EXPECT_EQ(surface.At(59, 23), RGB(241, 241, 241));
  EXPECT_EQ(surface.At(30, 0), RGB(123, 123, 123));
  surface.Clear();
  style->DrawContextualTab(surface.dc(), RECT{0, 0, 60, 24}, 0, FALSE, nullptr);
  EXPECT_EQ(surface.At(0, 23), RGB(241, 241, 241));
  EXPECT_EQ(surface.At(59, 23), RGB(182, 204, 254));

  // The hint: rounded grey with white centred text.
  surface.Clear();
  style->OnDrawDocMessageBar(surface.dc(), nullptr, RECT{0, 0, 60, 24}, u"WWW");
  EXPECT_EQ(surface.At(0, 0), kUnder);  // cut by the rounded corner
  EXPECT_EQ(surface.At(3, 12), RGB(171, 171, 171));
  bool white_in_middle = false, white_at_edge = false;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (surface.At(x, y) != RGB(255, 255, 255)) continue;
      if (x > 15 && x < 45) white_in_middle = true;
      if (x < 8 || x > 52) white_at_edge = true;
    }
  }
  EXPECT_TRUE(white_in_middle);
  EXPECT_FALSE(white_at_edge);
}

TEST_F(PlainLook, TooltipParametersAndTheLowColourDisplay) {
  KitTooltipParams params;
  params.balloon = 7;
  params.max_description_width = 123;
  params.gradient_angle = 45;
  params.draw_icon = FALSE;
  EXPECT_TRUE(style->GetToolTipParams(params, kKitTooltipDefault));
  EXPECT_EQ(params.balloon, 7);  // fields 0, 3 and 8 untouched
  EXPECT_EQ(params.max_description_width, 123);
  EXPECT_EQ(params.gradient_angle, 45);
  EXPECT_TRUE(params.draw_icon);
  EXPECT_TRUE(params.draw_description);
  EXPECT_TRUE(params.rounded_corners);
  EXPECT_TRUE(params.bold_label);
  EXPECT_EQ(params.fill, RGB(255, 255, 255));
  EXPECT_EQ(params.fill_gradient, RGB(255, 255, 255));
  EXPECT_EQ(params.text, 0u);
  EXPECT_EQ(params.border, 0u);

  // On an 8-bit display the kit's own parameters stand.
  KitGlobalData& global = KitGlobalData::Get();
  const int bits = global.bits_per_pixel;
  global.bits_per_pixel = 8;
  KitTooltipParams plain_params, kit_params;
  const BOOL plain_answer = style->GetToolTipParams(plain_params, kKitTooltipDefault);
  KitVisualManager kit;
  const BOOL kit_answer = kit.GetToolTipParams(kit_params, kKitTooltipDefault);
  global.bits_per_pixel = bits;
  EXPECT_EQ(plain_answer, kit_answer);
  EXPECT_EQ(plain_params.fill, kit_params.fill);
  EXPECT_EQ(plain_params.rounded_corners, kit_params.rounded_corners);
}

TEST_F(PlainLook, SolidAnswersOfTheSmallOperations) {
  Surface surface(30, 30);
  const RECT all{0, 0, 30, 30};
  struct Case {
    const char* name;
    void (*draw)(CDefaultStyle*, HDC, const RECT&);
    POINT at;
    COLORREF expected;
  };
  const Case kCases[] = {
      {"MDI client",
       [](CDefaultStyle* s, HDC dc, const RECT& r) { s->OnEraseMDIClientArea(dc, r); },
       {15, 15},
       RGB(192, 192, 192)},
      {"pressed button",
       [](CDefaultStyle* s, HDC dc, const RECT& r) {
         COLORREF text = 0;
         s->OnDrawPressedButtonBackground(dc, r, nullptr, text);
       },
       {15, 15},
       RGB(197, 197, 197)},
      {"message-bar fill",
       [](CDefaultStyle* s, HDC dc, const RECT& r) { s->OnDrawCaptionBarInfoArea(dc, nullptr, r); },
       {15, 15},
       RGB(255, 255, 0)},
      {"message-bar background: nothing",
       [](CDefaultStyle* s, HDC dc, const RECT& r) {
         s->OnFillCaptionBarBackground(dc, nullptr, r);
       },
       {15, 15},
       kUnder},
      {"splitter box",
       [](CDefaultStyle* s, HDC dc, const RECT& r) { s->OnDrawSplitterBox(dc, nullptr, r); },
       {15, 15},
       RGB(102, 102, 102)},
      {"splitter frame",
       [](CDefaultStyle* s, HDC dc, const RECT& r) { s->OnDrawSplitterExtra(dc, nullptr, r); },
       {0, 15},
       RGB(102, 102, 102)},
      {"push-button border pressed",
       [](CDefaultStyle* s, HDC dc, const RECT& r) {
         s->OnDrawPushButtonBorder(dc, r, nullptr, ODS_SELECTED);
       },
       {0, 15},
       RGB(0, 0, 0)},
      {"push-button border plain",
       [](CDefaultStyle* s, HDC dc, const RECT& r) {
         s->OnDrawPushButtonBorder(dc, r, nullptr, 0);
       },
       {0, 15},
       kUnder},
      {"tab-control client fill",
       [](CDefaultStyle* s, HDC dc, const RECT& r) {
         s->OnFillTabControlBackground(dc, nullptr, r);
       },
       {15, 28},
       RGB(255, 255, 255)},
      {"tab-control client fill, last row",
       [](CDefaultStyle* s, HDC dc, const RECT& r) {
         s->OnFillTabControlBackground(dc, nullptr, r);
       },
       {15, 29},
       kUnder},
  };
  for (const Case& c : kCases) {
    surface.Clear();
    c.draw(style.get(), surface.dc(), all);
    EXPECT_EQ(surface.At(c.at.x, c.at.y), c.expected) << c.name;
  }
}

// A tab group whose state query answers what the test sets.
class StatefulGroup : public KitTabbedPane {
 public:
  int GetTabGroupState() const override { return state; }
  int state = 0;
};

TEST_F(PlainLook, TheCollapseButtonOfATabGroupShowsItsStateGlyphOneLower) {
  Surface surface(30, 30);
  const RECT at{5, 5, 21, 21};
  // The glyph's cell: centred in the rectangle moved one pixel down.
  const int left = 5 + (16 - KitMenuImages::kSize) / 2, top = 6 + (16 - KitMenuImages::kSize) / 2;
  for (int state : {0, 1}) {
    SCOPED_TRACE(state);
    surface.Clear();
    StatefulGroup group;
    group.state = state;
    KitCaptionButton collapse(kKitHitCollapse);
    collapse.m_rect = at;
    style->OnDrawPaneCaptionButton(surface.dc(), &collapse, &group, TRUE, FALSE);
    const int glyph = state ? KitMenuImages::kExpanded : KitMenuImages::kCollapsed;
    int differences = 0;
    for (int y = 0; y < KitMenuImages::kSize; ++y)
      for (int x = 0; x < KitMenuImages::kSize; ++x) {
        const bool ink = KitMenuImages::Ink(glyph, x, y) != 0;
        differences += ink != (surface.At(left + x, top + y) == RGB(0, 0, 0));
      }
    EXPECT_EQ(differences, 0);
  }
  // The same button on a pane that is no group gets no state glyph.
  surface.Clear();
  KitDockingPane pane;
  KitCaptionButton collapse(kKitHitCollapse);
  collapse.m_rect = at;
  style->OnDrawPaneCaptionButton(surface.dc(), &collapse, &pane, TRUE, FALSE);
  EXPECT_EQ(surface.At(left + 4, top + 4), kUnder);
}

TEST_F(PlainLook, MiniFrameButtonsPressedAndHighlighted) {
  Surface surface(30, 30);
  const RECT face{5, 5, 21, 21};
  const COLORREF grey = RGB(135, 135, 135);
  // With insets of 2 the inner face is one pixel inside the button.
  style->OnDrawMiniFrameButtonHighlighted(surface.dc(), face, 2, 2);
  EXPECT_EQ(surface.At(5, 5), grey);
  EXPECT_EQ(surface.At(20, 20), grey);
  EXPECT_EQ(surface.At(6, 6), RGB(255, 255, 255));
  EXPECT_EQ(surface.At(19, 19), RGB(255, 255, 255));
  EXPECT_EQ(surface.At(21, 21), kUnder);
  surface.Clear();
  style->OnDrawMiniFrameButtonPressed(surface.dc(), face, 2, 2);
  for (POINT p : {POINT{5, 5}, POINT{12, 12}, POINT{20, 20}})
    EXPECT_EQ(surface.At(p.x, p.y), grey) << p.x << "," << p.y;
  // Insets of 1 (the last argument across, the one before down) keep the
  // inner face the button's own size; 0 one pixel beyond it.
  surface.Clear();
  style->OnDrawMiniFrameButtonHighlighted(surface.dc(), face, 1, 0);
  EXPECT_EQ(surface.At(4, 5), RGB(255, 255, 255));
  EXPECT_EQ(surface.At(5, 4), kUnder);
  EXPECT_EQ(surface.At(5, 5), RGB(255, 255, 255));
}

TEST_F(PlainLook, ScrollButtonPairInABevelledBox) {
  Surface surface(40, 20);
  const RECT box{0, 0, 40, 20};
  style->OnDrawScrollButtons(surface.dc(), box, TRUE, TRUE, TRUE, 0);
  EXPECT_EQ(surface.At(0, 10), RGB(242, 242, 242));
  EXPECT_EQ(surface.At(39, 10), RGB(220, 220, 220));
  EXPECT_EQ(surface.At(39, 0), kUnder);  // the cut corner
  EXPECT_NE(surface.At(36, 0), kUnder);
  // Each half holds its arrow, black over a light shadow one pixel down
  // and right.
  auto count = [&](int from, int to, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = from; x < to; ++x) n += surface.At(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(0, 20, RGB(0, 0, 0)), 5);
  EXPECT_GT(count(20, 40, RGB(0, 0, 0)), 5);
  EXPECT_GT(count(0, 20, RGB(255, 255, 255)), 0);
  // Asking for only the second button draws only its arrow, centred in the
  // whole box.
  surface.Clear();
  style->OnDrawScrollButtons(surface.dc(), box, FALSE, FALSE, TRUE, 0);
  const int left = (40 - KitMenuImages::kSize) / 2, top = (20 - KitMenuImages::kSize) / 2;
  int differences = 0;
  for (int y = 0; y < KitMenuImages::kSize; ++y)
    for (int x = 0; x < KitMenuImages::kSize; ++x)
      differences += (KitMenuImages::Ink(KitMenuImages::kArrowDownLarge, x, y) != 0) !=
                     (surface.At(left + x, top + y) == RGB(0, 0, 0));
  EXPECT_EQ(differences, 0);
}

TEST_F(PlainLook, MenuHighlightFillOfAnOpenMenuButtonAndTheKitsOtherwise) {
  KitGlobalData& global = KitGlobalData::Get();
  const COLORREF face = global.clrToolbarFace, face2 = global.clrToolbarFace2;
  global.clrToolbarFace = RGB(100, 150, 200);
  global.clrToolbarFace2 = RGB(200, 100, 50);
  Surface plain(30, 10), kit(30, 10);
  KitVisualManager base;
  const RECT rect{0, 0, 30, 10};
  KitToolbarMenuButton button;
  KitPopupMenu popup;
  // A button without an open popup, and any other area: the kit's fill.
  for (auto kind : {KitVisualManager::HighlightHot, KitVisualManager::HighlightMenuItem}) {
    style->OnHighlightArea(plain.dc(), rect, kind, &button);
    base.OnHighlightArea(kit.dc(), rect, kind, &button);
    EXPECT_EQ(plain.At(15, 5), kit.At(15, 5)) << kind;
  }
  // With its popup open: the first base colour at 120 %, the second at
  // 110 %, left to right.
  button.m_pPopupMenu = &popup;
  plain.Clear();
  style->OnHighlightArea(plain.dc(), rect, KitVisualManager::HighlightMenuItem, &button);
  EXPECT_EQ(plain.At(0, 5), RGB(120, 180, 240));
  EXPECT_EQ(plain.At(29, 5), RGB(220, 110, 55));
  // On an 8-bit display the kit's own.
  const int bits = global.bits_per_pixel;
  global.bits_per_pixel = 8;
  style->OnHighlightArea(plain.dc(), rect, KitVisualManager::HighlightMenuItem, &button);
  base.OnHighlightArea(kit.dc(), rect, KitVisualManager::HighlightMenuItem, &button);
  global.bits_per_pixel = bits;
  EXPECT_EQ(plain.At(0, 5), kit.At(0, 5));
  button.m_pPopupMenu = nullptr;
  global.clrToolbarFace = face;
  global.clrToolbarFace2 = face2;
}

// The whole program in the plain look: the main window that uiprobe (built
// beside this test) shows for an empty settings hive, against the
// committed reference.
TEST(PlainLookProgram, TheMainWindowOfAnEmptyHiveMatchesItsReference) {
  namespace fs = std::filesystem;
  const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  std::string folder = (fs::temp_directory_path() / "plain_look_XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  std::ofstream(fs::path(folder) / "empty.reg").close();
  const std::string command = "cd '" + folder + "' && '" + probe.string() +
                              "' --settings empty.reg start -- shot plain.png quit >out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  plat::test::UiSession ui;
  plat::Image shot;
  ASSERT_TRUE(plat::test::UiSession::LoadPng(folder + "/plain.png", &shot));
  ui.ExpectImageNear(shot, std::string(CHROME_TEST_DATA) + "/plain/main.png", 8);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace chrome_plainlook_test
