// Device contexts: handles, save levels, mapping, surfaces and damage.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kl_populate.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"

namespace {

TEST(Handles, StaleWrongKindAndStockHandlesFailSafely) {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(dc)), nullptr);
  EXPECT_EQ(GetObjectW(dc, 0, nullptr), 0);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(GetObjectW(pen, 0, nullptr), 0);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(GetStockObject(WHITE_BRUSH))));
  for (int id : {WHITE_BRUSH, BLACK_PEN, NULL_PEN, DC_BRUSH, DEFAULT_PALETTE}) {
    HGDIOBJ s = GetStockObject(id);
    EXPECT_EQ(s, GetStockObject(id));
    EXPECT_TRUE(DeleteObject(s));
    EXPECT_NE(GetObjectType(s), 0u);
  }
  HPEN sel = CreatePen(PS_DASH, 0, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(dc, sel);
  EXPECT_FALSE(DeleteObject(sel));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), sel);
  LOGPEN lp{};
  EXPECT_EQ(GetObjectW(sel, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(sel));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
}

TEST(SaveLevels, NestedLevelsRestoreEveryStateItem) {
  gdi_test::Canvas c(16, 16);
  HDC dc = c.dc;
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(9, 9, 9));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(1, 1, 1));
  const int l1 = SaveDC(dc);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(4, 5, 6));
  SetROP2(dc, R2_XORPEN);
  SetBkMode(dc, TRANSPARENT);
  SetStretchBltMode(dc, HALFTONE);
  SetPolyFillMode(dc, WINDING);
  SetArcDirection(dc, AD_CLOCKWISE);
  MoveToEx(dc, 7, 8, nullptr);
  SetBrushOrgEx(dc, 3, 4, nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 20, 30, nullptr);
  SetGraphicsMode(dc, GM_ADVANCED);
  XFORM x{1, 0, 0, 1, 5, 6};
  SetWorldTransform(dc, &x);
  SetMiterLimit(dc, 3.0f, nullptr);
  IntersectClipRect(dc, 0, 0, 2, 2);
  const int l2 = SaveDC(dc);
  EXPECT_EQ(l2, l1 + 1);
  SetROP2(dc, R2_NOT);
  SaveDC(dc);
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetROP2(dc), R2_NOT);
  EXPECT_TRUE(RestoreDC(dc, l1));
  EXPECT_FALSE(RestoreDC(dc, l2));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetTextColor(dc), 0u);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  EXPECT_EQ(GetArcDirection(dc), AD_COUNTERCLOCKWISE);
  POINT p;
  GetCurrentPositionEx(dc, &p);
  EXPECT_EQ(p.x, 0);
  GetBrushOrgEx(dc, &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(GetGraphicsMode(dc), GM_COMPATIBLE);
  FLOAT m;
  GetMiterLimit(dc, &m);
  EXPECT_EQ(m, 10.0f);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, r), 0);
  DeleteObject(r);
  // The pen and brush are free again.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Mapping, AnisotropicAndWorldTransforms) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 100, 100, nullptr);
  SetWindowExtEx(dc, 1000, 1000, nullptr);
  SetViewportOrgEx(dc, 10, 20, nullptr);
  SetViewportExtEx(dc, 100, -200, nullptr);
  POINT pts[] = {{100, 100}, {1100, 600}};
  LPtoDP(dc, pts, 2);
  EXPECT_EQ(pts[0].x, 10);
  EXPECT_EQ(pts[0].y, 20);
  EXPECT_EQ(pts[1].x, 110);
  EXPECT_EQ(pts[1].y, -80);
  DPtoLP(dc, pts, 2);
  EXPECT_EQ(pts[1].x, 1100);
  EXPECT_EQ(pts[1].y, 600);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetMapMode(dc, MM_LOMETRIC);
  POINT mm{254, -254};  // 25.4 mm
  LPtoDP(dc, &mm, 1);
  EXPECT_NEAR(mm.x, 96, 1);
  EXPECT_NEAR(mm.y, 96, 1);
  SetMapMode(dc, MM_TEXT);
  SetGraphicsMode(dc, GM_ADVANCED);
  XFORM s{2, 0, 0, 2, 0, 0}, t{1, 0, 0, 1, 5, 0};
  SetWorldTransform(dc, &s);
  ModifyWorldTransform(dc, &t, MWT_RIGHTMULTIPLY);
  POINT q{3, 4};
  LPtoDP(dc, &q, 1);
  EXPECT_EQ(q.x, 11);
  EXPECT_EQ(q.y, 8);
  DeleteDC(dc);
}

