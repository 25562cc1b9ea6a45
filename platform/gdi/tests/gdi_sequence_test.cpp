// The call sequences the graphics engine's GDI display driver makes, run
// against this library with the results the driver relies on.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi_test::Canvas;

constexpr uint32_t kWhite = 0x00FFFFFF;

int CountNot(Canvas& c, uint32_t v) {
  int n = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) n += (c.At(x, y) & 0xFFFFFF) != v;
  return n;
}

TEST(DriverSequences, PathWithBezierAndZeroLengthSegment) {
  Canvas c(64, 64);
  c.Fill(kWhite);
  SaveDC(c.dc);
  // A zero-length segment is written as a one-pixel step so that it marks
  // a pixel when stroked with the cosmetic pen.
  BeginPath(c.dc);
  MoveToEx(c.dc, 5, 7, nullptr);
  LineTo(c.dc, 6, 7);
  EndPath(c.dc);
  ASSERT_TRUE(StrokePath(c.dc));
  EXPECT_EQ(c.At(5, 7) & 0xFFFFFF, 0u);
  EXPECT_EQ(CountNot(c, kWhite), 1);
  // A figure with a Bezier, closed and filled.
  c.Fill(kWhite);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  BeginPath(c.dc);
  MoveToEx(c.dc, 10, 10, nullptr);
  LineTo(c.dc, 50, 10);
  const POINT b[] = {{60, 30}, {40, 60}, {10, 50}};
  PolyBezierTo(c.dc, b, 3);
  CloseFigure(c.dc);
  EndPath(c.dc);
  ASSERT_TRUE(FillPath(c.dc));
  EXPECT_EQ(c.At(30, 30) & 0xFFFFFF, 0u);
  EXPECT_EQ(c.At(5, 5) & 0xFFFFFF, kWhite);
  EXPECT_EQ(c.At(60, 60) & 0xFFFFFF, kWhite);
  RestoreDC(c.dc, -1);
}

TEST(DriverSequences, RectangleAndWidenedStrokeClips) {
  Canvas c(64, 64);
  const RECT all{0, 0, 64, 64};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Rectangle clip inside a save level.
  c.Fill(kWhite);
  SaveDC(c.dc);
  IntersectClipRect(c.dc, 10, 12, 30, 40);
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_TRUE(box.left == 10 && box.top == 12 && box.right == 30 && box.bottom == 40);
  FillRect(c.dc, &all, red);
  EXPECT_EQ(CountNot(c, kWhite), 20 * 28);
  RestoreDC(c.dc, -1);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc, rgn), 0);  // the clip went with the level
  DeleteObject(rgn);

  // Widened-stroke clip: the fill lands exactly where the stroke would.
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  HPEN pen =
      ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 6, &lb, 0, nullptr);
  auto write_path = [&](HDC dc) {
    BeginPath(dc);
    MoveToEx(dc, 10, 50, nullptr);
    LineTo(dc, 30, 10);
    LineTo(dc, 50, 50);
    EndPath(dc);
  };
  Canvas stroke(64, 64);
  stroke.Fill(kWhite);
  HGDIOBJ old = SelectObject(stroke.dc, pen);
  SetMiterLimit(stroke.dc, 4.0f, nullptr);
  write_path(stroke.dc);
  StrokePath(stroke.dc);
  SelectObject(stroke.dc, old);

  c.Fill(kWhite);
  SaveDC(c.dc);
  old = SelectObject(c.dc, pen);
  SetMiterLimit(c.dc, 4.0f, nullptr);
  write_path(c.dc);
  ASSERT_TRUE(WidenPath(c.dc));
  SetPolyFillMode(c.dc, WINDING);
  ASSERT_TRUE(SelectClipPath(c.dc, RGN_AND));
  SelectObject(c.dc, old);
  FillRect(c.dc, &all, red);
  RestoreDC(c.dc, -1);
  int differ = 0, drawn = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool a = (c.At(x, y) & 0xFFFFFF) != kWhite, s = (stroke.At(x, y) & 0xFFFFFF) != kWhite;
      differ += a != s;
      drawn += a;
    }
  EXPECT_GT(drawn, 200);
  EXPECT_EQ(differ, 0);
  DeleteObject(pen);
  DeleteObject(red);
}

