// Raster operations and primitives against models computed from the truth
// tables and the documented pixel rules.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi_test::Canvas;

uint32_t Rop2Model(int code, uint32_t p, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    const int pb = (p >> bit) & 1, db = (d >> bit) & 1;
    r |= static_cast<uint32_t>(((code - 1) >> (pb * 2 + db)) & 1) << bit;
  }
  return r;
}

uint32_t Rop3Model(uint8_t t, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 32; ++bit) {
    const int i = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
    r |= static_cast<uint32_t>((t >> i) & 1) << bit;
  }
  return r;
}

uint32_t Pix(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Draws a scene with the given ROP2 and returns the pixels.
using Scene = std::function<void(HDC)>;

const std::vector<std::pair<const char*, Scene>>& Scenes() {
  static const std::vector<std::pair<const char*, Scene>> scenes = {
      {"lines",
       [](HDC dc) {
         MoveToEx(dc, 3, 5, nullptr);
         LineTo(dc, 60, 40);
         LineTo(dc, 10, 62);
       }},
      {"rectangle", [](HDC dc) { Rectangle(dc, 5, 7, 50, 40); }},
      {"polygon",
       [](HDC dc) {
         const POINT pts[] = {{2, 2}, {60, 10}, {20, 60}, {40, 5}};
         SetPolyFillMode(dc, WINDING);
         Polygon(dc, pts, 4);
       }},
      {"path",
       [](HDC dc) {
         BeginPath(dc);
         MoveToEx(dc, 4, 4, nullptr);
         const POINT b[] = {{60, 0}, {60, 60}, {4, 60}};
         PolyBezierTo(dc, b, 3);
         CloseFigure(dc);
         EndPath(dc);
         FillPath(dc);
       }},
      {"region through a clip with holes",
       [](HDC dc) {
         // Solid fills through a clip of many rectangles, as a window
         // clipping its children fills its background.
         HRGN area = CreateRectRgn(3, 3, 40, 30);
         HRGN more = CreateRectRgn(20, 20, 62, 61);
         CombineRgn(area, area, more, RGN_OR);
         HRGN clip = CreateRectRgn(0, 0, 64, 64);
         for (const RECT& hole : {RECT{10, 8, 30, 50}, RECT{45, 25, 50, 64}, RECT{0, 40, 5, 45}}) {
           HRGN h = CreateRectRgnIndirect(&hole);
           CombineRgn(clip, clip, h, RGN_DIFF);
           DeleteObject(h);
         }
         SelectClipRgn(dc, clip);
         FillRgn(dc, area, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
         SelectClipRgn(dc, nullptr);
         DeleteObject(clip);
         DeleteObject(more);
         DeleteObject(area);
       }},
      {"wide pen",
       [](HDC dc) {
         HPEN pen = CreatePen(PS_SOLID, 7, RGB(10, 200, 30));
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 5, 50, nullptr);
         LineTo(dc, 55, 12);
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
  };
  return scenes;
}

TEST(Rop2, EveryCodeMatchesTheTruthTableOnTheCoveredPixels) {
  std::mt19937 rng(71);
  for (const auto& [name, scene] : Scenes()) {
    // Coverage: draw with R2_WHITE on black.
    Canvas cover(64, 64);
    cover.Fill(0);
    SetROP2(cover.dc, R2_WHITE);
    scene(cover.dc);
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
      Canvas c(64, 64);
      c.Randomize(rng);
      const auto before = c.Pixels();
      const COLORREF pen = rng() & 0xFFFFFF;
      HPEN hp = CreatePen(PS_SOLID, 0, pen);
      HBRUSH hb = CreateSolidBrush(pen);
      HGDIOBJ op = SelectObject(c.dc, hp), ob = SelectObject(c.dc, hb);
      SetROP2(c.dc, code);
      scene(c.dc);
      SelectObject(c.dc, op);
      SelectObject(c.dc, ob);
      DeleteObject(hp);
      DeleteObject(hb);
      const auto after = c.Pixels();
      // The wide pen scene draws with its own pen colour.
      const uint32_t p = std::string(name) == "wide pen" ? Pix(RGB(10, 200, 30)) : Pix(pen);
      for (size_t i = 0; i < after.size(); ++i) {
        if ((reinterpret_cast<uint32_t*>(cover.bits)[i] & 0xFFFFFF) && code != R2_NOP) {
          ASSERT_EQ(after[i], Rop2Model(code, p, before[i] & 0xFFFFFF))
              << name << " code " << code << " at " << i;
        } else {
          ASSERT_EQ(after[i], before[i]) << name << " code " << code << " at " << i;
        }
      }
    }
  }
}

// Pattern brushes through every ROP2 code: each covered pixel takes the
// pattern's cell at its offset from the brush origin (negative offsets
// wrap), a transparent hatch leaves its background cells alone, and a clip
// of two rectangles keeps the rest.
TEST(Rop2, PatternBrushesTakeTheirCellFromTheBrushOrigin) {
  std::mt19937 rng(29);
  constexpr int kW = 5, kH = 3;  // a pattern that does not divide the rows
  std::vector<uint32_t> cells(kW * kH);
  for (auto& v : cells) v = rng() & 0xFFFFFF;
  HBITMAP pattern = CreateBitmap(kW, kH, 1, 32, nullptr);
  SetBitmapBits(pattern, kW * kH * 4, cells.data());
  for (int kind = 0; kind < 3; ++kind) {  // bitmap, opaque hatch, transparent hatch
    Canvas cover(48, 40);
    cover.Fill(0);
    HRGN clip = CreateRectRgn(2, 1, 30, 25);
    HRGN second = CreateRectRgn(20, 18, 46, 39);
    CombineRgn(clip, clip, second, RGN_OR);
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
      Canvas c(48, 40);
      c.Randomize(rng);
      const auto before = c.Pixels();
      HBRUSH brush = kind == 0 ? CreatePatternBrush(pattern)
                               : CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 90));
      SetBkColor(c.dc, RGB(1, 120, 240));
      SetBkMode(c.dc, kind == 2 ? TRANSPARENT : OPAQUE);
      SelectClipRgn(c.dc, clip);
      HGDIOBJ ob = SelectObject(c.dc, brush), op = SelectObject(c.dc, GetStockObject(NULL_PEN));
      SetBrushOrgEx(c.dc, 7, -4, nullptr);
      SetROP2(c.dc, code);
      Rectangle(c.dc, -3, -2, 60, 50);
      SelectObject(c.dc, ob);
      SelectObject(c.dc, op);
      SelectClipRgn(c.dc, nullptr);
      DeleteObject(brush);
      // The model: the hatch's cells drawn once with R2_COPYPEN on black and
      // on white tell its colour and its transparent cells.
      Canvas black(48, 40), white(48, 40);
      black.Fill(0);
      white.Fill(0x00FFFFFF);
      for (Canvas* m : {&black, &white}) {
        HBRUSH b = kind == 0 ? CreatePatternBrush(pattern)
                             : CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 90));
        SetBkColor(m->dc, RGB(1, 120, 240));
        SetBkMode(m->dc, kind == 2 ? TRANSPARENT : OPAQUE);
        SetBrushOrgEx(m->dc, 7, -4, nullptr);
        RECT all{0, 0, 48, 40};
        FillRect(m->dc, &all, b);
        DeleteObject(b);
      }
      const auto after = c.Pixels(), on_black = black.Pixels(), on_white = white.Pixels();
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
          const size_t i = static_cast<size_t>(y) * 48 + x;
          const bool inside =
              (x >= 2 && x < 30 && y >= 1 && y < 25) || (x >= 20 && x < 46 && y >= 18 && y < 39);
          const bool drawn = (on_black[i] & 0xFFFFFF) == (on_white[i] & 0xFFFFFF);
          uint32_t want = before[i];
          if (inside && drawn && code != R2_NOP)
            want = Rop2Model(code, on_black[i] & 0xFFFFFF, before[i] & 0xFFFFFF);
          if (kind == 0 && inside) {
            const int px = ((x - 7) % kW + kW) % kW, py = ((y + 4) % kH + kH) % kH;
            ASSERT_EQ(on_black[i] & 0xFFFFFF, cells[py * kW + px]);
          }
          ASSERT_EQ(after[i], want)
              << "kind " << kind << " code " << code << " at " << x << "," << y;
        }
    }
    DeleteObject(second);
    DeleteObject(clip);
  }
  DeleteObject(pattern);
}

