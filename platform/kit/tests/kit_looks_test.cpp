// The family of looks: the switch by run-time class (with its fallbacks to
// the plain look), one repaint of every window of the process after it,
// the global data the looks set, and the plain look's frame, dialog,
// progress and window-background operations in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_control_renderer.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_looks_test {
namespace {

class DarkLook : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  COLORREF GetWindowBackColor() override { return RGB(10, 20, 30); }
};
const FwRuntimeClass DarkLook::kClass = FwRuntimeClassOf<DarkLook, KitVisualManager>("DarkLook");

// A look that cannot be made by name (no default constructor).
class FixedLook : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  explicit FixedLook(int) {}
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass FixedLook::kClass = FwRuntimeClassOf<FixedLook, KitVisualManager>("FixedLook");

int PaintCount(plat::test::UiSession& ui, HWND hwnd) {
  int count = 0;
  for (const std::string& name : ui.TraceNames(hwnd)) count += name == "WM_PAINT";
  return count;
}

TEST(KitLooks, SetDefaultManagerMakesTheClassOrFallsBackToThePlainLook) {
  plat::test::UiSession ui;
  struct Case {
    const char* name;
    const FwRuntimeClass* cls;
    BOOL used;
    const FwRuntimeClass* current;
  };
  const Case cases[] = {
      {"a look by class", &DarkLook::kClass, TRUE, &DarkLook::kClass},
      {"null: the plain look", nullptr, FALSE, &KitVisualManager::kClass},
      {"not a look", &FwObject::kClass, FALSE, &KitVisualManager::kClass},
      {"the look again", &DarkLook::kClass, TRUE, &DarkLook::kClass},
      {"a look without creation", &FixedLook::kClass, FALSE, &KitVisualManager::kClass},
      {"the plain look by class", &KitVisualManager::kClass, TRUE, &KitVisualManager::kClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KitVisualManager::SetDefaultManager(c.cls), c.used);
    KitVisualManager* now = KitVisualManager::GetInstance();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetRuntimeClass(), c.current);
    EXPECT_EQ(now->IsKindOf(&DarkLook::kClass), c.current == &DarkLook::kClass);
  }
  KitVisualManager::SetDefaultManager(&DarkLook::kClass);
  EXPECT_EQ(KitVisualManager::GetInstance()->GetWindowBackColor(), RGB(10, 20, 30));
  KitVisualManager::SetDefaultManager(nullptr);
}

TEST(KitLooks, SwitchingRepaintsEveryWindowOnceAndLaysFramesOut) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  ASSERT_TRUE(FwRegisterControlBarClass());
  auto* frame = new KitFrameWnd;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 400, 300}));
  auto* bar = new KitCaptionBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(0x54000000, frame, 59597, -1, TRUE));
  bar->SetText(u"Look");
  frame->RecalcLayout();
  HWND other =
      CreateWindowExW(0, FwDefaultWindowClass(), u"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 420, 0,
                      200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ui.RunUntilIdle();
  // The look changes nothing the layout depends on, so the bar stays put.
  RECT before{};
  GetWindowRect(bar->m_hWnd, &before);
  ui.ClearTrace();
  KitVisualManager::SetDefaultManager(&DarkLook::kClass);
  ui.RunUntilIdle();
  for (HWND hwnd : {frame->m_hWnd, bar->m_hWnd, other}) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(hwnd));
    EXPECT_EQ(PaintCount(ui, hwnd), 1);
  }
  RECT after{};
  GetWindowRect(bar->m_hWnd, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  // The frame's non-client area goes through the current look.
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&plat::test::KitRecordingLook::kClass));
  ui.RunUntilIdle();
  auto* recording =
      FwDynamicDowncast<plat::test::KitRecordingLook>(KitVisualManager::GetInstance());
  ASSERT_NE(recording, nullptr);
  EXPECT_NE(std::find(recording->calls.begin(), recording->calls.end(), "nc-paint"),
            recording->calls.end());
  KitVisualManager::SetDefaultManager(nullptr);
  DestroyWindow(other);
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

