// The GDI wrappers: objects deleted with their wrappers unless detached,
// stock and system-colour objects never deleted, SelectObject answering the
// previous object's wrapper, temporary wrappers, the window DCs, and the
// XOR drag frame that a second drawing erases to the last pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fwwrap_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_gdi.h"
#include "platform/framework/fw_thread.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace {

class FwGdiTest : public ::testing::Test {
 protected:
  FwGdiTest() { plat::RegisterSystemControls(); }
  ~FwGdiTest() override { FwDeleteTempObjects(); }

  plat::test::UiSession ui;
};

TEST_F(FwGdiTest, EachWrapperDeletesItsObjectUnlessDetached) {
  struct Row {
    const char* name;
    DWORD type;
    std::function<bool(FwGdiObject**)> make;  // makes a wrapper with an object
  };
  const Row rows[] = {
      {"pen", OBJ_PEN,
       [](FwGdiObject** out) {
         auto* pen = new FwPen();
         *out = pen;
         return pen->CreatePen(PS_DOT, 1, RGB(1, 2, 3));
       }},
      {"hatch brush", OBJ_BRUSH,
       [](FwGdiObject** out) {
         auto* brush = new FwBrush();
         *out = brush;
         return brush->CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
       }},
      {"pattern brush", OBJ_BRUSH,
       [](FwGdiObject** out) {
         auto* brush = new FwBrush();
         *out = brush;
         static const BYTE rows[16] = {0xF0, 0, 0x0F, 0, 0xF0, 0, 0x0F, 0,
                                       0xF0, 0, 0x0F, 0, 0xF0, 0, 0x0F, 0};
         HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
         const bool ok = brush->CreatePatternBrush(pattern);
         DeleteObject(pattern);  // the brush keeps its own copy
         return ok;
       }},
      {"font", OBJ_FONT,
       [](FwGdiObject** out) {
         auto* font = new FwFont();
         *out = font;
         return font->CreatePointFont(100, u"Arial");
       }},
      {"bitmap", OBJ_BITMAP,
       [](FwGdiObject** out) {
         auto* bitmap = new FwBitmap();
         *out = bitmap;
         return bitmap->CreateBitmap(4, 4, 1, 32, nullptr);
       }},
      {"region", OBJ_REGION,
       [](FwGdiObject** out) {
         auto* region = new FwRgn();
         *out = region;
         return region->CreateEllipticRgn(0, 0, 10, 10);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const long before = plat::GdiLiveObjectCount(row.type);
    FwGdiObject* wrapper = nullptr;
    ASSERT_TRUE(row.make(&wrapper));
    EXPECT_EQ(plat::GdiLiveObjectCount(row.type), before + 1);
    EXPECT_EQ(wrapper->GetObjectType(), row.type);
    EXPECT_EQ(FwGdiObject::FromHandle(wrapper->m_hObject), wrapper);
    delete wrapper;
    EXPECT_EQ(plat::GdiLiveObjectCount(row.type), before);

    ASSERT_TRUE(row.make(&wrapper));
    HGDIOBJ kept = wrapper->Detach();
    EXPECT_EQ(FwGdiObject::FromHandlePermanent(kept), nullptr);
    delete wrapper;
    EXPECT_EQ(::GetObjectType(kept), row.type);
    EXPECT_TRUE(::DeleteObject(kept));
  }
}

TEST_F(FwGdiTest, StockObjectsAndSystemColourBrushesAreNeverDeleted) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  {
    FwBrush stock;
    ASSERT_TRUE(stock.CreateStockObject(WHITE_BRUSH));
    FwBrush second;  // shared objects may sit in several wrappers
    ASSERT_TRUE(second.CreateStockObject(WHITE_BRUSH));
    FwBrush system;
    ASSERT_TRUE(system.CreateSysColorBrush(COLOR_BTNFACE));
    EXPECT_TRUE(system.DeleteObject());  // let go, not deleted
    EXPECT_EQ(system.m_hObject, nullptr);
    FwGdiObject attached;
    ASSERT_TRUE(attached.Attach(face));
  }
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(face), OBJ_BRUSH);
  LOGBRUSH described{};
  ASSERT_EQ(GetObjectW(face, sizeof(described), &described), static_cast<int>(sizeof(described)));
  EXPECT_EQ(described.lbColor, GetSysColor(COLOR_BTNFACE));
}

