// The skinned look's drawing from the test skin: each expectation is cut
// from the skin's own pictures and colours (tests/data/skins/Blue_tv).
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/chrome/tests/chrome_skin_fixture.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_popup_menu_bar.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

namespace chrome_skinlook_test {
namespace {

namespace fs = std::filesystem;
using chrome_test::CellColor;
using chrome_test::CellPixel;
using chrome_test::kUnder;
using Surface = chrome_test::Surface;

class TabbedHost : public chrome_test::TestHost {
 public:
  TabbedHost() { classic = 0; }
};

// A darker top row marks each cell of the test skin's pictures.
COLORREF Darker(COLORREF c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

class SkinLook : public ::testing::Test {
 protected:
  void SetUp() override {
    skins = chrome_test::MakeSkinsFolder(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    folder = chrome_test::AddTestSkin(skins, "Blue_tv");
  }
  void Load(const std::string& extra_description = "") {
    if (!extra_description.empty()) {
      // Later elements of a section lose to earlier ones; a second section
      // placed first wins.
      const std::string text = chrome_test::ReadText(folder / "Blue_tv.xml");
      chrome_test::WriteText(folder / "Blue_tv.xml", extra_description + text);
    }
    scope = std::make_unique<chrome_test::SkinScope>(skins);
    style = scope->Make();
    ASSERT_NE(style, nullptr);
    ASSERT_FALSE(style->IsImagesIncomplete());
  }
  void TearDown() override {
    scope.reset();
    Reader_SetChromeHost(nullptr);
    KitToolbarImages::ReleaseShared();
  }
  plat::test::UiSession ui;
  plat::test::TestApp app;
  fs::path skins, folder;
  std::unique_ptr<chrome_test::SkinScope> scope;
  CReaderStyle* style = nullptr;
};

TEST_F(SkinLook, CaptionButtonsOfTheHelpButtonInTabbedMode) {
  Load();
  TabbedHost host;
  host.tabbed = 1;
  Reader_SetChromeHost(&host);
  const RECT rect{0, 0, 30, 26};
  const struct {
    int state;
    BOOL background;
    int back_cell;  // -1: none
    int glyph_cell;
  } kCases[] = {{1, TRUE, 1, 2}, {2, TRUE, 0, 1}, {0, FALSE, -1, 3}};
  for (const auto& c : kCases) {
    Surface surface(30, 26);
    style->DrawCaptionButton(surface.dc(), rect, 50298, c.state, FALSE, c.background);
    // The glyph: a 16 x 15 cell centred at (7, 5).
    EXPECT_EQ(surface.At(15, 12), CellColor("AppCaption/Btn_Help.png", 16, 15, c.glyph_cell))
        << c.state;
    EXPECT_EQ(surface.At(15, 5),
              Darker(CellColor("AppCaption/Btn_Help.png", 16, 15, c.glyph_cell)));
    const COLORREF back = surface.At(3, 12);
    if (c.back_cell < 0)
      EXPECT_EQ(back, kUnder);
    else
      EXPECT_EQ(back, CellColor("AppCaption/SysBtn_Back2.png", 29, 26, c.back_cell)) << c.state;
  }
  // Outside tabbed mode the help button takes the ordinary background.
  host.tabbed = 0;
  Surface surface(30, 26);
  style->DrawCaptionButton(surface.dc(), rect, 50298, 2, FALSE, TRUE);
  EXPECT_EQ(surface.At(3, 12), CellColor("AppCaption/SysBtn_Back.png", 29, 26, 0));
  EXPECT_EQ(surface.At(15, 12), CellColor("AppCaption/Btn_Help.png", 16, 15, 1));
  // An unknown id draws its background and no glyph.
  surface.Clear();
  style->DrawCaptionButton(surface.dc(), rect, 1234, 2, FALSE, TRUE);
  EXPECT_EQ(surface.At(15, 12), CellColor("AppCaption/SysBtn_Back.png", 29, 26, 0));
}

// Tiling copies whole tiles from the rect's top-left, the last ones past
// its right and bottom edges, the same pixels as one copy a tile; larger
// than one tiling block, and again from the kept picture.
TEST_F(SkinLook, TiledPicturesMatchOneCopyATile) {
  Load();
  CReader_PngImage picture;
  std::u16string path = style->GetSkinFolder() + u"AppCaption/CaptionTitle.png";
  ASSERT_TRUE(picture.LoadFromFile(path.c_str()));
  HBITMAP tile = static_cast<HBITMAP>(picture.GetSafeHandle());
  BITMAP info{};
  ASSERT_TRUE(GetObjectW(tile, sizeof(info), &info));
  EXPECT_EQ(info.bmBitsPixel, 32);  // tiled through blocks
  const RECT rect{3, 2, 531, 89};
  Surface want(560, 110);
  for (LONG y = rect.top; y < rect.bottom; y += info.bmHeight)
    for (LONG x = rect.left; x < rect.right; x += info.bmWidth)
      DrawStateW(want.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(tile), 0, x, y, info.bmWidth,
                 info.bmHeight, DST_BITMAP);
  for (int pass = 0; pass < 2; ++pass) {
    Surface got(560, 110);
    ASSERT_TRUE(style->DrawTiledImage(got.dc(), rect, u"AppCaption\\CaptionTitle.png"));
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 560; ++x) ASSERT_EQ(got.At(x, y), want.At(x, y)) << x << "," << y;
  }
  Surface none(20, 20);
  EXPECT_FALSE(style->DrawTiledImage(none.dc(), RECT{0, 0, 20, 20}, u"AppCaption\\None.png"));
  EXPECT_FALSE(style->DrawTiledImage(none.dc(), RECT{0, 0, 20, 20}, u"AppCaption\\None.png"));
  EXPECT_EQ(none.At(10, 10), kUnder);
}

TEST_F(SkinLook, LoginPicturesByNameAndScaledPictures) {
  Load();
  Surface surface(40, 30);
  EXPECT_FALSE(
      style->DrawLoginDlgImage(surface.dc(), RECT{0, 0, 40, 30}, u"LoginDlg\\nothing.png"));
  EXPECT_FALSE(style->DrawLoginDlgImage(surface.dc(), RECT{0, 0, 40, 30}, u"Toolbar\\Btn.png"));
  EXPECT_EQ(surface.At(20, 15), kUnder);
  EXPECT_TRUE(style->DrawLoginDlgImage(surface.dc(), RECT{0, 0, 40, 30}, u"LoginDlg\\tv_ok.png"));
  // 30 x 20, whole, centred.
  EXPECT_EQ(surface.At(20, 15), CellColor("LoginDlg/tv_ok.png", 30, 20, 0));
  EXPECT_EQ(surface.At(2, 2), kUnder);
  EXPECT_EQ(surface.At(5, 5), Darker(CellColor("LoginDlg/tv_ok.png", 30, 20, 0)));

  // BkGround.png is 20 x 10: not narrower than 15 pixels draws nothing;
  // into 45 it becomes 45 x 20 at the device origin.
  Surface scaled(60, 30);
  EXPECT_TRUE(style->DrawScaledImage(scaled.dc(), RECT{0, 0, 15, 10}, u"CaptionBar\\BkGround.png"));
  EXPECT_EQ(scaled.At(5, 5), kUnder);
  EXPECT_TRUE(style->DrawScaledImage(scaled.dc(), RECT{5, 5, 50, 15}, u"CaptionBar\\BkGround.png"));
  const COLORREF bk = CellColor("CaptionBar/BkGround.png", 20, 10, 0);
  EXPECT_EQ(scaled.At(40, 15), bk);
  EXPECT_EQ(scaled.At(46, 10), kUnder);
  EXPECT_EQ(scaled.At(20, 21), kUnder);
  EXPECT_FALSE(style->DrawScaledImage(scaled.dc(), RECT{0, 0, 50, 10}, u"CaptionBar\\None.png"));
}

// A width x height RGBA picture (straight alpha, rows top first) as a PNG
// file.
void WriteRgbaPng(const fs::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packed_size);
  ASSERT_EQ(compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size())),
            Z_OK);
  packed.resize(packed_size);
  std::ofstream out(path, std::ios::binary);
  auto be32 = [&](uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.write(b, 4);
  };
  auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
    be32(static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> all(type, type + 4);
    all.insert(all.end(), body.begin(), body.end());
    out.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size()));
    be32(static_cast<uint32_t>(crc32(0, all.data(), static_cast<uInt>(all.size()))));
  };
  out.write("\x89PNG\r\n\x1a\n", 8);
  std::vector<uint8_t> header(13, 0);
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    header[4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  chunk("IHDR", header);
  chunk("IDAT", packed);
  chunk("IEND", {});
}

