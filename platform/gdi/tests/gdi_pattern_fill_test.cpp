// Pattern brushes over 32-bit pixels take a row path (the brush's row copied
// a period at a time, or walked with its wrap); 24-bit pixels and codes that
// read a source keep the pixel-by-pixel path. Both must give every pixel the
// documented rule: the cell at the pixel's device offset from the brush
// origin, mixed by the raster operation.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/gdi/tests/gdi_test_util.h"

namespace pattern_fill_test {
namespace {

using gdi_test::Canvas;

uint32_t Rop3Model(uint8_t t, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 32; ++bit) {
    const int i = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
    r |= static_cast<uint32_t>((t >> i) & 1) << bit;
  }
  return r;
}

uint32_t Rop2Model(int code, uint32_t p, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    const int pb = (p >> bit) & 1, db = (d >> bit) & 1;
    r |= static_cast<uint32_t>(((code - 1) >> (pb * 2 + db)) & 1) << bit;
  }
  return r;
}

// FillRect copies whatever the mix; FillRgn mixes by the DC's ROP2 code.
enum class Call { kPatBlt, kBitBlt, kFillRect, kFillRgn };

struct Case {
  const char* name;
  int cell_w, cell_h;
  int org_x, org_y;
  int view_x, view_y;  // viewport origin: the rectangle moves, the pattern does not
  RECT rect;           // logical
  bool clipped;        // through a clip of two rectangles with a gap
  Call call;
  int code;  // ROP3 for the blits, ROP2 for FillRect
};

const Case kCases[] = {
    {"patcopy 8x8", 8, 8, 0, 0, 0, 0, {0, 0, 61, 47}, false, Call::kPatBlt, 0xF0},
    {"patcopy 1x1", 1, 1, 3, 2, 0, 0, {2, 3, 50, 40}, false, Call::kPatBlt, 0xF0},
    {"patcopy odd cells, negative origin",
     5,
     3,
     -13,
     -7,
     0,
     0,
     {1, 1, 63, 45},
     false,
     Call::kPatBlt,
     0xF0},
    {"patcopy cell wider than the span",
     37,
     2,
     7,
     -4,
     0,
     0,
     {4, 2, 20, 30},
     false,
     Call::kPatBlt,
     0xF0},
    {"patcopy tall thin cell, clipped",
     1,
     9,
     2,
     22,
     0,
     0,
     {-5, -3, 70, 60},
     true,
     Call::kPatBlt,
     0xF0},
    {"patcopy under a viewport origin",
     6,
     4,
     1,
     1,
     9,
     -5,
     {-2, 3, 40, 52},
     true,
     Call::kPatBlt,
     0xF0},
    {"patinvert", 5, 3, 7, -4, 0, 0, {0, 0, 64, 48}, true, Call::kPatBlt, 0x5A},
    {"not pattern", 8, 8, 3, 5, 0, 0, {3, 1, 60, 40}, false, Call::kPatBlt, 0x0F},
    {"pattern and destination", 7, 2, -1, 0, 0, 0, {0, 5, 64, 41}, true, Call::kPatBlt, 0xA0},
    {"pattern or not destination", 3, 5, 4, 4, 0, 0, {1, 0, 64, 48}, false, Call::kPatBlt, 0xF5},
    {"source and pattern (general path)",
     5,
     3,
     7,
     -4,
     0,
     0,
     {0, 0, 50, 40},
     true,
     Call::kBitBlt,
     0xC0},
    {"source, pattern, destination (general path)",
     8,
     8,
     2,
     6,
     0,
     0,
     {3, 2, 64, 48},
     false,
     Call::kBitBlt,
     0xB8},
    {"fill copy", 5, 3, -13, 8, 0, 0, {0, 0, 64, 48}, true, Call::kFillRect, R2_COPYPEN},
    {"fill copy 1x1", 1, 1, 0, 0, 0, 0, {5, 5, 6, 40}, false, Call::kFillRect, R2_COPYPEN},
    {"fill copy wide cell, viewport",
     40,
     3,
     9,
     9,
     -4,
     7,
     {0, 0, 64, 48},
     true,
     Call::kFillRect,
     R2_COPYPEN},
    {"region copy", 7, 5, 3, -9, 0, 0, {1, 4, 63, 47}, true, Call::kFillRgn, R2_COPYPEN},
    {"region xor (walked)", 6, 6, 1, -2, 0, 0, {2, 2, 60, 44}, true, Call::kFillRgn, R2_XORPEN},
    {"region merge not pen (walked)",
     4,
     7,
     0,
     3,
     0,
     0,
     {0, 1, 64, 47},
     false,
     Call::kFillRgn,
     R2_MERGENOTPEN},
};

constexpr int kW = 64, kH = 48;

bool InClip(int x, int y) {
  return (x >= 3 && x < 29 && y >= 2 && y < 30) || (x >= 35 && x < 60 && y >= 10 && y < 46);
}