// The clip box comes back in logical units: the device box moved by the
// window and viewport origins and the surface's device origin. Under the
// advanced mode with an identity world transform the units are the same,
// so both modes must give one box.
TEST(Mapping, ClipBoxIsInLogicalUnitsWhateverTheOrigins) {
  struct Case {
    POINT window_org, viewport_org, device_origin;
    RECT clip;  // device units, before the device origin
    RECT logical;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, {3, 4, 30, 20}, {3, 4, 30, 20}},
      {{7, -5}, {0, 0}, {0, 0}, {3, 4, 30, 20}, {10, -1, 37, 15}},
      {{0, 0}, {6, 9}, {0, 0}, {3, 4, 30, 20}, {-3, -5, 24, 11}},
      {{-20, 11}, {4, -3}, {5, 2}, {3, 4, 30, 20}, {-21, 18, 6, 34}},
      // The surface cuts the clip: 40 x 30 from the device origin.
      {{100, 200}, {-50, -60}, {0, 0}, {-10, -10, 90, 90}, {150, 260, 190, 290}},
      // Nothing left: an empty box at the logical origin of device (0, 0).
      {{2, 3}, {1, 1}, {0, 0}, {50, 50, 60, 60}, {1, 2, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window_org.x << "," << c.window_org.y
                                    << " viewport " << c.viewport_org.x << "," << c.viewport_org.y
                                    << " device " << c.device_origin.x << "," << c.device_origin.y);
    for (int mode : {GM_COMPATIBLE, GM_ADVANCED}) {
      plat::Surface surface(40 + c.device_origin.x, 30 + c.device_origin.y);
      HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
      ASSERT_NE(dc, nullptr);
      plat::SetDCDeviceOrigin(dc, c.device_origin);
      HRGN clip = CreateRectRgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
      SelectClipRgn(dc, clip);
      DeleteObject(clip);
      SetGraphicsMode(dc, mode);
      SetWindowOrgEx(dc, c.window_org.x, c.window_org.y, nullptr);
      SetViewportOrgEx(dc, c.viewport_org.x, c.viewport_org.y, nullptr);
      RECT box{};
      const bool empty = c.logical.left == c.logical.right;
      EXPECT_EQ(GetClipBox(dc, &box), empty ? NULLREGION : SIMPLEREGION) << mode;
      EXPECT_EQ(box.left, c.logical.left) << mode;
      EXPECT_EQ(box.top, c.logical.top) << mode;
      EXPECT_EQ(box.right, c.logical.right) << mode;
      EXPECT_EQ(box.bottom, c.logical.bottom) << mode;
      DeleteDC(dc);
    }
  }
}

// Origins at the ends of the 32-bit range put the box past it: each edge
// saturates, in both modes, instead of wrapping round to the other end.
TEST(Mapping, ClipBoxBeyondTheIntegerRangeSaturates) {
  for (int mode : {GM_COMPATIBLE, GM_ADVANCED}) {
    for (const LONG org : {LONG{INT32_MAX}, LONG{INT32_MIN}}) {
      plat::Surface surface(40, 30);
      HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
      ASSERT_NE(dc, nullptr);
      SetGraphicsMode(dc, mode);
      SetWindowOrgEx(dc, org, 0, nullptr);
      SetViewportOrgEx(dc, org == INT32_MAX ? -5 : 50, 0, nullptr);
      RECT box{};
      EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
      EXPECT_EQ(box.left, org) << mode;
      EXPECT_EQ(box.right, org) << mode;
      EXPECT_EQ(box.top, 0) << mode;
      EXPECT_EQ(box.bottom, 30) << mode;
      DeleteDC(dc);
    }
  }
}

// A premultiplied picture blended onto a surface (each drawing composited
// through its raster) records as damage the box of what it wrote: under a
// clip of two boxes, the two boxes' parts; wholly outside, nothing.
TEST(Surfaces, ABlendedPictureRecordsTheBoxOfWhatItWrote) {
  gdi_test::Canvas picture(30, 20);
  picture.Fill(0x80402010u);
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const struct {
    int x, y;
    RECT damage;
  } cases[] = {
      {0, 0, RECT{2, 3, 25, 14}},      // both boxes
      {10, 12, RECT{18, 12, 25, 14}},  // the second box's corner
      {26, 0, RECT{0, 0, 0, 0}},       // right of both
      {-29, -19, RECT{0, 0, 0, 0}},    // off the surface
  };
  for (const auto& c : cases) {
    plat::Surface surface(40, 30);
    HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
    HRGN first = CreateRectRgn(2, 3, 9, 8), second = CreateRectRgn(18, 10, 25, 14);
    CombineRgn(first, first, second, RGN_OR);
    SelectClipRgn(dc, first);
    DeleteObject(first);
    DeleteObject(second);
    (void)surface.TakeDamage();
    ASSERT_TRUE(AlphaBlend(dc, c.x, c.y, 30, 20, picture.dc, 0, 0, 30, 20, bf));
    const RECT d = surface.TakeDamage();
    const bool none = c.damage.left >= c.damage.right;
    EXPECT_EQ(d.left >= d.right, none) << c.x << "," << c.y;
    if (!none) {
      EXPECT_EQ(d.left, c.damage.left) << c.x << "," << c.y;
      EXPECT_EQ(d.top, c.damage.top) << c.x << "," << c.y;
      EXPECT_EQ(d.right, c.damage.right) << c.x << "," << c.y;
      EXPECT_EQ(d.bottom, c.damage.bottom) << c.x << "," << c.y;
    }
    EXPECT_EQ(surface.Row(5)[5], c.x == 0 ? 0x80402010u : 0u) << c.x << "," << c.y;
    DeleteDC(dc);
  }
}