// Every pixel of two surfaces of the given size alike, the first
// difference reported.
void ExpectSameSurfaces(const Surface& got, const Surface& want, int width, int height,
                        const std::string& what) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (got.At(x, y) != want.At(x, y)) {
        ADD_FAILURE() << what << ": first difference at " << x << "," << y;
        return;
      }
}

// A caption bar's gradient is left out only where its picture covers the
// bar with opaque pixels: each bar shows what the gradient and then the
// picture over it show, for an opaque and a translucent picture, covering
// the bar or not (too short, placed from the origin short of the bar's
// right edge, too wide to be drawn) and under a clip.
TEST_F(SkinLook, ACaptionBarShowsTheGradientWhereverItsPictureLetsItThrough) {
  constexpr const char16_t* kPicture = u"CaptionBar\\BkGround.png";
  const struct {
    RECT client;
    bool clipped;
  } kBars[] = {{{0, 0, 100, 30}, false}, {{0, 0, 100, 30}, true}, {{0, 0, 105, 55}, false},
               {{5, 5, 50, 15}, false},  {{0, 0, 15, 10}, false}, {{0, 0, 120, 60}, false}};
  for (const bool translucent : {false, true}) {
    if (translucent) {
      // 20 x 10 like the skin's own, opaque but for one half-covered pixel.
      scope.reset();
      std::vector<uint8_t> rgba(20 * 10 * 4);
      for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(i * 7);
        rgba[i + 1] = static_cast<uint8_t>(i * 13);
        rgba[i + 2] = static_cast<uint8_t>(i * 29);
        rgba[i + 3] = 255;
      }
      rgba[(4 * 20 + 9) * 4 + 3] = 128;
      WriteRgbaPng(folder / "CaptionBar" / "BkGround.png", 20, 10, rgba);
    }
    Load();
    const CReader_SkinSettings& s = style->Settings();
    KitCaptionBar bar;
    for (const auto& c : kBars) {
      Surface got(130, 70), want(130, 70);
      for (const Surface* surface : {&got, &want})
        if (c.clipped) ExcludeClipRect(surface->dc(), 30, 5, 60, 25);
      for (int pass = 0; pass < 2; ++pass)  // and again with the picture's facts kept
        style->OnFillBarBackground(got.dc(), &bar, c.client);
      KitDrawManager(want.dc()).FillGradient2(c.client, s.Color(CReader_SkinKey::CaptionBarColor1),
                                              s.Color(CReader_SkinKey::CaptionBarColor2),
                                              s.Int(CReader_SkinKey::CaptionBarHorz));
      style->DrawScaledImage(want.dc(), c.client, kPicture);
      ExpectSameSurfaces(got, want, 130, 70,
                         std::string(translucent ? "translucent " : "opaque ") +
                             std::to_string(c.client.right) + "x" +
                             std::to_string(c.client.bottom) + (c.clipped ? " clipped" : ""));
    }
  }
}