TEST(KitLooks, GlobalDataSettersOfTheLooks) {
  plat::test::UiSession ui;
  KitGlobalData& data = KitGlobalData::Get();
  EXPECT_FALSE(data.IsLowColor());
  EXPECT_FALSE(data.IsHighContrast());
  EXPECT_FALSE(data.IsImageScalingOn());

  KitGlobalData::BarColors colors;
  colors.face = RGB(1, 2, 3);
  colors.text = RGB(4, 5, 6);
  data.SetBarColors(colors);
  EXPECT_EQ(data.clrBtnFace, RGB(1, 2, 3));
  EXPECT_EQ(data.clrBtnText, RGB(4, 5, 6));
  EXPECT_EQ(data.clrBtnShadow, GetSysColor(COLOR_BTNSHADOW));  // -1 keeps the system's
  LOGBRUSH brush{};
  ASSERT_NE(data.brBtnFace, nullptr);
  GetObjectW(data.brBtnFace, sizeof(brush), &brush);
  EXPECT_EQ(brush.lbColor, RGB(1, 2, 3));
  // A system colour change keeps what the look fixed; the plain look's
  // colours come back once it clears them.
  data.UpdateSysColors();
  EXPECT_EQ(data.clrBtnFace, RGB(1, 2, 3));
  data.SetBarColors({});
  EXPECT_EQ(data.clrBtnFace, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(data.brBtnFace, nullptr);

  LOGFONTW font{};
  font.lfHeight = -13;
  font.lfWeight = 300;
  std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
  data.SetMenuFont(font);
  EXPECT_EQ(data.font_height, -13);
  EXPECT_EQ(std::u16string(data.font_face), u"Tahoma");
  ASSERT_NE(data.fontRegular, nullptr);
  ASSERT_NE(data.fontBold, nullptr);
  LOGFONTW got{};
  GetObjectW(data.fontBold, sizeof(got), &got);
  EXPECT_EQ(got.lfWeight, FW_BOLD);
  font.lfWeight = 300;
  data.SetBoldFont(font);
  GetObjectW(data.fontBold, sizeof(got), &got);
  EXPECT_EQ(got.lfWeight, 300);

  data.ResetFonts();
  EXPECT_EQ(data.fontRegular, nullptr);

  data.SetRightToLeft(TRUE);
  EXPECT_TRUE(KitControlRenderer::IsRightToLeft());
  data.SetRightToLeft(FALSE);
  EXPECT_FALSE(KitControlRenderer::IsRightToLeft());

  data.SetBarTextColor(RGB(7, 8, 9));
  EXPECT_EQ(data.clrBarText, RGB(7, 8, 9));
  data.SetBarTextColor(COLORREF(-1));
  // A module without the cursors keeps the system's.
  HCURSOR stretch = data.StretchCursor(false);
  data.LoadResizeCursors(ui.Instance());
  EXPECT_EQ(data.StretchCursor(false), stretch);
}

// A 24-bit Windows bitmap file, width x 9, magenta but for a black pixel
// at (x, 4) of each x in ink_columns.
std::string GlyphStripBmp(int width, const std::vector<int>& ink_columns) {
  const int row = (width * 3 + 3) & ~3, height = 9;
  const uint32_t data = static_cast<uint32_t>(row * height), file = 54 + data;
  std::string out(file, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, file);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  put32(34, data);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + static_cast<size_t>(y) * row + x * 3;
      bool ink = false;
      for (int c : ink_columns) ink |= c == x && y == 4;
      out[at] = out[at + 2] = static_cast<char>(ink ? 0 : 255);
      out[at + 1] = 0;
    }
  }
  return out;
}

