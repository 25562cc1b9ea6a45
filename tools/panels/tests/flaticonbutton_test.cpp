// The flat icon button driven by the test session's input: hover by mouse
// capture, a fast move off the button, double clicks as two clicks and the
// disabled look.
#include "tools/panels/readingbookmarks/creader_flaticonbutton.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace flaticonbutton_test {

class ClickCountingParent : public FwWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 10000 && HIWORD(wParam) == BN_CLICKED) ++clicks;
    return FwWnd::OnCommand(wParam, lParam);
  }
  int clicks = 0;
};

// The image's pixels of a COLORREF's colour.
int CountColour(const plat::Image& image, COLORREF colour) {
  const uint32_t rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  int count = 0;
  for (uint32_t px : image.pixels) count += (px & 0xFFFFFF) == rgb;
  return count;
}

class FlatIconButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                {0, 0, 300, 200}, nullptr, 0));
    ASSERT_TRUE(button.Create(u"删除", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, {10, 10, 110, 40},
                              &parent, 10000));
    ::SetActiveWindow(parent.m_hWnd);
    ui.Settle();
  }
  void TearDown() override {
    if (button.m_hWnd) button.DestroyWindow();
    if (parent.m_hWnd) parent.DestroyWindow();
  }

  plat::test::UiSession ui;
  ClickCountingParent parent;
  CReader_FlatIconButton button;
};

TEST_F(FlatIconButtonTest, IsOwnerDrawn) {
  EXPECT_EQ(button.GetButtonStyle(), static_cast<UINT>(BS_OWNERDRAW));
}

TEST_F(FlatIconButtonTest, HoverByCaptureAndAFastMoveOffClearsIt) {
  const COLORREF hover_colour = RGB(200, 30, 30);
  button.SetBackgroundHover(hover_colour, TRUE);
  ui.MoveTo(button.m_hWnd, {20, 10});
  ui.Settle();
  EXPECT_TRUE(button.IsHovered());
  EXPECT_EQ(::GetCapture(), button.m_hWnd);
  EXPECT_GT(CountColour(ui.Capture(button.m_hWnd), hover_colour), 100);
  // One move far outside: only the capture brings it to the button.
  ui.MoveTo(parent.m_hWnd, {250, 150});
  ui.Settle();
  EXPECT_FALSE(button.IsHovered());
  EXPECT_NE(::GetCapture(), button.m_hWnd);
  EXPECT_EQ(CountColour(ui.Capture(button.m_hWnd), hover_colour), 0);
}

TEST_F(FlatIconButtonTest, ADoubleClickGivesTwoClicks) {
  ui.DoubleClick(button.m_hWnd, {30, 15});
  ui.Settle();
  EXPECT_EQ(parent.clicks, 2);
}

// The darkest pixel of the image, 0xRRGGBB: the caption's ink.
uint32_t Darkest(const plat::Image& image) {
  uint32_t darkest = 0xFFFFFF;
  int best = 3 * 255 + 1;
  for (uint32_t px : image.pixels) {
    const int sum = ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF);
    if (sum < best) {
      best = sum;
      darkest = px & 0xFFFFFF;
    }
  }
  return darkest;
}

uint32_t Rgb(COLORREF colour) {
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

TEST_F(FlatIconButtonTest, ADisabledButtonDrawsItsCaptionGrey) {
  ::SetWindowTextW(button.m_hWnd, u"Delete");
  ::InvalidateRect(button.m_hWnd, nullptr, TRUE);
  ui.Settle();
  EXPECT_EQ(Darkest(ui.Capture(button.m_hWnd)), Rgb(::GetSysColor(COLOR_BTNTEXT)));
  ::EnableWindow(button.m_hWnd, FALSE);
  ::InvalidateRect(button.m_hWnd, nullptr, TRUE);
  ui.Settle();
  EXPECT_EQ(Darkest(ui.Capture(button.m_hWnd)), Rgb(::GetSysColor(COLOR_GRAYTEXT)));
}

// A 16 x 16 icon of one opaque colour (0xRRGGBB).
HICON SolidIcon(uint32_t rgb) {
  std::vector<uint32_t> colour(16 * 16, 0xFF000000u | rgb);
  std::vector<uint16_t> mask(16, 0);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.xHotspot = 8;
  info.yHotspot = 8;
  info.hbmColor = ::CreateBitmap(16, 16, 1, 32, colour.data());
  info.hbmMask = ::CreateBitmap(16, 16, 1, 1, mask.data());
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  return icon;
}

int CountRgb(const plat::Image& image, uint32_t rgb) {
  int count = 0;
  for (uint32_t px : image.pixels) count += (px & 0xFFFFFF) == rgb;
  return count;
}

TEST_F(FlatIconButtonTest, OneIconInEveryStateAndUnchangedWhenDisabled) {
  button.SetIcons(SolidIcon(0x2060C0), nullptr);
  ::SetWindowTextW(button.m_hWnd, u"");
  ui.Settle();
  EXPECT_EQ(CountRgb(ui.Capture(button.m_hWnd), 0x2060C0), 256);
  ui.MoveTo(button.m_hWnd, {20, 10});
  ui.Settle();
  ASSERT_TRUE(button.IsHovered());
  EXPECT_EQ(CountRgb(ui.Capture(button.m_hWnd), 0x2060C0), 256);
  ui.MoveTo(parent.m_hWnd, {250, 150});
  ::EnableWindow(button.m_hWnd, FALSE);
  ::InvalidateRect(button.m_hWnd, nullptr, TRUE);
  ui.Settle();
  EXPECT_EQ(CountRgb(ui.Capture(button.m_hWnd), 0x2060C0), 256);
}

TEST_F(FlatIconButtonTest, TooltipCoversTheButton) {
  button.SetTooltipText(nullptr);
  EXPECT_EQ(button.GetTooltip(), nullptr);
  button.SetTooltipText(u"点击删除当前目录");
  ASSERT_NE(button.GetTooltip(), nullptr);
  button.SetTooltipText(u"again");
  EXPECT_EQ(button.GetTooltip()->GetToolCount(), 1);
  CKL_WideString tip;
  button.GetTooltip()->GetText(tip, &button, 1);
  EXPECT_EQ(tip, u"again");
}

}  // namespace flaticonbutton_test