// The dock gradient copied straight where logical units are pixels is the
// gradient drawn under a clip to the bar, as a DC mapping logical units
// one to one in another map mode (which takes the clip) draws it: with
// origins moved and under an existing clip.
TEST_F(SkinLook, TheDockGradientCopiedStraightIsTheClippedOne) {
  Load();
  KitDockBar site;
  const struct {
    POINT window_org, viewport_org;
    bool clipped;
  } kCases[] = {{{0, 0}, {0, 0}, false},
                {{-3, -7}, {0, 0}, false},
                {{0, 0}, {4, 2}, true},
                {{5, 1}, {-2, 3}, true}};
  const RECT clients[] = {{0, 0, 90, 40}, {6, 3, 61, 75}, {0, 0, 300, 20}};
  for (const auto& c : kCases)
    for (const RECT& client : clients) {
      Surface got(320, 100), want(320, 100);
      for (const Surface* surface : {&got, &want}) {
        HDC dc = surface->dc();
        const int saved = SaveDC(dc);
        if (c.clipped) ExcludeClipRect(dc, 20, 10, 50, 30);
        if (surface == &want) {
          SetMapMode(dc, MM_ANISOTROPIC);
          SetWindowExtEx(dc, 1, 1, nullptr);
          SetViewportExtEx(dc, 1, 1, nullptr);
        }
        SetWindowOrgEx(dc, c.window_org.x, c.window_org.y, nullptr);
        SetViewportOrgEx(dc, c.viewport_org.x, c.viewport_org.y, nullptr);
        style->OnFillDockBarBackground(dc, &site, client);
        RestoreDC(dc, saved);
      }
      ExpectSameSurfaces(got, want, 320, 100,
                         std::to_string(client.right) + "x" + std::to_string(client.bottom) +
                             " origins " + std::to_string(c.window_org.x) + "," +
                             std::to_string(c.viewport_org.x) + (c.clipped ? " clipped" : ""));
    }
}