TEST_F(FwGdiTest, SelectObjectAnswersThePreviousObjectsWrapper) {
  FwDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  FwBitmap surface;
  ASSERT_TRUE(surface.CreateBitmap(10, 10, 1, 32, nullptr));
  FwPen red(PS_SOLID, 1, RGB(255, 0, 0));
  FwPen blue(PS_SOLID, 1, RGB(0, 0, 255));
  FwBrush yellow(RGB(255, 255, 0));

  // The DC's first pen has no wrapper of ours: a temporary one stands in.
  FwPen* first = dc.SelectObject(&red);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(FwGdiObject::FromHandlePermanent(first->m_hObject), nullptr);
  // The previous object is the wrapper that selected it.
  EXPECT_EQ(dc.SelectObject(&blue), &red);
  EXPECT_EQ(dc.GetCurrentPen(), &blue);
  FwBrush* old_brush = dc.SelectObject(&yellow);
  ASSERT_NE(old_brush, nullptr);
  EXPECT_EQ(old_brush->m_hObject, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(dc.GetCurrentBrush(), &yellow);
  FwGdiObject* previous = dc.SelectStockObject(BLACK_PEN);
  EXPECT_EQ(previous, &blue);
  dc.SelectObject(FwBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));

  // A region selects the clip and answers its complexity.
  const HBITMAP surface_before = *dc.SelectObject(&surface);
  FwRgn clip;
  ASSERT_TRUE(clip.CreateRectRgn(1, 1, 5, 5));
  EXPECT_EQ(dc.SelectObject(&clip), SIMPLEREGION);
  RECT box{};
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box.right, 5);
  dc.SelectObject(FwBitmap::FromHandle(surface_before));
}

TEST_F(FwGdiTest, DcsAreDeletedWithTheirWrapperAndTemporariesGoAtIdle) {
  const long dcs = plat::GdiLiveObjectCount(OBJ_DC);
  HDC kept = nullptr;
  {
    FwDC owned;
    ASSERT_TRUE(owned.CreateCompatibleDC(nullptr));
    EXPECT_FALSE(owned.CreateCompatibleDC(nullptr));  // holds one already
    EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_DC), dcs + 1);
    EXPECT_EQ(FwDC::FromHandle(owned.m_hDC), &owned);
    FwDC detached;
    ASSERT_TRUE(detached.CreateCompatibleDC(&owned));
    kept = detached.Detach();
  }
  EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_DC), dcs + 1);
  FwDC* temporary = FwDC::FromHandle(kept);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(FwDC::FromHandle(kept), temporary);  // one per handle until idle
  EXPECT_EQ(FwDC::FromHandlePermanent(kept), nullptr);
  FwDeleteTempObjects();
  EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_DC), dcs + 1);  // the DC outlives it
  FwDC owner;
  ASSERT_TRUE(owner.Attach(kept));
  EXPECT_EQ(FwDC::FromHandle(kept), &owner);
  EXPECT_FALSE(FwDC().Attach(kept));  // one permanent wrapper per DC
  EXPECT_TRUE(owner.DeleteDC());
  EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_DC), dcs);
}

// Paints its client area through FwPaintDC: a grey fill and a 3-D frame.
class PaintedWnd : public FwWnd {
 public:
  void OnPaint() override {
    FwPaintDC dc(this);
    ++paints;
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(200, 200, 200));
    dc.Draw3dRect(10, 10, 20, 10, RGB(255, 255, 255), RGB(0, 0, 0));
  }
  int paints = 0;
};