TEST(Rop2, XorFiguresDrawnTwiceRestoreTheDestination) {
  std::mt19937 rng(5);
  for (int code : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
    for (const auto& [name, scene] : Scenes()) {
      if (std::string(name) == "wide pen") continue;
      Canvas c(64, 64);
      c.Randomize(rng);
      for (int i = 0; i < 64 * 64; ++i) reinterpret_cast<uint32_t*>(c.bits)[i] &= 0xFFFFFF;
      const auto before = c.Pixels();
      SetROP2(c.dc, code);
      HPEN pen = CreatePen(PS_SOLID, 0, RGB(0x5A, 0x33, 0xC1));
      SelectObject(c.dc, pen);
      SelectObject(c.dc, GetStockObject(GRAY_BRUSH));
      scene(c.dc);
      EXPECT_NE(c.Pixels(), before) << name;
      scene(c.dc);
      const auto after = c.Pixels();
      for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], before[i])
            << name << " code " << code << " at " << i % 64 << "," << i / 64;
      SelectObject(c.dc, GetStockObject(BLACK_PEN));
      DeleteObject(pen);
    }
  }
}

TEST(Rop3, All256CodesThroughBitBltMatchTheTruthTable) {
  std::mt19937 rng(3);
  Canvas src(16, 16), dst(16, 16);
  HBITMAP pat_bm = CreateBitmap(8, 8, 1, 32, nullptr);
  {
    std::vector<uint32_t> px(64);
    for (auto& v : px) v = rng() & 0xFFFFFF;
    SetBitmapBits(pat_bm, 256, px.data());
  }
  HBRUSH brushes[2] = {CreateSolidBrush(RGB(0x12, 0x9A, 0xF0)), CreatePatternBrush(pat_bm)};
  for (int b = 0; b < 2; ++b) {
    SelectObject(dst.dc, brushes[b]);
    SetBrushOrgEx(dst.dc, 3, 5, nullptr);
    for (int code = 0; code < 256; ++code) {
      src.Randomize(rng);
      dst.Randomize(rng);
      const auto s = src.Pixels(), d = dst.Pixels();
      const DWORD rop = static_cast<DWORD>(code) << 16;
      ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, rop));
      const auto r = dst.Pixels();
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          uint32_t p = 0x00129AF0;
          if (b == 1) {
            uint32_t px[64];
            GetBitmapBits(pat_bm, 256, px);
            p = px[((y - 5) & 7) * 8 + ((x - 3) & 7)];
          }
          const size_t i = static_cast<size_t>(y) * 16 + x;
          ASSERT_EQ(r[i], Rop3Model(static_cast<uint8_t>(code), p, s[i], d[i]))
              << "code " << code << " brush " << b << " at " << x << "," << y;
        }
    }
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  }
  DeleteObject(brushes[0]);
  DeleteObject(brushes[1]);
  DeleteObject(pat_bm);
}