// The skin's horizontal gradients are copied from bands the look keeps:
// paint after paint, at sizes wider, narrower and taller than a band,
// under a clip and a moved origin, they show the kit's own fill.
TEST_F(SkinLook, GradientsFromKeptBandsAreTheKitsOwnFill) {
  Load(
      "<MDICLIENTAREA><HorzMDIClientArea>TRUE</HorzMDIClientArea>"
      "<MDIClientArea1>10, 0, 0</MDIClientArea1><MDIClientArea2>250, 100, 0</MDIClientArea2>"
      "<MDIClientArea3>0, 0, 10</MDIClientArea3><MDIClientArea4>0, 200, 250</MDIClientArea4>"
      "<MDIClientAreaDegree>50</MDIClientAreaDegree></MDICLIENTAREA>");
  const CReader_SkinSettings& s = style->Settings();
  using K = CReader_SkinKey;
  const RECT clients[] = {
      {0, 0, 90, 40}, {0, 0, 90, 40}, {3, 5, 200, 95}, {0, 0, 50, 10}, {0, 0, 90, 40}};
  for (const bool clipped : {false, true})
    for (const RECT& client : clients) {
      Surface got(220, 100), want(220, 100);
      for (const Surface* surface : {&got, &want}) {
        HDC dc = surface->dc();
        const int saved = SaveDC(dc);
        if (clipped) {
          ExcludeClipRect(dc, 20, 10, 50, 30);
          SetWindowOrgEx(dc, -3, -2, nullptr);
        }
        if (surface == &got) {
          EXPECT_TRUE(style->OnEraseMDIClientArea(dc, client));
        } else {
          RECT first = client, second = client;
          // Halves of one width: bands of one size in other colours.
          first.right = second.left = client.left + (client.right - client.left) * 50 / 100;
          KitDrawManager(dc).FillGradient(first, s.Color(K::MDIClientArea1),
                                          s.Color(K::MDIClientArea2), true);
          KitDrawManager(dc).FillGradient(second, s.Color(K::MDIClientArea3),
                                          s.Color(K::MDIClientArea4), true);
        }
        RestoreDC(dc, saved);
      }
      ExpectSameSurfaces(got, want, 220, 100,
                         std::to_string(client.right - client.left) + "x" +
                             std::to_string(client.bottom - client.top) +
                             (clipped ? " clipped" : ""));
    }
}

TEST_F(SkinLook, RoundedRegionsAndTheWindowRegionOfTheMainFrame) {
  Load();
  HWND window = ui.CreateTopLevel(u"Round", DefWindowProcW, RECT{0, 0, 100, 80});
  FwWnd* wnd = FwWnd::FromHandle(window);
  style->SetRoundedWindowRegion(wnd, 10, 0, 10, 0);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 0, 79));
  EXPECT_TRUE(PtInRegion(region, 99, 0));
  EXPECT_TRUE(PtInRegion(region, 99, 79));
  EXPECT_TRUE(PtInRegion(region, 5, 5));
  EXPECT_TRUE(PtInRegion(region, 50, 40));
  // The test skin has WindowRegion TRUE: only the top corners round.
  ASSERT_TRUE(style->IsWindowRegionEnabled());
  style->OnSetWindowRegion(wnd, SIZE{100, 80});
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 99, 0));
  EXPECT_TRUE(PtInRegion(region, 0, 79));
  EXPECT_TRUE(PtInRegion(region, 99, 79));
  // A maximised window has none.
  ShowWindow(window, SW_MAXIMIZE);
  style->OnSetWindowRegion(wnd, SIZE{100, 80});
  EXPECT_EQ(GetWindowRgn(window, region), ERROR);
  DeleteObject(region);
  DestroyWindow(window);
}