TEST_F(FwGdiTest, PaintClientAndWindowDcsDrawIntoTheirWindow) {
  PaintedWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"Painted", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         {50, 50, 250, 200}, nullptr, 0));
  w.UpdateWindow();
  ui.RunUntilIdle();
  EXPECT_GE(w.paints, 1);
  EXPECT_EQ(ui.Pixel(w.m_hWnd, {5, 5}), RGB(200, 200, 200));
  EXPECT_EQ(ui.Pixel(w.m_hWnd, {10, 10}), RGB(255, 255, 255));  // top and left
  EXPECT_EQ(ui.Pixel(w.m_hWnd, {15, 10}), RGB(255, 255, 255));
  EXPECT_EQ(ui.Pixel(w.m_hWnd, {29, 15}), RGB(0, 0, 0));  // right
  EXPECT_EQ(ui.Pixel(w.m_hWnd, {15, 19}), RGB(0, 0, 0));  // bottom
  EXPECT_EQ(ui.Pixel(w.m_hWnd, {15, 15}), RGB(200, 200, 200));
  EXPECT_FALSE(GetUpdateRect(w.m_hWnd, nullptr, FALSE));  // EndPaint validated it

  {
    FwClientDC dc(&w);
    ASSERT_NE(dc.m_hDC, nullptr);
    FwBrush blue(RGB(0, 0, 255));
    const RECT r{40, 40, 60, 50};
    dc.FillRect(&r, &blue);
    EXPECT_EQ(dc.GetWindow(), &w);
  }
  EXPECT_EQ(ui.Pixel(w.m_hWnd, {45, 45}), RGB(0, 0, 255));
  {
    // The window DC's origin is the window's corner, outside the client.
    FwWindowDC dc(&w);
    ASSERT_NE(dc.m_hDC, nullptr);
    dc.SetPixel(0, 0, RGB(0, 255, 0));
  }
  EXPECT_EQ(ui.Capture(w.m_hWnd, plat::test::UiSession::kWindow).At(0, 0) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(FwGdiTest, DragFramesDrawnTwiceRestoreEveryPixel) {
  PaintedWnd w;
  ASSERT_TRUE(
      w.CreateEx(0, nullptr, u"Drag", WS_POPUP | WS_VISIBLE, {100, 100, 400, 300}, nullptr, 0));
  w.UpdateWindow();
  ui.RunUntilIdle();
  const plat::Image before = ui.Screen();
  FwClientDC dc(&w);
  const RECT a{20, 20, 120, 80};
  const RECT b{30, 25, 140, 90};
  const RECT c{60, 60, 200, 180};
  const SIZE thin{1, 1};
  const SIZE thick{4, 3};
  FwPen* pen_before = dc.GetCurrentPen();
  const HGDIOBJ brush_before = dc.GetCurrentBrush()->m_hObject;

  // The default half-tone frame inverts every other pixel of the border.
  dc.DrawDragRect(&a, thin, nullptr, thin);
  const COLORREF corner = dc.GetPixel(20, 20);
  const COLORREF next = dc.GetPixel(21, 20);
  EXPECT_NE(corner, next);
  EXPECT_TRUE((corner == RGB(55, 55, 55)) != (next == RGB(55, 55, 55)));  // 200 ^ 255
  EXPECT_EQ(dc.GetPixel(50, 50), RGB(200, 200, 200));                     // inside: untouched
  dc.DrawDragRect(&a, thin, nullptr, thin);
  EXPECT_EQ(ui.Screen().pixels, before.pixels);

  // A drag: each step erases the last frame, the last call erases the
  // final one; sizes and brushes may change on the way.
  static const BYTE kChecker[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0,
                                    0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  FwBitmap checker_bits;
  ASSERT_TRUE(checker_bits.CreateBitmap(8, 8, 1, 1, kChecker));
  FwBrush checker;
  ASSERT_TRUE(checker.CreatePatternBrush(checker_bits));
  FwBrush white(RGB(255, 255, 255));
  dc.DrawDragRect(&a, thin, nullptr, thin, &checker);
  dc.DrawDragRect(&b, thin, &a, thin, &checker);
  EXPECT_NE(ui.Screen().pixels, before.pixels);
  dc.DrawDragRect(&c, thick, &b, thin, &checker);
  dc.DrawDragRect(&b, thin, &c, thick, &white, &checker);
  EXPECT_EQ(dc.GetPixel(b.left + 1, b.top), RGB(55, 55, 55));  // the solid brush inverts all
  dc.DrawDragRect(&b, thin, nullptr, thin, &white, &white);    // erased by drawing it again
  EXPECT_EQ(ui.Screen().pixels, before.pixels);

  // The DC's own state is as before.
  EXPECT_EQ(dc.GetCurrentPen(), pen_before);
  EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, brush_before);
  RECT clip{};
  dc.GetClipBox(&clip);
  RECT client{};
  w.GetClientRect(&client);
  EXPECT_TRUE(EqualRect(&clip, &client));
}

TEST_F(FwGdiTest, FontsBitmapsAndRegionsAnswerTheirDescriptions) {
  FwFont font;
  ASSERT_TRUE(font.CreatePointFont(120, u"Arial"));
  LOGFONTW described{};
  ASSERT_GT(font.GetLogFont(&described), 0);
  EXPECT_EQ(described.lfHeight, -16);  // 12 points at 96 dpi
  EXPECT_EQ(std::u16string(described.lfFaceName), u"Arial");
  FwFont same;
  ASSERT_TRUE(same.CreateFontIndirect(&described));
  EXPECT_FALSE(same.CreateFontIndirect(&described));  // holds one already

  // In a DC whose logical unit is two pixels the height halves.
  FwDC scaled;
  ASSERT_TRUE(scaled.CreateCompatibleDC(nullptr));
  scaled.SetMapMode(MM_ANISOTROPIC);
  scaled.SetWindowExt(1, 1);
  scaled.SetViewportExt(2, 2);
  FwFont smaller;
  ASSERT_TRUE(smaller.CreatePointFont(120, u"Arial", &scaled));
  ASSERT_GT(smaller.GetLogFont(&described), 0);
  EXPECT_EQ(described.lfHeight, -8);

  plat::RegisterModuleResources(GetModuleHandleW(nullptr), fwwrap_pack());
  FwBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(IDB_WRAPPER_STRIP));
  BITMAP info{};
  ASSERT_GT(strip.GetBitmap(&info), 0);
  EXPECT_EQ(info.bmWidth, 32);
  EXPECT_EQ(info.bmHeight, 16);
  FwBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(4242));
  EXPECT_EQ(missing.m_hObject, nullptr);

  FwRgn a, b, both;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgn(5, 5, 20, 20));
  ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  RECT box{};
  both.GetRgnBox(&box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_TRUE(both.PtInRegion(7, 7));
  EXPECT_FALSE(both.PtInRegion(2, 2));
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  FwRgn copy;
  ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
  copy.CopyRgn(&both);
  EXPECT_TRUE(copy.EqualRgn(&both));
  copy.OffsetRgn(1, 0);
  EXPECT_FALSE(copy.EqualRgn(&both));
}

}  // namespace