TEST(Surfaces, SurfaceDcsDrawThroughOriginAndVisibleRegionAndRecordDamage) {
  plat::Surface surface(40, 30);
  HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  plat::SetDCDeviceOrigin(dc, POINT{10, 5});
  HRGN vis = CreateRectRgn(10, 5, 20, 15);
  plat::SetDCVisibleRegion(dc, vis);
  DeleteObject(vis);
  RECT r{0, 0, 100, 100};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(surface.Row(5)[10], 0x00FFFFFFu);
  EXPECT_EQ(surface.Row(14)[19], 0x00FFFFFFu);
  EXPECT_EQ(surface.Row(15)[19], 0u);
  EXPECT_EQ(surface.Row(5)[9], 0u);
  const RECT d = surface.TakeDamage();
  EXPECT_EQ(d.left, 10);
  EXPECT_EQ(d.top, 5);
  EXPECT_EQ(d.right, 20);
  EXPECT_EQ(d.bottom, 15);
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, probe), 0);  // only the visible region clips
  DeleteObject(probe);
  EXPECT_EQ(CreateDCW(u"WINSPOOL", u"Printer", nullptr, nullptr), nullptr);
  EXPECT_EQ(ExtEscape(dc, 1, 0, nullptr, 0, nullptr), 0);
  DeleteDC(dc);
}

int g_deferred_fills = 0;

void FillGrey(plat::Surface& surface) {
  ++g_deferred_fills;
  for (int y = 0; y < surface.height(); ++y)
    std::fill_n(surface.Row(y), surface.width(), 0x808080u);
}

// A surface whose first contents are deferred (the screen DC's) gets them
// once, before the first pixel is read or drawn; measuring text and asking
// the device never composes them.
TEST(Surfaces, DeferredFillRunsOnceAtTheFirstPixelAccessNotForMeasuring) {
  g_deferred_fills = 0;
  plat::Surface surface(40, 30);
  surface.SetDeferredFill(&FillGrey);
  HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
  ASSERT_NE(dc, nullptr);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Menu", 4, &size));
  EXPECT_GT(size.cx, 0);
  TEXTMETRICW tm{};
  EXPECT_TRUE(GetTextMetricsW(dc, &tm));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
  EXPECT_EQ(g_deferred_fills, 0);
  // A raster operation that reads the destination sees the fill.
  PatBlt(dc, 0, 0, 10, 10, DSTINVERT);
  EXPECT_EQ(g_deferred_fills, 1);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0x7F, 0x7F, 0x7F));
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0x80, 0x80, 0x80));
  RECT r{0, 0, 40, 30};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(g_deferred_fills, 1);
  EXPECT_EQ(surface.Row(20)[20] & 0xFFFFFF, 0xFFFFFFu);
  DeleteDC(dc);
}