TEST_F(SkinLook, TabsOfAnOrdinaryTabWindowAtTheBottom) {
  Load();
  HWND host = ui.CreateTopLevel(u"Tabs", DefWindowProcW, RECT{0, 0, 300, 120});
  struct HotTabs : KitTabWnd {
    using KitTabWnd::SetHighlightedTab;
  } tabs;
  ASSERT_TRUE(tabs.Create(kKitTabStyleBasic, RECT{0, 0, 300, 120}, FwWnd::FromHandle(host), 77,
                          KitTabWnd::LOCATION_BOTTOM));
  tabs.SetHighlightedTab(0);
  const RECT rect{0, 0, 80, 30};
  const struct {
    int tab;
    BOOL active;
    int cell;
  } kCases[] = {{0, TRUE, 1}, {1, FALSE, 2}, {0, FALSE, 3}, {1, TRUE, 0}};
  for (const auto& c : kCases) {
    Surface surface(80, 30);
    style->OnDrawTab(surface.dc(), rect, c.tab, c.active, &tabs);
    const COLORREF cell = CellColor("Tabbar/Tab_Headers.png", 37, 22, c.cell);
    EXPECT_EQ(surface.At(3, 12), cell) << c.cell;
    // Flipped: the darker first row of the cell is at the face's bottom.
    EXPECT_EQ(surface.At(3, 25), Darker(cell)) << c.cell;
    EXPECT_EQ(surface.At(3, 0), cell) << c.cell;
    EXPECT_EQ(surface.At(3, 28), kUnder);  // the face ends 4 pixels early
  }
  // The toolbar tab window's own tabs: "Tabbar\\Tab_DiffTabToolbar.png",
  // flipped, cell (active ? 3 : 0) + hot, the whole rectangle.
  for (const auto& [tab, active, cell] : {std::tuple{0, TRUE, 4}, {1, FALSE, 0}, {1, TRUE, 3}}) {
    Surface surface(80, 30);
    style->DrawToolbarTab(surface.dc(), rect, tab, active, &tabs);
    const COLORREF expected = CellColor("Tabbar/Tab_DiffTabToolbar.png", 57, 24, cell);
    EXPECT_EQ(surface.At(2, 10), expected) << cell;
    EXPECT_EQ(surface.At(2, 29), Darker(expected)) << cell;
  }
  tabs.DestroyWindow();
  DestroyWindow(host);
}

TEST(SkinLookGripper, DotsWithoutASkin) {
  plat::test::UiSession ui;
  const fs::path skins = chrome_test::MakeSkinsFolder("gripper_noskin");
  chrome_test::SkinScope scope(skins);
  CReaderStyle* style = scope.Make(-1);  // no current skin
  ASSERT_NE(style, nullptr);
  ASSERT_TRUE(style->IsNoSkin());
  const struct {
    int height;
    int first, last;  // rows with dots
  } kCases[] = {{20, 4, 14}, {40, 8, 30}};
  for (const auto& c : kCases) {
    Surface surface(8, 50);
    style->OnDrawBarGripper(surface.dc(), RECT{0, 0, 8, c.height}, TRUE, nullptr);
    int first = -1, last = -1;
    for (int y = 0; y < c.height; ++y)
      if (surface.At(3, y) == RGB(153, 153, 153)) {
        if (first < 0) first = y;
        last = y;
        EXPECT_EQ(surface.At(5, y), RGB(153, 153, 153));
        EXPECT_EQ(surface.At(4, y), kUnder);
      }
    EXPECT_EQ(first, c.first) << c.height;
    EXPECT_EQ(last, c.last) << c.height;
  }
}