TEST(DriverSequences, MonochromeSwapReadsTheSelectedBitmap) {
  HDC screen = CreateCompatibleDC(nullptr);
  Canvas colour(1, 1);
  HBITMAP bm = CreateCompatibleBitmap(colour.dc, 50, 30);
  HGDIOBJ first = SelectObject(screen, bm);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_MEMDC));
  HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
  HGDIOBJ current = SelectObject(screen, probe);
  EXPECT_EQ(current, bm);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(current, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 50);
  EXPECT_EQ(std::abs(info.bmHeight), 30);
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(SelectObject(screen, current), probe);
  EXPECT_TRUE(DeleteObject(probe));
  SelectObject(screen, first);
  EXPECT_TRUE(DeleteObject(bm));
  DeleteDC(screen);
}

// Rows read top-down and bottom-up, into rows as wide as the bitmap and
// wider (whose pixels past the bitmap are black).
TEST(DriverSequences, GetDIBitsAt24And32BitsBothWaysUpAndWider) {
  Canvas c(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) c.At(x, y) = static_cast<uint32_t>(0x00102030 + x * 0x10000 + y);
  HDC dc = CreateCompatibleDC(nullptr);
  for (int bpp : {24, 32}) {
    for (bool top_down : {true, false}) {
      for (int width : {5, 7}) {
        BITMAPINFO bi = gdi_test::Info(width, top_down ? -3 : 3, bpp);
        const int stride = (width * bpp / 8 + 3) & ~3;
        std::vector<uint8_t> out(static_cast<size_t>(stride) * 3, 0xEE);
        EXPECT_EQ(GetDIBits(dc, c.bitmap, 0, 3, out.data(), &bi, DIB_RGB_COLORS), 3);
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < width; ++x) {
            const int row = top_down ? y : 2 - y;
            const uint8_t* p = out.data() + row * stride + x * bpp / 8;
            const uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
            EXPECT_EQ(v, x < 5 ? c.At(x, y) & 0xFFFFFF : 0)
                << bpp << (top_down ? " top-down" : " bottom-up") << " width " << width << " at "
                << x << "," << y;
          }
      }
    }
  }
  DeleteDC(dc);
}

TEST(DriverSequences, MaskPairPaintsTheColourThroughTheMask) {
  // A 1-bit top-down mask: 1 bits are the mask's pixels.
  Canvas c(8, 2);
  c.Fill(0x00336699);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD pal[2];
  } bi{};
  bi.h = gdi_test::Info(8, -2, 1).bmiHeader;
  const uint8_t bits[8] = {0xA5, 0, 0, 0, 0x0F, 0, 0, 0};
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&bi);
  bi.pal[0] = {0xFF, 0xFF, 0xFF, 0};
  bi.pal[1] = {0, 0, 0, 0};
  SetStretchBltMode(c.dc, HALFTONE);
  ASSERT_EQ(StretchDIBits(c.dc, 0, 0, 8, 2, 0, 0, 8, 2, bits, info, DIB_RGB_COLORS, SRCAND), 2);
  bi.pal[0] = {0, 0, 0, 0};
  bi.pal[1] = {0x10, 0x80, 0xF0, 0};  // blue, green, red
  ASSERT_EQ(StretchDIBits(c.dc, 0, 0, 8, 2, 0, 0, 8, 2, bits, info, DIB_RGB_COLORS, SRCPAINT), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool in = (bits[y * 4] >> (7 - x)) & 1;
      EXPECT_EQ(c.At(x, y) & 0xFFFFFF, in ? 0x00F08010u : 0x00336699u) << x << "," << y;
    }
}

}  // namespace
