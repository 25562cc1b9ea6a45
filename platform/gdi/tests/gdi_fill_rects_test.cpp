// A batch of rectangle fills must leave exactly the pixels of FillRect
// called on each in turn: overlaps in order, brushes changing between and
// coming back, patterns aligned to the brush origin, clips, mapping modes,
// and a bad brush failing its own fills only.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace fill_rects_test {
namespace {

using gdi_test::Canvas;

struct Case {
  const char* name;
  bool clipped;      // a clip of two rectangles with a gap
  bool anisotropic;  // logical units scaled 3:2 and moved
  POINT brush_org;
};

const Case kCases[] = {
    {"plain", false, false, {0, 0}},
    {"clipped", true, false, {0, 0}},
    {"mapped", false, true, {0, 0}},
    {"clipped mapped with a moved pattern", true, true, {3, 5}},
};

void Prepare(HDC dc, const Case& c) {
  SetBrushOrgEx(dc, c.brush_org.x, c.brush_org.y, nullptr);
  if (c.anisotropic) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 3, 3, nullptr);
    SetViewportOrgEx(dc, 4, -2, nullptr);
  }
  if (c.clipped) {
    HRGN a = CreateRectRgn(5, 5, 30, 60), b = CreateRectRgn(34, 0, 70, 40);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    DeleteObject(a);
    DeleteObject(b);
  }
}

TEST(FillRects, MakeThePixelsOfFillRectInTurn) {
  const WORD bits[8] = {0xAA, 0x55, 0xCC, 0x33, 0xF0, 0x0F, 0x81, 0x18};
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH red = CreateSolidBrush(RGB(200, 10, 10)), blue = CreateSolidBrush(RGB(0, 0, 250));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(10, 160, 20));
  HBRUSH pattern = CreatePatternBrush(mono);
  HBRUSH null_brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  const std::vector<plat::BrushFill> fills = {
      {{0, 0, 40, 30}, red},       {{10, 10, 60, 20}, blue},     {{12, 0, 14, 50}, blue},
      {{20, 5, 50, 45}, hatch},    {{25, 25, 25, 40}, red},      {{50, 30, 30, 10}, red},
      {{-5, 35, 80, 50}, pattern}, {{0, 0, 70, 70}, null_brush}, {{2, 2, 8, 8}, red},
      {{60, 2, 69, 69}, pattern},  {{1, 40, 9, 48}, hatch},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(7);
    Canvas batch(72, 64), single(72, 64);
    batch.Randomize(rng);
    std::memcpy(single.bits, batch.bits, sizeof(uint32_t) * 72 * 64);
    Prepare(batch.dc, c);
    Prepare(single.dc, c);
    SetTextColor(batch.dc, RGB(1, 2, 3));
    SetTextColor(single.dc, RGB(1, 2, 3));
    EXPECT_TRUE(plat::FillRects(batch.dc, fills.data(), static_cast<int>(fills.size())));
    for (const plat::BrushFill& f : fills) FillRect(single.dc, &f.rect, f.brush);
    EXPECT_EQ(batch.Pixels(), single.Pixels());
  }
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(hatch);
  DeleteObject(pattern);
  DeleteObject(mono);
}

TEST(FillRects, ABadBrushFailsOnlyItsOwnFills) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH gone = CreateSolidBrush(RGB(0, 255, 0));
  DeleteObject(gone);
  Canvas canvas(8, 4);
  canvas.Fill(0x00FFFFFF);
  const plat::BrushFill fills[] = {
      {{0, 0, 2, 4}, red}, {{2, 0, 4, 4}, gone}, {{4, 0, 6, 4}, nullptr}, {{6, 0, 8, 4}, red}};
  SetLastError(0);
  EXPECT_FALSE(plat::FillRects(canvas.dc, fills, 4));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  for (int x = 0; x < 8; ++x) {
    const bool filled = x < 2 || x >= 6;
    EXPECT_EQ(canvas.At(x, 1) & 0x00FFFFFF, filled ? 0x00FF0000u : 0x00FFFFFFu) << x;
  }
  EXPECT_FALSE(plat::FillRects(nullptr, fills, 1));
  EXPECT_FALSE(plat::FillRects(canvas.dc, nullptr, 1));
  EXPECT_FALSE(plat::FillRects(canvas.dc, fills, -1));
  EXPECT_TRUE(plat::FillRects(canvas.dc, nullptr, 0));
  DeleteObject(red);
}

}  // namespace
}  // namespace fill_rects_test