TEST_F(SkinLook, ToolbarButtonBackgroundsByState) {
  Load();
  const struct {
    UINT style;
    KitVisualManager::ButtonState state;
    int cell;  // -1: nothing
  } kCases[] = {
      {0, KitVisualManager::ButtonsIsPressed, -1},
      {0, KitVisualManager::ButtonsIsHighlighted, 1},
      {KitButtonStyle::kPressed, KitVisualManager::ButtonsIsPressed, 2},
      {KitButtonStyle::kChecked, KitVisualManager::ButtonsIsHighlighted, 4},
      {KitButtonStyle::kChecked, KitVisualManager::ButtonsIsPressed, 3},
      {KitButtonStyle::kChecked | KitButtonStyle::kDisabled, KitVisualManager::ButtonsIsPressed, 0},
      {KitButtonStyle::kDisabled, KitVisualManager::ButtonsIsHighlighted, -1},
      {0, KitVisualManager::ButtonsIsRegular, -1},
  };
  for (const auto& c : kCases) {
    KitToolbarButton button;
    button.m_nStyle = c.style;
    Surface surface(30, 30);
    style->OnFillButtonInterior(surface.dc(), &button, RECT{0, 0, 30, 30}, c.state);
    const COLORREF expected = c.cell < 0 ? kUnder : CellColor("Toolbar/Btn.png", 22, 22, c.cell);
    EXPECT_EQ(surface.At(15, 15), expected) << c.style << " " << c.state;
  }
}

TEST_F(SkinLook, SystemButtonsOfAMaximisedDocumentAndCaptionButtonIcons) {
  Load(
      "<CAPTIONBUTTON><PressedColor>180, 200, 200</PressedColor>"
      "<HighlightColor>150, 150, 150</HighlightColor></CAPTIONBUTTON>");
  Surface surface(30, 30);
  style->OnDrawMenuSystemButton(surface.dc(), FALSE, RECT{0, 0, 30, 30}, SC_CLOSE, FALSE, TRUE);
  EXPECT_EQ(surface.At(15, 15), CellColor("AppCaption/SysBtn_Close.png", 16, 15, 3));
  surface.Clear();
  style->OnDrawMenuSystemButton(surface.dc(), FALSE, RECT{0, 0, 30, 30}, SC_RESTORE, FALSE, FALSE);
  EXPECT_EQ(surface.At(15, 15), CellColor("AppCaption/SysBtn_Restore.png", 16, 15, 0));

  // The icon of a pushed button over (180, 200, 200) is black; over
  // (150, 150, 150), lighted, it is white.
  auto ink = [&](bool pushed) {
    KitCaptionButton button(kKitHitPaneClose);
    button.m_bPushed = pushed;
    button.m_bFocused = !pushed;
    button.m_rect = RECT{0, 0, 20, 20};
    Surface icon(20, 20);
    style->OnDrawCaptionButtonIcon(icon.dc(), &button, button.GetGlyph(), TRUE, FALSE,
                                   button.m_rect);
    int black = 0, white = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        black += icon.At(x, y) == RGB(0, 0, 0);
        white += icon.At(x, y) == RGB(255, 255, 255);
      }
    return std::pair{black, white};
  };
  const auto [pushed_black, pushed_white] = ink(true);
  EXPECT_GT(pushed_black, 0);
  EXPECT_EQ(pushed_white, 0);
  const auto [hot_black, hot_white] = ink(false);
  EXPECT_EQ(hot_black, 0);
  EXPECT_GT(hot_white, 0);
}

TEST_F(SkinLook, StatusBarBackgroundAndTheMdiClientArea) {
  Load(
      "<MDICLIENTAREA><MDIClientArea1>10, 0, 0</MDIClientArea1><MDIClientArea2>10, 0, 0"
      "</MDIClientArea2><MDIClientArea3>0, 0, 10</MDIClientArea3><MDIClientArea4>0, 0, 10"
      "</MDIClientArea4><MDIClientAreaDegree>25</MDIClientAreaDegree></MDICLIENTAREA>");
  KitStatusBar bar;
  Surface surface(100, 30);
  style->OnFillBarBackground(surface.dc(), &bar, RECT{0, 0, 100, 30});
  EXPECT_EQ(surface.At(50, 20), CellColor("StatusBar/StatusBar_Back.png", 35, 23, 0));
  EXPECT_EQ(surface.At(50, 1), style->Settings().Color(CReader_SkinKey::PanelTabBorder));

  Surface mdi(40, 100);
  EXPECT_TRUE(style->OnEraseMDIClientArea(mdi.dc(), RECT{0, 0, 40, 100}));
  EXPECT_EQ(mdi.At(20, 24), RGB(10, 0, 0));
  EXPECT_EQ(mdi.At(20, 25), RGB(0, 0, 10));
  EXPECT_EQ(mdi.At(20, 99), RGB(0, 0, 10));
}