TEST(Rop3, NamedCodesThroughStretchBltAndPatBlt) {
  std::mt19937 rng(9);
  const DWORD named[] = {SRCCOPY,    SRCPAINT,    SRCAND,    SRCINVERT,  SRCERASE,
                         NOTSRCCOPY, NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY,
                         PATPAINT,   PATINVERT,   DSTINVERT, BLACKNESS,  WHITENESS};
  Canvas src(16, 16), dst(16, 16);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dst.dc, brush);
  for (DWORD rop : named) {
    const uint8_t t = static_cast<uint8_t>(rop >> 16);
    const bool no_source = ((t >> 2) & 0x33) == (t & 0x33);
    for (int pass = 0; pass < (no_source ? 2 : 1); ++pass) {
      src.Randomize(rng);
      dst.Randomize(rng);
      const auto s = src.Pixels(), d = dst.Pixels();
      if (pass == 0)
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, 16, 16, rop));
      else
        ASSERT_TRUE(PatBlt(dst.dc, 0, 0, 16, 16, rop));
      const auto r = dst.Pixels();
      for (size_t i = 0; i < r.size(); ++i)
        ASSERT_EQ(r[i], Rop3Model(t, 0x00010203, s[i], d[i]))
            << std::hex << rop << " pass " << pass;
    }
  }
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(Blit, MonochromeConversionsFollowTheRightColours) {
  // A monochrome mask from a background colour, then the mask's bits into
  // colour through text (0) and background (1) colours.
  Canvas colour(4, 1);
  colour.At(0, 0) = 0x00FF00FF;
  colour.At(1, 0) = 0x00123456;
  colour.At(2, 0) = 0x00FF00FF;
  colour.At(3, 0) = 0;
  HDC mono_dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mono_dc, 4, 1);
  BITMAP bm{};
  GetObjectW(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HGDIOBJ old = SelectObject(mono_dc, mono);
  SetBkColor(colour.dc, RGB(0xFF, 0, 0xFF));
  ASSERT_TRUE(BitBlt(mono_dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(mono_dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mono_dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mono_dc, 2, 0), RGB(255, 255, 255));
  Canvas out(4, 1);
  out.Fill(0x00777777);
  SetTextColor(out.dc, RGB(0, 0, 0xFF));
  SetBkColor(out.dc, RGB(0, 0xFF, 0));
  ASSERT_TRUE(BitBlt(out.dc, 0, 0, 4, 1, mono_dc, 0, 0, SRCCOPY));
  EXPECT_EQ(out.At(0, 0), 0x0000FF00u);  // 1 -> background colour
  EXPECT_EQ(out.At(1, 0), 0x000000FFu);  // 0 -> text colour
  // The sprite idiom: SRCAND with the mask (text black, background white)
  // keeps the destination where the mask is 1, then SRCPAINT adds the image.
  out.Fill(0x00404040);
  SetTextColor(out.dc, 0);
  SetBkColor(out.dc, RGB(255, 255, 255));
  BitBlt(out.dc, 0, 0, 4, 1, mono_dc, 0, 0, SRCAND);
  EXPECT_EQ(out.At(0, 0), 0x00404040u);
  EXPECT_EQ(out.At(1, 0), 0u);
  SelectObject(mono_dc, old);
  DeleteObject(mono);
  DeleteDC(mono_dc);
}

TEST(Lines, CosmeticLinesSetOnePixelPerMajorStep) {
  Canvas c(129, 129);
  SetROP2(c.dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
  SelectObject(c.dc, pen);
  for (int i = 0; i < 4 * 128; ++i) {
    int x, y;
    if (i < 128)
      x = i, y = 0;
    else if (i < 256)
      x = 128, y = i - 128;
    else if (i < 384)
      x = 128 - (i - 256), y = 128;
    else
      x = 0, y = 128 - (i - 384);
    c.Fill(0);
    MoveToEx(c.dc, 64, 64, nullptr);
    LineTo(c.dc, x, y);
    const int dx = x - 64, dy = y - 64;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    int count = 0;
    for (int py = 0; py < 129; ++py)
      for (int px = 0; px < 129; ++px) {
        if (!c.At(px, py)) continue;
        ++count;
        // Within half a pixel of the ideal line along the minor axis.
        if (std::abs(dx) >= std::abs(dy)) {
          const double ideal = 64 + static_cast<double>(px - 64) * dy / dx;
          ASSERT_LE(std::fabs(py - ideal), 0.5) << x << "," << y;
        } else {
          const double ideal = 64 + static_cast<double>(py - 64) * dx / dy;
          ASSERT_LE(std::fabs(px - ideal), 0.5) << x << "," << y;
        }
      }
    ASSERT_EQ(count, steps) << x << "," << y;
    ASSERT_NE(c.At(64, 64), 0u);
    ASSERT_EQ(c.At(x, y), 0u);
  }
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(Lines, StylesRunOnAcrossPolylineSegments) {
  struct Case {
    int style;
    std::vector<int> pattern;
  } cases[] = {{PS_DOT, {3, 3}}, {PS_DASH, {18, 6}}, {PS_ALTERNATE, {1, 1}}};
  for (const Case& k : cases) {
    Canvas c(120, 8);
    c.Fill(0);
    SetBkMode(c.dc, TRANSPARENT);
    HPEN pen = k.style == PS_ALTERNATE ? [] {
      LOGBRUSH lb{BS_SOLID, RGB(255, 255, 255), 0};
      return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
    }()
                                       : CreatePen(k.style, 0, RGB(255, 255, 255));
    ASSERT_NE(pen, nullptr);
    SelectObject(c.dc, pen);
    const POINT pts[] = {{0, 2}, {7, 2}, {50, 2}, {100, 2}};
    Polyline(c.dc, pts, 4);
    int total = 0;
    for (int v : k.pattern) total += v;
    for (int x = 0; x < 100; ++x) {
      int p = x % total;
      bool on = true;
      for (size_t i = 0; i < k.pattern.size(); ++i) {
        if (p < k.pattern[i]) {
          on = (i % 2) == 0;
          break;
        }
        p -= k.pattern[i];
      }
      ASSERT_EQ(c.At(x, 2) != 0, on) << k.style << " x " << x;
    }
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(Shapes, EdgeRules) {
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    RECT expected;  // bounding box of drawn pixels
  } cases[] = {
      {"FillRect leaves out right and bottom",
       [](HDC dc) {
         RECT r{2, 3, 10, 12};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
       },
       {2, 3, 10, 12}},
      {"Rectangle with a pen covers the box",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_PEN));
         Rectangle(dc, 2, 3, 10, 12);
       },
       {2, 3, 10, 12}},
      {"Rectangle with a null pen is one pixel smaller",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         Rectangle(dc, 2, 3, 10, 12);
       },
       {2, 3, 9, 11}},
      {"Ellipse with a null pen is one pixel smaller",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         Ellipse(dc, 0, 0, 20, 20);
       },
       {0, 0, 19, 19}},
      {"LineTo leaves out the end point",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_PEN));
         MoveToEx(dc, 1, 1, nullptr);
         LineTo(dc, 9, 1);
       },
       {1, 1, 9, 2}},
      {"Inside-frame pen stays in the box",
       [](HDC dc) {
         HPEN p = CreatePen(PS_INSIDEFRAME, 6, RGB(255, 255, 255));
         SelectObject(dc, p);
         Rectangle(dc, 4, 4, 24, 24);
         SelectObject(dc, GetStockObject(BLACK_PEN));
         DeleteObject(p);
       },
       {4, 4, 24, 24}},
      {"Polygon fill leaves out right and bottom",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         const POINT pts[] = {{2, 2}, {12, 2}, {12, 9}, {2, 9}};
         Polygon(dc, pts, 4);
       },
       {2, 2, 12, 9}},
  };
  for (const Case& k : cases) {
    Canvas c(32, 32);
    c.Fill(0);
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    k.draw(c.dc);
    RECT box{32, 32, 0, 0};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (c.At(x, y)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
          ASSERT_EQ(c.At(x, y) >> 24, 0u) << k.name;
        }
    EXPECT_EQ(box.left, k.expected.left) << k.name;
    EXPECT_EQ(box.top, k.expected.top) << k.name;
    EXPECT_EQ(box.right, k.expected.right) << k.name;
    EXPECT_EQ(box.bottom, k.expected.bottom) << k.name;
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
  }
}

