// A top-level window of the headless test session whose WM_PAINT draws a
// page of paths and an image through a CKL_WindowsDevice over its paint DC
// shows, by Capture, the pixels the same drawing gives on a memory DC.
#include <gtest/gtest.h>

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

void DrawPage(HDC dc) {
  CKL_WindowsDevice device(dc, false);
  auto star = devices_test::MakePath({{80, 10, KL_PT_MOVETO},
                                      {110, 100, KL_PT_LINETO},
                                      {30, 40, KL_PT_LINETO},
                                      {130, 40, KL_PT_LINETO},
                                      {50, 100, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  device.DrawPath(&star, nullptr, nullptr, 0xFF2050C0, 0, 1);
  CKL_GraphStateData gs;
  gs.line_width_ = 3;
  gs.line_join_ = CKL_GraphStateData::LineJoinRound;
  device.DrawPath(&star, nullptr, &gs, 0, 0xC0800000, 0);
  CKL_Bitmap image;
  if (image.Create(16, 8, KL_DIB_Rgb)) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) image.SetPixel(x, y, 0xFF000000 | x * 16 << 16 | y * 32 << 8);
    device.StretchDIBits(&image, 5, 80, 48, 24);
  }
}

LRESULT PageProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    DrawPage(dc);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(WindowsDeviceWindowTest, PaintedWindowShowsTheMemoryDcPixels) {
  // The session first: the engine, whose GDI+ extension keeps a scratch
  // section and DC, is gone before the session checks for GDI leaks.
  plat::test::UiSession ui;
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  HWND window = ui.CreateTopLevel(u"Page", PageProc, {0, 0, kWidth, kHeight});
  ASSERT_NE(window, nullptr);
  InvalidateRect(window, nullptr, TRUE);
  ui.Settle();
  const plat::Image shown = ui.Capture(window);
  ASSERT_GT(shown.width, 100);
  ASSERT_GT(shown.height, 80);
  devices_test::SectionDC memory(shown.width, shown.height, 0xFFFFFF);
  DrawPage(memory.dc());
  int differing = 0, inked = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const uint32_t a = shown.At(x, y) & 0xFFFFFF, b = memory.Rgb(x, y);
      differing += a != b;
      inked += b != 0xFFFFFF;
    }
  EXPECT_GT(inked, 1000);
  EXPECT_EQ(differing, 0);
  DestroyWindow(window);
}

}  // namespace