TEST_F(SkinLook, HighlightedAreasTakeTheToolbarButtonColours) {
  Load();
  const CReader_SkinSettings& s = style->Settings();
  using K = CReader_SkinKey;
  const struct {
    KitVisualManager::HighlightKind kind;
    COLORREF top_left, bottom_right, start, end;
  } kCases[] = {
      {KitVisualManager::HighlightHot, s.Color(K::HighlightButtonBorder1),
       s.Color(K::HighlightButtonBorder2), s.Color(K::ButtonInteriorHightlight1),
       s.Color(K::ButtonInteriorHightlight2)},
      {KitVisualManager::HighlightPressed, s.Color(K::ButtonPressTopLeft),
       s.Color(K::ButtonPressBottomRight), s.Color(K::ButtonInteriorPress1),
       s.Color(K::ButtonInteriorPress2)},
  };
  for (const auto& c : kCases) {
    Surface surface(40, 20);
    style->OnHighlightArea(surface.dc(), RECT{0, 0, 40, 20}, c.kind, nullptr);
    EXPECT_EQ(surface.At(10, 0), c.top_left) << c.kind;
    EXPECT_EQ(surface.At(39, 10), c.bottom_right) << c.kind;
    // Inside, a left-to-right gradient between the two colours.
    const COLORREF inside = surface.At(20, 10);
    EXPECT_EQ(inside, surface.At(20, 5)) << c.kind;
    EXPECT_GE(GetRValue(inside), std::min(GetRValue(c.start), GetRValue(c.end))) << c.kind;
    EXPECT_LE(GetRValue(inside), std::max(GetRValue(c.start), GetRValue(c.end))) << c.kind;
  }
  Surface checked(40, 20);
  style->OnHighlightArea(checked.dc(), RECT{0, 0, 40, 20}, KitVisualManager::HighlightChecked,
                         nullptr);
  EXPECT_EQ(checked.At(0, 0), s.Color(K::ButtonInteriorCheck));
  EXPECT_EQ(checked.At(20, 10), s.Color(K::ButtonInteriorCheck));
}

TEST_F(SkinLook, TheAppFrameBorderHasItsThreeLines) {
  Load();
  HWND window = ui.CreateTopLevel(u"Frame", DefWindowProcW, RECT{0, 0, 120, 90});
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_THICKFRAME);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  style->DrawAppFrameBorder(FwWnd::FromHandle(window));
  HDC dc = GetWindowDC(window);
  const CReader_SkinSettings& s = style->Settings();
  EXPECT_EQ(GetPixel(dc, 50, 0), s.Color(CReader_SkinKey::AppBorderColor1));
  EXPECT_EQ(GetPixel(dc, 50, 1), s.Color(CReader_SkinKey::AppBorderColor2));
  EXPECT_EQ(GetPixel(dc, 0, 50), s.Color(CReader_SkinKey::AppBorderColor1));
  EXPECT_EQ(GetPixel(dc, 2, 50), s.Color(CReader_SkinKey::AppBorderColor3));
  EXPECT_EQ(GetPixel(dc, 119, 50), s.Color(CReader_SkinKey::AppBorderColor1));
  EXPECT_EQ(GetPixel(dc, 50, 89), s.Color(CReader_SkinKey::AppBorderColor1));
  EXPECT_EQ(GetPixel(dc, 50, 88), s.Color(CReader_SkinKey::AppBorderColor2));
  // The inner bottom lines stop 3 and 4 pixels before the right edge.
  EXPECT_EQ(GetPixel(dc, 116, 88), s.Color(CReader_SkinKey::AppBorderColor2));
  EXPECT_NE(GetPixel(dc, 116, 87), s.Color(CReader_SkinKey::AppBorderColor3));
  EXPECT_EQ(GetPixel(dc, 115, 87), s.Color(CReader_SkinKey::AppBorderColor3));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

// A tab window the look takes for a panel group's (it goes by run-time
// class name), in a group pane whose tab-list answer the test sets.
class PanelTabs : public KitTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass PanelTabs::kClass = FwRuntimeClassOf<PanelTabs, KitTabWnd>("CPanelTabWnd");

class Group : public KitTabbedPane {
 public:
  int GetTabGroupState() const override { return expanded; }
  int expanded = 0;
};

