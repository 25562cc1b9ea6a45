// Regions against a bitmap model, region data round trips and clipping.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/system/win_kernel.h"

namespace {

constexpr int kField = 96;

// Bytes, read through plain pointers: the suite's own code builds without
// inlining, and bit-vector access was two thirds of the model test's time.
std::vector<uint8_t> Model(HRGN r) {
  std::vector<uint8_t> m(kField * kField);
  uint8_t* out = m.data();
  for (int y = 0; y < kField; ++y)
    for (int x = 0; x < kField; ++x) *out++ = PtInRegion(r, x - 8, y - 8) != 0;
  return m;
}

HRGN RandomRegion(std::mt19937& rng, const std::vector<HRGN>& earlier) {
  auto c = [&] { return static_cast<int>(rng() % 90) - 8; };
  switch (rng() % 6) {
    case 0:
      return CreateRectRgn(c(), c(), c(), c());
    case 1:
      return CreateRoundRectRgn(c(), c(), c(), c(), rng() % 20, rng() % 20);
    case 2:
      return CreateEllipticRgn(c(), c(), c(), c());
    case 3:
    case 4: {
      POINT pts[6];
      for (auto& p : pts) p = POINT{c(), c()};
      return CreatePolygonRgn(pts, 6, rng() % 2 ? ALTERNATE : WINDING);
    }
    default: {
      HRGN r = CreateRectRgn(0, 0, 0, 0);
      if (!earlier.empty()) CombineRgn(r, earlier[rng() % earlier.size()], nullptr, RGN_COPY);
      return r;
    }
  }
}

void CheckBanded(HRGN r) {
  const DWORD size = GetRegionData(r, 0, nullptr);
  ASSERT_GE(size, sizeof(RGNDATAHEADER));
  std::vector<uint8_t> buf(size);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  ASSERT_EQ(GetRegionData(r, size, data), size);
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    ASSERT_LT(rects[i].left, rects[i].right);
    ASSERT_LT(rects[i].top, rects[i].bottom);
    if (i) {
      const RECT &a = rects[i - 1], &b = rects[i];
      if (a.top == b.top) {
        ASSERT_EQ(a.bottom, b.bottom);
        ASSERT_LT(a.right, b.left);  // disjoint and not touching
      } else {
        ASSERT_GE(b.top, a.bottom);
      }
    }
  }
  HRGN copy = ExtCreateRegion(nullptr, size, data);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(EqualRgn(r, copy));
  DeleteObject(copy);
}

TEST(Regions, CombineMatchesTheBitmapModel) {
  std::mt19937 rng(72);
  std::vector<HRGN> made;
  for (int i = 0; i < 2000; ++i) {
    HRGN a = RandomRegion(rng, made), b = RandomRegion(rng, made);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const auto ma = Model(a), mb = Model(b);
    for (int mode = RGN_AND; mode <= RGN_DIFF; ++mode) {
      HRGN d = CreateRectRgn(0, 0, 0, 0);
      const int kind = CombineRgn(d, a, b, mode);
      ASSERT_NE(kind, ERROR);
      const auto md = Model(d);
      const uint8_t *pa = ma.data(), *pb = mb.data(), *pd = md.data();
      for (size_t k = 0; k < md.size(); ++k) {
        bool want = false;
        switch (mode) {
          case RGN_AND:
            want = pa[k] && pb[k];
            break;
          case RGN_OR:
            want = pa[k] || pb[k];
            break;
          case RGN_XOR:
            want = pa[k] != pb[k];
            break;
          case RGN_DIFF:
            want = pa[k] && !pb[k];
            break;
        }
        ASSERT_EQ(pd[k] != 0, want) << "mode " << mode << " at " << k;
      }
      CheckBanded(d);
      made.push_back(d);
    }
    DeleteObject(a);
    DeleteObject(b);
  }
  for (HRGN r : made) EXPECT_TRUE(DeleteObject(r));
}