// Draws the case on a canvas of `bpp` bits whose pixels start as `start` and
// whose source (for the blits that read one) is `source`; returns the
// pixels as 0xXXRRGGBB (24 bits: the top byte 0).
std::vector<uint32_t> Draw(const Case& k, int bpp, const std::vector<uint32_t>& cells,
                           const std::vector<uint32_t>& start,
                           const std::vector<uint32_t>& source) {
  Canvas c(kW, kH, bpp);
  const int pitch = bpp == 32 ? kW * 4 : (kW * 3 + 3) & ~3;
  auto* bytes = static_cast<uint8_t*>(c.bits);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t v = start[y * kW + x];
      if (bpp == 32) {
        std::memcpy(bytes + y * pitch + x * 4, &v, 4);
      } else {
        uint8_t* p = bytes + y * pitch + x * 3;
        p[0] = v & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = (v >> 16) & 0xFF;
      }
    }
  Canvas src(kW, kH);
  std::memcpy(src.bits, source.data(), source.size() * 4);
  HBITMAP pattern = CreateBitmap(k.cell_w, k.cell_h, 1, 32, nullptr);
  SetBitmapBits(pattern, k.cell_w * k.cell_h * 4, cells.data());
  HBRUSH brush = CreatePatternBrush(pattern);
  HGDIOBJ old = SelectObject(c.dc, brush);
  SetBrushOrgEx(c.dc, k.org_x, k.org_y, nullptr);
  SetViewportOrgEx(c.dc, k.view_x, k.view_y, nullptr);
  HRGN clip = CreateRectRgn(3, 2, 29, 30);
  HRGN second = CreateRectRgn(35, 10, 60, 46);
  CombineRgn(clip, clip, second, RGN_OR);
  if (k.clipped) SelectClipRgn(c.dc, clip);
  const RECT& r = k.rect;
  switch (k.call) {
    case Call::kPatBlt:
      EXPECT_TRUE(PatBlt(c.dc, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         static_cast<DWORD>(k.code) << 16));
      break;
    case Call::kBitBlt:
      EXPECT_TRUE(BitBlt(c.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src.dc,
                         r.left + k.view_x, r.top + k.view_y, static_cast<DWORD>(k.code) << 16));
      break;
    case Call::kFillRect:
      SetROP2(c.dc, R2_XORPEN);  // not used
      FillRect(c.dc, &r, brush);
      break;
    case Call::kFillRgn: {
      SetROP2(c.dc, k.code);
      HRGN area = CreateRectRgnIndirect(&r);  // device units
      FillRgn(c.dc, area, brush);
      DeleteObject(area);
      break;
    }
  }
  SelectClipRgn(c.dc, nullptr);
  SelectObject(c.dc, old);
  DeleteObject(second);
  DeleteObject(clip);
  DeleteObject(brush);
  DeleteObject(pattern);
  std::vector<uint32_t> out(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = bytes + y * pitch + x * (bpp / 8);
      uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      if (bpp == 32) v |= static_cast<uint32_t>(p[3]) << 24;
      out[y * kW + x] = v;
    }
  return out;
}

TEST(PatternFill, RowPathsGiveEveryPixelTheBrushCellAtItsOffset) {
  std::mt19937 rng(330);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    std::vector<uint32_t> cells(static_cast<size_t>(k.cell_w) * k.cell_h);
    for (auto& v : cells) v = rng() & 0xFFFFFF;
    std::vector<uint32_t> start(kW * kH), source(kW * kH);
    for (auto& v : start) v = rng();
    for (auto& v : source) v = rng();
    const auto rows = Draw(k, 32, cells, start, source);
    const auto pixels = Draw(k, 24, cells, start, source);
    const RECT dev{k.rect.left + k.view_x, k.rect.top + k.view_y, k.rect.right + k.view_x,
                   k.rect.bottom + k.view_y};
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = static_cast<size_t>(y) * kW + x;
        const bool covered = x >= dev.left && x < dev.right && y >= dev.top && y < dev.bottom &&
                             (!k.clipped || InClip(x, y));
        const int px = ((x - k.org_x) % k.cell_w + k.cell_w) % k.cell_w;
        const int py = ((y - k.org_y) % k.cell_h + k.cell_h) % k.cell_h;
        const uint32_t p = cells[static_cast<size_t>(py) * k.cell_w + px];
        uint32_t want = start[i];
        if (covered) {
          switch (k.call) {
            case Call::kPatBlt:
              want = Rop3Model(static_cast<uint8_t>(k.code), p, 0, start[i]);
              break;
            case Call::kBitBlt:
              want = Rop3Model(static_cast<uint8_t>(k.code), p, source[i], start[i]);
              break;
            case Call::kFillRect:
            case Call::kFillRgn:
              want = Rop2Model(k.code, p, start[i] & 0xFFFFFF);
              break;
          }
        }
        ASSERT_EQ(rows[i], want) << "32 bits at " << x << "," << y;
        // The 24-bit canvas takes the pixel-by-pixel path: the same colour.
        ASSERT_EQ(pixels[i], want & 0xFFFFFF) << "24 bits at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace pattern_fill_test
