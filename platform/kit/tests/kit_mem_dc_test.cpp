// The memory DC gives the pixels direct painting gives, in the target's
// coordinates, and keeps what it does not paint over.
#include <gtest/gtest.h>

#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/testing/framework_session.h"

namespace kit_mem_dc_test {
namespace {

void Scene(HDC dc) {
  HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
  HBRUSH blue = CreateSolidBrush(RGB(20, 40, 220));
  const RECT a{30, 20, 90, 70}, b{60, 50, 140, 95};
  FillRect(dc, &a, red);
  HGDIOBJ old = SelectObject(dc, blue);
  Ellipse(dc, b.left, b.top, b.right, b.bottom);
  SelectObject(dc, old);
  MoveToEx(dc, 25, 100, nullptr);
  LineTo(dc, 150, 30);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(KitMemDC, PaintsTheSamePixelsAsDirectDrawing) {
  plat::test::UiSession ui;
  HWND direct = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_POPUP | WS_VISIBLE, 0, 0,
                                200, 120, nullptr, nullptr, ui.Instance(), nullptr);
  HWND buffered = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_POPUP | WS_VISIBLE, 300, 0,
                                  200, 120, nullptr, nullptr, ui.Instance(), nullptr);
  ASSERT_TRUE(direct && buffered);
  ui.RunUntilIdle();
  HDC dc = GetDC(direct);
  Scene(dc);
  ReleaseDC(direct, dc);
  dc = GetDC(buffered);
  {
    // Only the part of the window the scene covers is buffered.
    KitMemDC mem(dc, RECT{20, 10, 160, 110});
    ASSERT_TRUE(mem.IsMemDC());
    Scene(mem.GetDC());
  }
  ReleaseDC(buffered, dc);
  const plat::Image a = ui.Capture(direct);
  const plat::Image b = ui.Capture(buffered);
  ASSERT_EQ(a.width, 200);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  EXPECT_EQ(a.At(40, 30) & 0xFFFFFF, 0xC81E1Eu);  // the red rectangle, BGRA
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      differing += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0);

  KitMemDC empty(nullptr, RECT{0, 0, 10, 10});
  EXPECT_FALSE(empty.IsMemDC());
  DestroyWindow(direct);
  DestroyWindow(buffered);
}

}  // namespace
}  // namespace kit_mem_dc_test