TEST(KitLooks, MenuGlyphsFromAFileFallBackToTheBuiltInOnes) {
  plat::test::UiSession ui;
  ASSERT_TRUE(KitMenuImages::Reset());
  std::vector<BYTE> builtin;
  for (int x = 0; x < 9; ++x) builtin.push_back(KitMenuImages::Ink(0, x, 4));
  const std::string path = ui.SessionFolder() + "/glyphs.bmp";
  {
    std::ofstream f(path, std::ios::binary);
    f << GlyphStripBmp(18, {3, 9 + 5});
  }
  const std::u16string wide(path.begin(), path.end());
  ASSERT_TRUE(KitMenuImages::ResetAndLoad(wide));
  EXPECT_TRUE(KitMenuImages::IsCustom());
  EXPECT_EQ(KitMenuImages::Ink(0, 3, 4), 255);
  EXPECT_EQ(KitMenuImages::Ink(0, 4, 4), 0);
  EXPECT_EQ(KitMenuImages::Ink(1, 5, 4), 255);
  // A file that does not load leaves the built-in glyphs, not the last set.
  EXPECT_FALSE(KitMenuImages::ResetAndLoad(wide + u".missing"));
  EXPECT_FALSE(KitMenuImages::IsCustom());
  for (int x = 0; x < 9; ++x) EXPECT_EQ(KitMenuImages::Ink(0, x, 4), builtin[x]) << x;
}

// Draws into a white 40 x 30 bitmap and answers the colour at each probe.
TEST(KitLooks, PlainLookFramesDialogsProgressAndBackgrounds) {
  plat::test::UiSession ui;
  KitVisualManager::SetDefaultManager(nullptr);
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE),
                 highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    POINT probe;
    COLORREF expected;
  };
  const Case cases[] = {
      {"dialog frame outline",
       [&](HDC dc) {
         look->OnDrawDialogFrame(dc, nullptr, RECT{0, 0, 40, 30}, 3);
       },
       {0, 10},
       shadow},
      {"dialog frame inside",
       [&](HDC dc) {
         look->OnDrawDialogFrame(dc, nullptr, RECT{0, 0, 40, 30}, 3);
       },
       {2, 10},
       face},
      {"dialog frame leaves the client",
       [&](HDC dc) {
         look->OnDrawDialogFrame(dc, nullptr, RECT{0, 0, 40, 30}, 3);
       },
       {3, 10},
       RGB(255, 255, 255)},
      {"active caption",
       [&](HDC dc) {
         look->OnDrawDialogCaption(dc, nullptr, RECT{0, 0, 40, 10}, TRUE);
       },
       {20, 5},
       highlight},
      {"progress half done, done part",
       [&](HDC dc) {
         look->OnDrawProgressBar(dc, RECT{0, 0, 22, 10}, 50, 0, 100);
       },
       {10, 5},
       highlight},
      {"progress half done, rest",
       [&](HDC dc) {
         look->OnDrawProgressBar(dc, RECT{0, 0, 22, 10}, 50, 0, 100);
       },
       {12, 5},
       window},
      {"progress beyond the range is full",
       [&](HDC dc) {
         look->OnDrawProgressBar(dc, RECT{0, 0, 22, 10}, 500, 0, 100);
       },
       {20, 5},
       highlight},
      {"progress of an empty range is a track",
       [&](HDC dc) {
         look->OnDrawProgressBar(dc, RECT{0, 0, 22, 10}, 5, 10, 10);
       },
       {2, 5},
       window},
      {"popup strip",
       [&](HDC dc) {
         look->OnFillPopupMenuStrip(dc, nullptr, RECT{0, 0, 20, 30});
       },
       {5, 5},
       face},
  };
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT all{0, 0, 40, 30};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    c.draw(dc);
    EXPECT_EQ(GetPixel(dc, c.probe.x, c.probe.y), c.expected);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_EQ(look->GetFrameEdgeWidth(FALSE), 0);
  EXPECT_EQ(look->GetWindowBackColor(), face);
  EXPECT_EQ(look->GetDialogBackColor(), face);
}

}  // namespace
}  // namespace kit_looks_test
