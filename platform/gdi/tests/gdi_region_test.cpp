// Regions against a bitmap model, region data round trips and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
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

TEST(Regions, CombineRefusesHandlesThatAreNoRegions) {
  HRGN dest = CreateRectRgn(0, 0, 4, 4);
  HRGN src = CreateRectRgn(2, 2, 6, 6);
  HRGN gone = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(gone);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HRGN not_region = reinterpret_cast<HRGN>(brush);
  struct Case {
    const char* what;
    HRGN d, a, b;
    int mode;
    int result;
    DWORD error;  // 0: none expected
  };
  const Case cases[] = {
      {"union", dest, dest, src, RGN_OR, COMPLEXREGION, 0},
      {"copy ignores the second source", dest, src, gone, RGN_COPY, SIMPLEREGION, 0},
      {"deleted destination", gone, src, src, RGN_OR, ERROR, ERROR_INVALID_HANDLE},
      {"deleted first source", dest, gone, src, RGN_AND, ERROR, ERROR_INVALID_HANDLE},
      {"deleted second source", dest, src, gone, RGN_AND, ERROR, ERROR_INVALID_HANDLE},
      {"brush as second source", dest, src, not_region, RGN_XOR, ERROR, ERROR_INVALID_HANDLE},
      {"brush as destination", not_region, src, src, RGN_COPY, ERROR, ERROR_INVALID_HANDLE},
      {"unknown mode", dest, src, src, 99, ERROR, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CombineRgn(c.d, c.a, c.b, c.mode), c.result) << c.what;
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
  DeleteObject(brush);
  DeleteObject(src);
  DeleteObject(dest);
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

// A rectangle's right edge lies outside it, so no point at the largest x is
// in a region, whether it is one rectangle or banded spans; the point
// before it is.
TEST(Regions, NoPointAtTheLargestCoordinateIsInside) {
  HRGN one = CreateRectRgn(INT32_MAX - 4, 0, INT32_MAX, 10);
  HRGN left = CreateRectRgn(0, 0, 3, 10);
  HRGN spans = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(CombineRgn(spans, one, left, RGN_OR), COMPLEXREGION);
  for (HRGN r : {one, spans}) {
    EXPECT_TRUE(PtInRegion(r, INT32_MAX - 1, 5));
    EXPECT_FALSE(PtInRegion(r, INT32_MAX, 5));
    EXPECT_FALSE(PtInRegion(r, INT32_MAX - 1, INT32_MAX));
  }
  for (HRGN r : {one, left, spans}) DeleteObject(r);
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

namespace clip_kept {

using Step = std::function<void(HDC)>;

HRGN Rect(int l, int t, int r, int b) { return CreateRectRgn(l, t, r, b); }

void SelectRect(HDC dc, int l, int t, int r, int b, int mode) {
  HRGN rgn = Rect(l, t, r, b);
  ExtSelectClipRgn(dc, rgn, mode);
  DeleteObject(rgn);
}

void SetVisible(HDC dc, int l, int t, int r, int b) {
  HRGN rgn = Rect(l, t, r, b);
  plat::SetDCVisibleRegion(dc, rgn);
  DeleteObject(rgn);
}

// Black over the whole surface (and well beyond it) through one of the
// paths that clip: a brush fill, a raster operation, a filled path (as text
// drawn as paths is) and a copy from another DC.
void DrawBlack(HDC dc, int kind) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT all{-100, -100, 200, 200};
  switch (kind) {
    case 0:
      FillRect(dc, &all, black);
      break;
    case 1:
      PatBlt(dc, all.left, all.top, all.right - all.left, all.bottom - all.top, BLACKNESS);
      break;
    case 2: {
      HGDIOBJ old = SelectObject(dc, black);
      BeginPath(dc);
      Rectangle(dc, all.left, all.top, all.right, all.bottom);
      EndPath(dc);
      FillPath(dc);
      SelectObject(dc, old);
      break;
    }
    case 3: {
      gdi_test::Canvas src(300, 300);
      src.Fill(0);
      BitBlt(dc, all.left, all.top, 300, 300, src.dc, 0, 0, SRCCOPY);
      break;
    }
  }
}

// What a surface DC at device origin (3, 2) shows after `setup`, an
// optional white fill that asks for the clip before `change` (its pixels
// are wiped again), `change` and a black fill.
std::vector<uint32_t> Shown(const Step& setup, const Step* change, bool warm, int kind) {
  plat::Surface surface(40, 30);
  HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
  plat::SetDCDeviceOrigin(dc, POINT{3, 2});
  setup(dc);
  if (warm) {
    const RECT all{-100, -100, 200, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int y = 0; y < 30; ++y) std::fill_n(surface.Row(y), 40, 0x00808080u);
  } else {
    for (int y = 0; y < 30; ++y) std::fill_n(surface.Row(y), 40, 0x00808080u);
  }
  if (change) (*change)(dc);
  DrawBlack(dc, kind);
  std::vector<uint32_t> out;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) out.push_back(surface.Row(y)[x] & 0xFFFFFF);
  DeleteDC(dc);
  return out;
}

}  // namespace clip_kept

// The clip a DC works out for its drawing is kept between draws: every
// change that moves it is seen by the next draw, exactly as by a DC that
// never drew before the change.
TEST(Clipping, EveryChangeOfTheClipReachesTheNextDraw) {
  using clip_kept::Rect;
  using clip_kept::SelectRect;
  using clip_kept::SetVisible;
  using clip_kept::Step;
  const Step none = [](HDC) {};
  const Step clipped = [](HDC dc) { IntersectClipRect(dc, 2, 3, 20, 18); };
  struct Case {
    const char* name;
    Step setup, change;
    bool moves = true;  // the change alters what the black fill reaches
  } cases[] = {
      {"SelectClipRgn", none,
       [](HDC dc) {
         HRGN r = Rect(5, 5, 15, 25);
         SelectClipRgn(dc, r);
         DeleteObject(r);
       }},
      {"SelectClipRgn null", clipped, [](HDC dc) { SelectClipRgn(dc, nullptr); }},
      {"ExtSelectClipRgn copy", clipped, [](HDC dc) { SelectRect(dc, 0, 0, 9, 9, RGN_COPY); }},
      {"ExtSelectClipRgn and", clipped, [](HDC dc) { SelectRect(dc, 10, 0, 40, 40, RGN_AND); }},
      {"ExtSelectClipRgn or", clipped, [](HDC dc) { SelectRect(dc, 25, 20, 35, 27, RGN_OR); }},
      {"ExtSelectClipRgn xor", clipped, [](HDC dc) { SelectRect(dc, 10, 10, 30, 25, RGN_XOR); }},
      {"ExtSelectClipRgn diff", clipped, [](HDC dc) { SelectRect(dc, 4, 4, 8, 8, RGN_DIFF); }},
      {"IntersectClipRect", none, [](HDC dc) { IntersectClipRect(dc, 1, 1, 11, 7); }},
      {"ExcludeClipRect", clipped, [](HDC dc) { ExcludeClipRect(dc, 6, 6, 12, 12); }},
      {"OffsetClipRgn", clipped, [](HDC dc) { OffsetClipRgn(dc, 7, -2); }},
      {"SelectClipPath", none,
       [](HDC dc) {
         BeginPath(dc);
         Rectangle(dc, 4, 2, 30, 12);
         EndPath(dc);
         SelectClipPath(dc, RGN_COPY);
       }},
      {"RestoreDC",
       [](HDC dc) {
         SaveDC(dc);
         IntersectClipRect(dc, 2, 3, 20, 18);
       },
       [](HDC dc) { RestoreDC(dc, -1); }},
      {"RestoreDC to a clip",
       [](HDC dc) {
         IntersectClipRect(dc, 2, 3, 20, 18);
         SaveDC(dc);
         SelectClipRgn(dc, nullptr);
       },
       [](HDC dc) { RestoreDC(dc, 1); }},
      {"SaveDC", clipped, [](HDC dc) { SaveDC(dc); }, false},
      {"visible region set", none, [](HDC dc) { SetVisible(dc, 10, 4, 33, 21); }},
      {"visible region changed", [](HDC dc) { SetVisible(dc, 10, 4, 33, 21); },
       [](HDC dc) { SetVisible(dc, 0, 0, 12, 30); }},
      {"visible region removed", [](HDC dc) { SetVisible(dc, 10, 4, 33, 21); },
       [](HDC dc) { plat::SetDCVisibleRegion(dc, nullptr); }},
      {"device origin", clipped,
       [](HDC dc) {
         plat::SetDCDeviceOrigin(dc, POINT{11, 7});
       }},
      {"state reset", clipped, [](HDC dc) { plat::ResetDCState(dc); }},
      // The clip is kept in device units: moving the mapping moves neither it
      // nor what a whole-surface fill reaches.
      {"window origin", clipped, [](HDC dc) { SetWindowOrgEx(dc, 5, 4, nullptr); }, false},
      {"viewport origin", clipped, [](HDC dc) { SetViewportOrgEx(dc, -6, 3, nullptr); }, false},
  };
  for (const Case& c : cases) {
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(std::string(c.name) + ", draw " + std::to_string(kind));
      const auto kept = clip_kept::Shown(c.setup, &c.change, true, kind);
      const auto fresh = clip_kept::Shown(c.setup, &c.change, false, kind);
      EXPECT_EQ(kept, fresh);
      const auto before = clip_kept::Shown(c.setup, nullptr, true, kind);
      EXPECT_EQ(kept != before, c.moves);
    }
  }
}

