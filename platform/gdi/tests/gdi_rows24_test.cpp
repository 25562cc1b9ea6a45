// Solid fills and straight copies on 24-bit canvases take whole rows: every
// byte they leave (the row padding included) is the byte the
// pixel-at-a-time forms leave, through clips of rectangles and of curves,
// odd offsets and widths, boxes reaching past the edges, turned-round
// extents, top-down and bottom-up rows. Copies inside one bitmap take the
// snapshot path with the switch on or off; their case checks that the lent
// rows never reach them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "platform/gdi/internal/raster.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

// A memory DC over a section of odd width, so that 24-bit rows are padded,
// its bytes random.
struct Section {
  Section(int bpp, bool top_down, uint32_t seed) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi = gdi_test::Info(kWidth, top_down ? -kHeight : kHeight, bpp);
    bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    const size_t stride = (static_cast<size_t>(kWidth) * bpp / 8 + 3) & ~size_t{3};
    bytes = stride * kHeight;
    std::mt19937 rng(seed);
    for (size_t i = 0; i < bytes; ++i) static_cast<uint8_t*>(bits)[i] = static_cast<uint8_t>(rng());
  }
  ~Section() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  std::vector<uint8_t> Bytes() const {
    const auto* p = static_cast<const uint8_t*>(bits);
    return std::vector<uint8_t>(p, p + bytes);
  }
  static constexpr int kWidth = 37, kHeight = 23;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
  size_t bytes = 0;
};

enum class Clip { kNone, kRect, kTwoRects, kEllipse };

void SetClip(HDC dc, Clip clip) {
  HRGN r = nullptr;
  switch (clip) {
    case Clip::kNone:
      return;
    case Clip::kRect:
      r = CreateRectRgn(3, 2, 30, 21);
      break;
    case Clip::kTwoRects: {
      r = CreateRectRgn(1, 1, 12, 15);
      HRGN b = CreateRectRgn(17, 6, 36, 22);
      CombineRgn(r, r, b, RGN_OR);
      DeleteObject(b);
      break;
    }
    case Clip::kEllipse:
      r = CreateEllipticRgn(2, 0, 35, 23);
      break;
  }
  SelectClipRgn(dc, r);
  DeleteObject(r);
}

struct Op {
  const char* name;
  int src_bpp;  // 0: no source
  bool same_bitmap;
  std::function<void(HDC dst, HDC src)> draw;
};

const Op kOps[] = {
    {"FillRect", 0, false,
     [](HDC d, HDC) {
       HBRUSH b = CreateSolidBrush(RGB(200, 17, 90));
       const RECT boxes[] = {{5, 3, 6, 9}, {-4, -3, 9, 5}, {29, 18, 45, 30}, {7, 8, 26, 19}};
       for (const RECT& r : boxes) FillRect(d, &r, b);
       DeleteObject(b);
     }},
    {"PatBlt solid codes", 0, false,
     [](HDC d, HDC) {
       HBRUSH b = CreateSolidBrush(RGB(3, 250, 64));
       HGDIOBJ o = SelectObject(d, b);
       PatBlt(d, 1, 1, 3, 20, PATCOPY);
       PatBlt(d, 36, 22, -13, -9, PATCOPY);
       PatBlt(d, -2, 10, 50, 1, BLACKNESS);
       PatBlt(d, 11, -5, 5, 40, WHITENESS);
       PatBlt(d, 4, 4, 25, 15, PATINVERT);
       PatBlt(d, 8, 2, 9, 9, DSTINVERT);
       SelectObject(d, o);
       DeleteObject(b);
     }},
    {"BitBlt from 24 bits", 24, false,
     [](HDC d, HDC s) {
       BitBlt(d, 0, 0, Section::kWidth, Section::kHeight, s, 0, 0, SRCCOPY);
       BitBlt(d, 3, 5, 17, 7, s, 9, 1, SRCCOPY);
       BitBlt(d, -3, 20, 11, 9, s, 30, 19, SRCCOPY);  // past two edges of each
       BitBlt(d, 31, 2, -9, 12, s, 5, 4, SRCCOPY);    // turned round
       BitBlt(d, 12, 0, 1, Section::kHeight, s, -2, 0, SRCCOPY);
       BitBlt(d, 5, 12, 20, 5, s, 0, 0, SRCINVERT);  // a pixel at a time in both
     }},
    {"BitBlt inside one bitmap", 24, true,
     [](HDC d, HDC) {
       BitBlt(d, 2, 3, 30, 15, d, 5, 6, SRCCOPY);
       BitBlt(d, 9, 8, 25, 14, d, 4, 2, SRCCOPY);
     }},
};

TEST(Rows24, FillsAndCopiesLeaveThePixelAtATimeBytes) {
  for (const Op& op : kOps) {
    for (int dst_bpp : {24, 32}) {
      if (op.src_bpp == 0 && dst_bpp == 32) continue;  // 32-bit fills have tests of their own
      if (op.same_bitmap && dst_bpp == 32) continue;
      for (bool top_down : {true, false}) {
        for (Clip clip : {Clip::kNone, Clip::kRect, Clip::kTwoRects, Clip::kEllipse}) {
          SCOPED_TRACE(testing::Message() << op.name << " into " << dst_bpp << " bits, "
                                          << (top_down ? "top-down" : "bottom-up") << ", clip "
                                          << static_cast<int>(clip));
          std::vector<uint8_t> before, result[2];
          for (int rows = 0; rows < 2; ++rows) {
            plat::gdi::SetWholeRows24(rows == 1);
            Section dst(dst_bpp, top_down, 11);
            Section src(op.src_bpp ? op.src_bpp : 24, !top_down, 12);
            SetClip(dst.dc, clip);
            before = dst.Bytes();
            op.draw(dst.dc, src.dc);
            GdiFlush();
            result[rows] = dst.Bytes();
          }
          plat::gdi::SetWholeRows24(true);
          EXPECT_NE(result[1], before);
          EXPECT_EQ(result[1], result[0]);
        }
      }
    }
  }
}

}  // namespace
