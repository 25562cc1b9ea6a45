// The drawing tools' own cursors: none before the tool is attached; once
// attached, the tool's moves show it, always the same cursor, with the
// pixels of the drawing packs' picture.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "markup/drawing/measure/creader_measuretools.h"
#include "markup/drawing/measure/reader_measurepack.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_erasertool.h"
#include "markup/drawing/tools/creader_penciltool.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"

namespace toolcursors_test {
namespace {

using ink_test::InkSetup;

// A cursor's colour pixels, top row first, and its hot spot.
std::vector<uint32_t> Pixels(HCURSOR cursor, POINT* hot) {
  ICONINFO info{};
  if (!GetIconInfo(cursor, &info)) return {};
  BITMAP bm{};
  GetObjectW(info.hbmColor, sizeof bm, &bm);
  std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{
      sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bi,
            DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  *hot = POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
  return pixels;
}

struct Case {
  const char* name;
  CReader_Tool* tool;
  std::function<HCURSOR()> cursor;  // the tool's own answer
  std::function<void()> move;       // a move through the tool
  UINT pack_id;                     // the picture's id in its pack
  CReader_ResourcePack* (*pack)();
};

TEST(DrawingToolCursors, AttachedToolsShowTheirPacksCursorOnTheirMoves) {
  InkSetup s;
  CReader_PencilTool pencil(&s.f.app);
  CReader_EraserTool eraser(&s.f.app);
  CReader_AreaTool area(&s.f.app);
  const POINT at = s.At(100, 100);
  const std::vector<Case> cases = {
      {"pencil", &pencil, [&] { return pencil.GetCursorHandle(); },
       [&] { pencil.OnMouseMove(s.page_view, 0, &at); }, 24010, &Reader_CreateDrawingPack},
      {"eraser", &eraser, [&] { return eraser.GetCursorHandle(); },
       [&] { eraser.OnMouseMove(s.page_view, 0, &at); }, 24011, &Reader_CreateDrawingPack},
      {"area", &area, [&] { return area.GetNoEntryCursor(); }, nullptr, kReaderMeasureNoEntryCursor,
       &Reader_CreateMeasurePack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    // Not attached: no cursor of its own, and a move leaves the cursor.
    EXPECT_EQ(c.cursor(), nullptr);
    if (c.move) {
      c.move();
      EXPECT_EQ(GetCursor(), arrow);
    }
    c.tool->Attach(&s.f.app);
    const HCURSOR own = c.cursor();
    ASSERT_NE(own, nullptr);
    if (c.move) {
      c.move();
      EXPECT_EQ(GetCursor(), own);
      c.move();
      EXPECT_EQ(GetCursor(), own);
    }
    EXPECT_EQ(c.cursor(), own);
    // A second attach keeps the cursor made.
    c.tool->Attach(&s.f.app);
    EXPECT_EQ(c.cursor(), own);
    CReader_ResourcePack* pack = c.pack();
    ASSERT_NE(pack, nullptr);
    const HCURSOR fresh = pack->LoadCursor(c.pack_id);
    pack->Release();
    ASSERT_NE(fresh, nullptr);
    POINT own_hot{}, fresh_hot{};
    const std::vector<uint32_t> own_pixels = Pixels(own, &own_hot);
    EXPECT_FALSE(own_pixels.empty());
    EXPECT_EQ(own_pixels, Pixels(fresh, &fresh_hot));
    EXPECT_EQ(own_hot.x, fresh_hot.x);
    EXPECT_EQ(own_hot.y, fresh_hot.y);
    DestroyCursor(fresh);
    SetCursor(arrow);
  }
}

}  // namespace
}  // namespace toolcursors_test
