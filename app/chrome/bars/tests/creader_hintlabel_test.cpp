// The page window's size hint in the plain look: a rounded grey face with
// the stored text white in the middle, nothing drawn when the text is set.
#include "app/chrome/bars/creader_hintlabel.h"

#include <gtest/gtest.h>

#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace creader_hintlabel_test {
namespace {

using plat::test::UiSession;

constexpr COLORREF kFace = RGB(171, 171, 171);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(ReaderHintLabel, PaintsARoundedFaceWithTheStoredTextInWhite) {
  UiSession ui;
  plat::test::TestApp app;
  Reader_RegisterStyleClasses();
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass));
  FwWnd host;
  ASSERT_TRUE(host.CreateEx(0, FwDefaultWindowClass(), u"Host", WS_POPUP | WS_VISIBLE,
                            RECT{0, 0, 300, 100}, nullptr, 0));
  // The host's own colour, to tell the rounded corners from the face.
  const COLORREF under = ui.Pixel(host.m_hWnd, {250, 90});
  ASSERT_NE(under, kFace);
  CReader_HintLabel label;
  ASSERT_TRUE(label.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 34}, &host));
  label.SetText(CKL_WideString(u"8.50 X 11.00 inch"));
  // Setting the text draws nothing by itself.
  EXPECT_EQ(label.GetText(), u"8.50 X 11.00 inch");
  char16_t stored[32] = {};
  ::GetWindowTextW(label.m_hWnd, stored, 32);
  EXPECT_EQ(std::u16string(stored), u"8.50 X 11.00 inch");
  ::InvalidateRect(label.m_hWnd, nullptr, TRUE);
  ui.RunUntilIdle();

  // Face at the edges' middles, the host's colour in the very corners.
  EXPECT_EQ(ui.Pixel(label.m_hWnd, {100, 0}), kFace);
  EXPECT_EQ(ui.Pixel(label.m_hWnd, {0, 12}), kFace);
  EXPECT_EQ(ui.Pixel(label.m_hWnd, {199, 12}), kFace);
  EXPECT_EQ(ui.Pixel(label.m_hWnd, {100, 23}), kFace);
  EXPECT_NE(ui.Pixel(label.m_hWnd, {0, 0}), kFace);
  EXPECT_NE(ui.Pixel(label.m_hWnd, {199, 23}), kFace);

  // The text: white ink only, in a box centred on the label, as wide as
  // the text measures.
  RECT ink{1000, 1000, -1, -1};
  int other = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 200; ++x) {
      const COLORREF c = ui.Pixel(label.m_hWnd, {x, y});
      if (c == kFace || (x < 3 || x > 196 || y < 3 || y > 20)) continue;
      if (c != kWhite) ++other;
      ink.left = std::min<LONG>(ink.left, x);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.top = std::min<LONG>(ink.top, y);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  ASSERT_LT(ink.left, ink.right);
  const int width = ink.right - ink.left;
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 1.5);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 12.0, 3.0);
  HDC dc = ::GetDC(label.m_hWnd);
  SIZE size{};
  GetTextExtentPoint32W(dc, u"8.50 X 11.00 inch", 17, &size);
  ::ReleaseDC(label.m_hWnd, dc);
  EXPECT_NEAR(width, size.cx, 3);
  // Anti-aliased edges may blend; most ink is white.
  EXPECT_LT(other, width * 4);
  label.DestroyWindow();
  host.DestroyWindow();
  ui.RunUntilIdle();
  KitVisualManager::SetDefaultManager(nullptr);
}

}  // namespace
}  // namespace creader_hintlabel_test