// Pages of a mapping that are in memory (each one a fault at first write
// when they are not).
size_t ResidentPages(const void* at, size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((bytes + page - 1) / page);
  if (mincore(const_cast<void*>(at), bytes, in.data()) != 0) return 0;
  return static_cast<size_t>(
      std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
}

// A surface to be drawn whole gets all its pages at the first reach of its
// pixels, not at the request (a window resized before its first paint
// leaves its surface untouched), and keeps its zeros; the deferred fill
// still runs once after them.
TEST(Surfaces, FaultInSuppliesThePagesAtTheFirstReachOnly) {
  void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(probe, MAP_FAILED);
  const bool supported = KL_RequestPages(probe, 4096);
  munmap(probe, 4096);
  if (!supported) GTEST_SKIP() << "the kernel supplies no pages on request";
  constexpr int kWidth = 640, kHeight = 480;
  const size_t bytes = size_t{kWidth} * kHeight * 4;
  const size_t pages = bytes / static_cast<size_t>(sysconf(_SC_PAGESIZE));
  {
    plat::Surface surface(kWidth, kHeight);
    surface.FaultInAtFirstReach();
    EXPECT_EQ(ResidentPages(surface.address(), bytes), 0u);
    const uint8_t* pixels = surface.pixels();
    EXPECT_EQ(ResidentPages(pixels, bytes), pages);
    EXPECT_TRUE(std::all_of(pixels, pixels + bytes, [](uint8_t b) { return b == 0; }));
  }
  {
    g_deferred_fills = 0;
    plat::Surface surface(kWidth, kHeight);
    surface.SetDeferredFill(&FillGrey);
    surface.FaultInAtFirstReach();
    EXPECT_EQ(surface.Row(kHeight - 1)[kWidth - 1], 0x808080u);
    EXPECT_EQ(g_deferred_fills, 1);
    EXPECT_EQ(ResidentPages(surface.address(), bytes), pages);
  }
  // Without the request the pages come one by one as they are written.
  plat::Surface plain(kWidth, kHeight);
  plain.Row(0)[0] = 1;
  EXPECT_LT(ResidentPages(plain.address(), bytes), pages / 2);
}

std::vector<uintptr_t> g_fence_waits;

void RecordFenceWait(uintptr_t arg) { g_fence_waits.push_back(arg); }

// A display still copying a presented surface is waited for once, by the
// next drawing or reading of its pixels, never by measuring or by naming
// the memory; a later present's fence replaces one not yet run.
TEST(Surfaces, AccessFenceRunsOnceBeforeThePixelsAreNextReached) {
  g_fence_waits.clear();
  plat::Surface surface(40, 30);
  HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
  ASSERT_NE(dc, nullptr);
  surface.SetAccessFence(&RecordFenceWait, 1);
  surface.SetAccessFence(&RecordFenceWait, 2);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"Menu", 4, &size));
  EXPECT_NE(surface.address(), nullptr);
  EXPECT_TRUE(g_fence_waits.empty());
  RECT r{0, 0, 10, 10};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(g_fence_waits, std::vector<uintptr_t>{2});
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(surface.Row(5)[5] & 0xFFFFFF, 0u);
  EXPECT_EQ(g_fence_waits.size(), 1u);
  // Reading waits too: the copy is what the display shows next.
  surface.SetAccessFence(&RecordFenceWait, 3);
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 0));
  EXPECT_EQ(g_fence_waits, (std::vector<uintptr_t>{2, 3}));
  DeleteDC(dc);
}

TEST(Leaks, CountsReturnToTheirStart) {
  const long pens = plat::GdiLiveObjectCount(OBJ_PEN), dcs = plat::GdiLiveObjectCount(OBJ_DC);
  const long bitmaps = plat::GdiLiveObjectCount(OBJ_BITMAP);
  {
    gdi_test::Canvas c(4, 4);
    HPEN p = CreatePen(PS_SOLID, 4, 0);
    SelectObject(c.dc, p);
    SaveDC(c.dc);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(p));  // still held by the saved level
    RestoreDC(c.dc, 1);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(p));
  }
  EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_DC), dcs);
  EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_BITMAP), bitmaps);
  EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_PEN), pens);
}

}  // namespace

namespace {

TEST(PseudoModule, Gdi32FindsTheDrawingCalls) {
  HMODULE gdi = GetModuleHandleW(u"gdi32.dll");
  ASSERT_NE(gdi, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(gdi, "BitBlt")),
            reinterpret_cast<void*>(&BitBlt));
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(gdi, "ExtCreateRegion")),
            reinterpret_cast<void*>(&ExtCreateRegion));
  EXPECT_EQ(GetProcAddress(gdi, "NoSuchCall"), nullptr);
}

TEST(Palettes, HalftonePaletteHas256EntriesAndLeavesA32BitSurfaceAlone) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ old_bm = SelectObject(dc, bm);
  HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
  const RECT all{0, 0, 4, 4};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ASSERT_EQ(GetPixel(dc, 1, 1), RGB(10, 200, 30));
  HPALETTE pal = CreateHalftonePalette(dc);
  ASSERT_NE(pal, nullptr);
  WORD count = 0;
  EXPECT_EQ(GetObjectW(pal, sizeof count, &count), static_cast<int>(sizeof count));
  EXPECT_EQ(count, 256);
  HPALETTE old_pal = SelectPalette(dc, pal, FALSE);
  EXPECT_NE(RealizePalette(dc), GDI_ERROR);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(10, 200, 30));
  SelectPalette(dc, old_pal, FALSE);
  EXPECT_TRUE(DeleteObject(pal));
  EXPECT_EQ(CreateHalftonePalette(reinterpret_cast<HDC>(bm)), nullptr);
  SelectObject(dc, old_bm);
  DeleteObject(bm);
  DeleteDC(dc);
}

}  // namespace
