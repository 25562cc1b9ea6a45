// The memory DC gives the pixels direct painting gives, in the target's
// coordinates, and keeps what it does not paint over, with a bitmap of its
// own or with a window's kept buffer whatever that buffer held before.
#include <gtest/gtest.h>

#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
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

int Differing(const plat::Image& a, const plat::Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      differing += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
  return differing;
}

void FillWindow(HWND hwnd, COLORREF color) {
  HDC dc = GetDC(hwnd);
  HBRUSH brush = CreateSolidBrush(color);
  const RECT all{0, 0, 200, 120};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
}

TEST(KitMemDC, AKeptBufferShowsWhatAFreshBitmapShowsAcrossTargetsAndSizes) {
  plat::test::UiSession ui;
  auto make = [&](int x) {
    return CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_POPUP | WS_VISIBLE, x, 0, 200,
                           120, nullptr, nullptr, ui.Instance(), nullptr);
  };
  HWND direct = make(0), buffered = make(300), other = make(600);
  ASSERT_TRUE(direct && buffered && other);
  ui.RunUntilIdle();
  KitPaintBuffer kept;
  struct Paint {
    RECT rect;  // the buffered part, which sizes the kept bitmap
    COLORREF under;
    bool scene;
  };
  // The same size again, a larger one, a smaller one, and one that
  // draws nothing: each time the window must show what direct painting
  // shows, never the pixels the kept bitmap held from the paint before.
  const Paint paints[] = {
      {{20, 10, 160, 110}, RGB(250, 250, 250), true}, {{20, 10, 160, 110}, RGB(10, 200, 10), false},
      {{0, 0, 200, 120}, RGB(240, 240, 0), true},     {{40, 40, 100, 90}, RGB(0, 90, 90), true},
      {{40, 40, 100, 90}, RGB(90, 0, 90), false},
  };
  for (const Paint& p : paints) {
    SCOPED_TRACE(::testing::Message() << p.rect.left << "," << p.rect.top << " " << p.scene);
    FillWindow(direct, p.under);
    FillWindow(buffered, p.under);
    // The buffer shows only what is drawn inside its part.
    HDC dc = GetDC(direct);
    IntersectClipRect(dc, p.rect.left, p.rect.top, p.rect.right, p.rect.bottom);
    if (p.scene) Scene(dc);
    ReleaseDC(direct, dc);
    dc = GetDC(buffered);
    {
      KitMemDC mem(dc, p.rect, &kept);
      ASSERT_TRUE(mem.IsMemDC());
      if (p.scene) Scene(mem.GetDC());
    }
    ReleaseDC(buffered, dc);
    EXPECT_EQ(kept.GetSize().cx, p.rect.right - p.rect.left);
    EXPECT_EQ(kept.GetSize().cy, p.rect.bottom - p.rect.top);
    EXPECT_EQ(Differing(ui.Capture(direct), ui.Capture(buffered)), 0);
  }

  // Another window painting through the same buffer, and a paint inside
  // a paint: the inner one gets a bitmap of its own.
  FillWindow(other, RGB(200, 0, 0));
  const plat::Image before = ui.Capture(other);
  HDC outer_dc = GetDC(buffered), inner_dc = GetDC(other);
  {
    KitMemDC outer(outer_dc, RECT{40, 40, 100, 90}, &kept);
    KitMemDC inner(inner_dc, RECT{40, 40, 100, 90}, &kept);
    ASSERT_TRUE(outer.IsMemDC() && inner.IsMemDC());
    EXPECT_NE(outer.GetDC(), inner.GetDC());
    Scene(outer.GetDC());
  }
  ReleaseDC(buffered, outer_dc);
  ReleaseDC(other, inner_dc);
  EXPECT_EQ(Differing(before, ui.Capture(other)), 0);
  DestroyWindow(direct);
  DestroyWindow(buffered);
  DestroyWindow(other);
}

}  // namespace
}  // namespace kit_mem_dc_test