// A fill of one level box is made without scanning it: each case is drawn
// as a polygon of four corners and as the same polygon with its first
// corner repeated, which is scanned, over the same random pixels.
TEST(Shapes, BoxFillsMatchTheScannedPolygon) {
  struct Case {
    const char* name;
    std::vector<POINT> corners;
  } cases[] = {
      {"level first", {{3, 4}, {40, 4}, {40, 30}, {3, 30}}},
      {"upright first, turned the other way", {{40, 30}, {40, 4}, {3, 4}, {3, 30}}},
      {"off every edge", {{-20, -9}, {90, -9}, {90, 70}, {-20, 70}}},
      {"no width", {{10, 4}, {10, 4}, {10, 30}, {10, 30}}},
      {"no height", {{3, 12}, {40, 12}, {40, 12}, {3, 12}}},
      {"above the canvas", {{3, -30}, {40, -30}, {40, -2}, {3, -2}}},
      {"below the canvas", {{3, 64}, {40, 64}, {40, 90}, {3, 90}}},
      {"far out", {{-2000000000, 5}, {2000000000, 5}, {2000000000, 9}, {-2000000000, 9}}},
      {"not a box", {{3, 4}, {40, 6}, {40, 30}, {3, 30}}},
  };
  struct Mode {
    const char* name;
    int pen, rop2, scale;  // stock pen; ROP2; world scale in halves
    bool clip;
  } modes[] = {
      {"copy", NULL_PEN, R2_COPYPEN, 2, false},
      {"xor", NULL_PEN, R2_XORPEN, 2, false},
      {"through a clip with holes", NULL_PEN, R2_COPYPEN, 2, true},
      {"half-pixel corners", NULL_PEN, R2_COPYPEN, 3, false},
      {"with a pen", WHITE_PEN, R2_XORPEN, 2, true},
  };
  for (const Mode& m : modes) {
    for (const Case& k : cases) {
      std::vector<uint32_t> out[2];
      for (int scanned = 0; scanned < 2; ++scanned) {
        Canvas c(64, 64);
        std::mt19937 rng(7);
        c.Randomize(rng);
        SetGraphicsMode(c.dc, GM_ADVANCED);
        const XFORM x{m.scale / 2.0f, 0, 0, m.scale / 2.0f, 0, 0};
        SetWorldTransform(c.dc, &x);
        SelectObject(c.dc, GetStockObject(m.pen));
        HBRUSH brush = CreateSolidBrush(RGB(200, 90, 30));
        HGDIOBJ old = SelectObject(c.dc, brush);
        SetROP2(c.dc, m.rop2);
        HRGN clip = CreateRectRgn(0, 0, 64, 64);
        HRGN hole = CreateRectRgn(8, 10, 20, 50);
        CombineRgn(clip, clip, hole, RGN_DIFF);
        if (m.clip) SelectClipRgn(c.dc, clip);
        std::vector<POINT> pts = k.corners;
        if (scanned) pts.push_back(pts[0]);
        ASSERT_TRUE(Polygon(c.dc, pts.data(), static_cast<int>(pts.size())));
        out[scanned] = c.Pixels();
        SelectClipRgn(c.dc, nullptr);
        DeleteObject(hole);
        DeleteObject(clip);
        SelectObject(c.dc, old);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(brush);
      }
      EXPECT_EQ(out[0], out[1]) << m.name << ", " << k.name;
    }
  }
}