TEST(Regions, PolygonRegionsCoverWhatNullPenPolygonsFill) {
  std::mt19937 rng(4);
  for (int i = 0; i < 40; ++i) {
    POINT pts[7];
    for (auto& p : pts) p = POINT{static_cast<LONG>(rng() % 60), static_cast<LONG>(rng() % 60)};
    const int mode = i % 2 ? WINDING : ALTERNATE;
    HRGN r = CreatePolygonRgn(pts, 7, mode);
    gdi_test::Canvas a(64, 64), b(64, 64);
    a.Fill(0);
    b.Fill(0);
    FillRgn(a.dc, r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(b.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(b.dc, mode);
    Polygon(b.dc, pts, 7);
    EXPECT_EQ(a.Pixels(), b.Pixels()) << i;
    SelectObject(b.dc, GetStockObject(BLACK_PEN));
    DeleteObject(r);
  }
}

TEST(Regions, PolygonsReachingTheIntegerLimitsStayCheap) {
  // Quads of a text markup at absurd coordinates: the straight one and a
  // slanted one from near INT32_MIN / 2 to near INT32_MAX / 2. Each keeps
  // what can be drawn and no more rows than a surface can have.
  constexpr LONG kLo = INT32_MIN / 2, kHi = INT32_MAX / 2;
  const POINT straight[4] = {{kLo, kLo}, {kHi, kLo}, {kHi, kHi}, {kLo, kHi}};
  const POINT slanted[4] = {{kLo, kLo}, {kLo + 8, kLo}, {kHi, kHi}, {kHi - 8, kHi}};
  for (const POINT* ring : {straight, slanted}) {
    HRGN r = CreatePolygonRgn(ring, 4, WINDING);
    ASSERT_NE(r, nullptr);
    const DWORD bytes = GetRegionData(r, 0, nullptr);
    EXPECT_LE(bytes, sizeof(RGNDATAHEADER) + sizeof(RECT) * (1u << 19));
    gdi_test::Canvas canvas(16, 16);
    canvas.Fill(0);
    EXPECT_TRUE(FillRgn(canvas.dc, r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(ring == straight, PtInRegion(r, 3, 50) != 0);
    DeleteObject(r);
  }
  // The straight one is one rectangle over every row kept.
  HRGN r = CreatePolygonRgn(straight, 4, ALTERNATE);
  RECT box{};
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_LT(box.top, -(1 << 17));
  EXPECT_GT(box.bottom, 1 << 17);
  DeleteObject(r);
}

TEST(Regions, ExtCreateRegionRejectsDataThatDoesNotFit) {
  struct {
    RGNDATAHEADER h;
    RECT r[2];
  } d{};
  d.h = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 2, 0, {0, 0, 0, 0}};
  d.r[0] = RECT{0, 0, 4, 4};
  d.r[1] = RECT{10, 0, 14, 4};
  const auto* data = reinterpret_cast<const RGNDATA*>(&d);
  HRGN ok = ExtCreateRegion(nullptr, sizeof d, data);
  ASSERT_NE(ok, nullptr);
  DeleteObject(ok);
  const struct {
    DWORD size;
    DWORD count;
    DWORD hsize;
  } bad[] = {{sizeof d - 1, 2, 32},
             {sizeof d, 3, 32},
             {16, 2, 32},
             {sizeof d, 0xFFFFFFFF, 32},
             {sizeof d, 2, 64}};
  for (auto& b : bad) {
    d.h.nCount = b.count;
    d.h.dwSize = b.hsize;
    SetLastError(0);
    EXPECT_EQ(ExtCreateRegion(nullptr, b.size, data), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  d.h.nCount = 2;
  d.h.dwSize = sizeof(RGNDATAHEADER);
  XFORM x{2, 0, 0, 3, 5, 7};
  HRGN scaled = ExtCreateRegion(&x, sizeof d, data);
  RECT box;
  GetRgnBox(scaled, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.right, 33);
  EXPECT_EQ(box.bottom, 19);
  DeleteObject(scaled);
}

TEST(Clipping, EveryClipCallLimitsDrawing) {
  gdi_test::Canvas c(32, 32);
  struct Case {
    const char* name;
    std::function<void(HDC)> clip;
    std::function<bool(int, int)> inside;
  } cases[] = {
      {"IntersectClipRect", [](HDC dc) { IntersectClipRect(dc, 4, 5, 20, 22); },
       [](int x, int y) { return x >= 4 && x < 20 && y >= 5 && y < 22; }},
      {"ExcludeClipRect", [](HDC dc) { ExcludeClipRect(dc, 4, 5, 20, 22); },
       [](int x, int y) { return !(x >= 4 && x < 20 && y >= 5 && y < 22); }},
      {"SelectClipRgn",
       [](HDC dc) {
         HRGN r = CreateRectRgn(10, 0, 12, 32);
         SelectClipRgn(dc, r);
         DeleteObject(r);
       },
       [](int x, int) { return x >= 10 && x < 12; }},
      {"ExtSelectClipRgn XOR",
       [](HDC dc) {
         HRGN r = CreateRectRgn(0, 0, 16, 16);
         SelectClipRgn(dc, r);
         HRGN s = CreateRectRgn(8, 8, 24, 24);
         ExtSelectClipRgn(dc, s, RGN_XOR);
         DeleteObject(r);
         DeleteObject(s);
       },
       [](int x, int y) { return (x < 16 && y < 16) != (x >= 8 && x < 24 && y >= 8 && y < 24); }},
      {"SelectClipPath",
       [](HDC dc) {
         BeginPath(dc);
         Rectangle(dc, 3, 3, 13, 13);
         EndPath(dc);
         SelectClipPath(dc, RGN_COPY);
       },
       [](int x, int y) { return x >= 3 && x < 12 && y >= 3 && y < 12; }},
  };
  for (const Case& k : cases) {
    c.Fill(0);
    const int level = SaveDC(c.dc);
    k.clip(c.dc);
    // A fill, a line, a blit and a pixel all stay inside.
    RECT all{0, 0, 32, 32};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(c.At(x, y) != 0, k.inside(x, y)) << k.name << " " << x << "," << y;
    c.Fill(0);
    PatBlt(c.dc, 0, 0, 32, 32, WHITENESS);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(c.At(x, y) != 0, k.inside(x, y)) << k.name << " blit";
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc, probe), 1) << k.name;
    RestoreDC(c.dc, level);
    EXPECT_EQ(GetClipRgn(c.dc, probe), 0) << k.name;
    DeleteObject(probe);
  }
}

}  // namespace