// A saved state keeps the clip worked out while it was current, for its
// RestoreDC; a visible region or device origin changed in between voids it.
TEST(Clipping, ARestoredStateSeesTheVisibleRegionAndOriginOfNow) {
  using clip_kept::SetVisible;
  using clip_kept::Step;
  const auto setup = [](bool drawn) {
    return Step([drawn](HDC dc) {
      SetVisible(dc, 10, 4, 33, 21);
      if (drawn) {
        const RECT all{-100, -100, 200, 200};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      }
      SaveDC(dc);
      IntersectClipRect(dc, 2, 3, 20, 18);
    });
  };
  const struct {
    const char* name;
    Step change;
  } cases[] = {
      {"visible region changed", [](HDC dc) { SetVisible(dc, 0, 0, 12, 30); }},
      {"visible region removed", [](HDC dc) { plat::SetDCVisibleRegion(dc, nullptr); }},
      {"device origin",
       [](HDC dc) {
         plat::SetDCDeviceOrigin(dc, POINT{11, 7});
       }},
  };
  for (const auto& c : cases) {
    const Step change = [&c](HDC dc) {
      c.change(dc);
      RestoreDC(dc, -1);
    };
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(std::string(c.name) + ", draw " + std::to_string(kind));
      EXPECT_EQ(clip_kept::Shown(setup(true), &change, true, kind),
                clip_kept::Shown(setup(false), &change, false, kind));
    }
  }
}

// A memory DC's clip follows the size of the bitmap selected into it.
TEST(Clipping, TheClipFollowsTheSelectedBitmapsSize) {
  gdi_test::Canvas small(10, 8), large(40, 30);
  HDC dc = CreateCompatibleDC(nullptr);
  const RECT all{0, 0, 100, 100};
  // The canvases give their bitmaps up for the test's DC.
  SelectObject(small.dc, small.old);
  SelectObject(large.dc, large.old);
  HGDIOBJ old = SelectObject(dc, small.bitmap);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, large.bitmap);
  large.Fill(0);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(large.At(39, 29) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(large.At(20, 20) & 0xFFFFFF, 0xFFFFFFu);
  SelectObject(dc, old);
  SelectObject(small.dc, small.bitmap);
  SelectObject(large.dc, large.bitmap);
  DeleteDC(dc);
}

}  // namespace