TEST(Shapes, DrawFocusRectTwiceRestores) {
  std::mt19937 rng(1);
  Canvas c(40, 40);
  c.Randomize(rng);
  for (int i = 0; i < 1600; ++i) reinterpret_cast<uint32_t*>(c.bits)[i] &= 0xFFFFFF;
  const auto before = c.Pixels();
  RECT r{3, 4, 30, 33};
  DrawFocusRect(c.dc, &r);
  EXPECT_NE(c.Pixels(), before);
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.Pixels(), before);
}

TEST(Paths, WidenPathGivesTheStrokeOutlineAsAClip) {
  Canvas c(64, 64);
  c.Fill(0);
  LOGBRUSH lb{BS_SOLID, 0, 0};
  HPEN pen =
      ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 10, &lb, 0, nullptr);
  SelectObject(c.dc, pen);
  SetMiterLimit(c.dc, 4.0f, nullptr);
  BeginPath(c.dc);
  MoveToEx(c.dc, 10, 32, nullptr);
  LineTo(c.dc, 54, 32);
  LineTo(c.dc, 54, 32);  // a zero-length segment
  EndPath(c.dc);
  ASSERT_TRUE(WidenPath(c.dc));
  ASSERT_TRUE(SelectClipPath(c.dc, RGN_AND));
  RECT all{0, 0, 64, 64};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_NE(c.At(30, 32), 0u);
  EXPECT_NE(c.At(30, 27), 0u);
  EXPECT_EQ(c.At(30, 20), 0u);
  EXPECT_EQ(c.At(5, 32), 0u);
  SelectClipRgn(c.dc, nullptr);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

}  // namespace