TEST_F(SkinLook, APanelTabRowEndsInTwoLinesOnlyWhileItsGroupHasNoTabList) {
  Load();
  const CReader_SkinSettings& s = style->Settings();
  using K = CReader_SkinKey;
  HWND host = ui.CreateTopLevel(u"Panels", DefWindowProcW, RECT{0, 0, 300, 200});
  Group group;
  group.m_bAutoDelete = FALSE;  // a local of the test
  ASSERT_TRUE(group.CreateEx(0, FwDefaultWindowClass(), u"", WS_CHILD | WS_VISIBLE,
                             RECT{0, 0, 300, 200}, host, 9));
  PanelTabs tabs;
  ASSERT_TRUE(tabs.Create(kKitTabStyleBasic, RECT{0, 0, 300, 40}, &group, 77));
  for (int expanded : {0, 1}) {
    SCOPED_TRACE(expanded);
    group.expanded = expanded;
    Surface surface(60, 30);
    style->OnEraseTabsArea(surface.dc(), RECT{0, 0, 60, 30}, &tabs);
    const COLORREF inside = surface.At(30, 15);
    EXPECT_NE(inside, chrome_test::kUnder);
    EXPECT_EQ(surface.At(59, 15), expanded ? surface.At(57, 15) : s.Color(K::PanelTabShadow));
    EXPECT_EQ(surface.At(58, 15), expanded ? surface.At(57, 15) : s.Color(K::PanelTabBorder));
  }
  tabs.DestroyWindow();
  group.DestroyWindow();
  DestroyWindow(host);
}

TEST_F(SkinLook, WindowTabFrameAndPopupBarColoursComeFromTheSkin) {
  Load();
  const CReader_SkinSettings& s = style->Settings();
  using K = CReader_SkinKey;
  EXPECT_EQ(style->GetWindowBackColor(), s.Color(K::PanelToolbar));

  HWND host = ui.CreateTopLevel(u"Tabs", DefWindowProcW, RECT{0, 0, 300, 120});
  KitTabWnd basic, flat;
  ASSERT_TRUE(basic.Create(kKitTabStyleBasic, RECT{0, 0, 300, 60}, FwWnd::FromHandle(host), 77));
  ASSERT_TRUE(flat.Create(kKitTabStyleFlat, RECT{0, 60, 300, 120}, FwWnd::FromHandle(host), 78));
  KitGlobalData& global = KitGlobalData::Get();
  const KitVisualManager::TabFrameColors colors = style->GetTabFrameColors(&basic);
  EXPECT_EQ(colors.border, s.Color(K::TabsBorder1));
  EXPECT_EQ(colors.face, s.Color(K::TabFrameColorTopLight));
  EXPECT_EQ(colors.active_face, global.clrWindow);
  // The kit's face brush is made anew in the skin's dialog colour.
  LOGBRUSH face{};
  ASSERT_NE(global.brBtnFace, nullptr);
  ASSERT_NE(GetObjectW(global.brBtnFace, sizeof face, &face), 0);
  EXPECT_EQ(face.lbColor, s.Color(K::DialogBackGround));
  const KitVisualManager::TabFrameColors flat_colors = style->GetTabFrameColors(&flat);
  EXPECT_EQ(flat_colors.border, s.Color(K::TabsBorder1));
  EXPECT_EQ(flat_colors.face, s.Color(K::TabBarTabsArea1));
  basic.DestroyWindow();
  flat.DestroyWindow();
  DestroyWindow(host);

  // A popup menu bar's own highlight colour fills its highlighted buttons;
  // without one the skin's highlight stands.
  KitPopupMenuBar bar;
  KitToolbarButton button(4000, -1, u"Item");
  button.m_pWndParent = &bar;
  for (COLORREF own : {RGB(12, 34, 56), COLORREF(-1)}) {
    bar.SetHighlightColor(own);
    Surface surface(40, 20);
    style->OnHighlightArea(surface.dc(), RECT{0, 0, 40, 20}, KitVisualManager::HighlightHot,
                           &button);
    EXPECT_EQ(surface.At(0, 0), own != COLORREF(-1) ? own : s.Color(K::HighlightButtonBorder1));
    EXPECT_EQ(surface.At(20, 10) == own, own != COLORREF(-1));
  }
}

}  // namespace
}  // namespace chrome_skinlook_test
