// The polyline and polygon handlers: the hit tolerance at two zooms, the
// inside of filled polygons, the vertex handles and which vertex is
// grabbed, a vertex drag with its outline and undo, moves on a page and
// onto the next one, alignment without reshaping, the refused "Size"
// commands and the object made for each tool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_datetime.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/handlers/creader_vertexannothandler.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace vertexannothandler_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::string UndoText(InkSetup& s) { return Utf8(s.Undo()->GetUndoMenuText(s.document.get())); }

CReader_MarkupAnnot* AddShape(InkSetup& s, const char* subtype, const std::vector<CKL_PointF>& v,
                              int32_t page_index = 0) {
  CReader_Page* page = s.document ? s.document->GetPage(page_index) : nullptr;
  auto* annot = page ? dynamic_cast<CReader_MarkupAnnot*>(
                           page->CreateAnnot(subtype, CKL_FloatRect(0, 0, 0, 0)))
                     : nullptr;
  if (!annot) return nullptr;
  CKL_ArrayTemplate<CKL_PointF> points;
  for (const CKL_PointF& p : v) points.Add(p);
  Reader_WriteVertices(annot->GetAnnotDict(), points);
  annot->SetColor(0x0000FF, 0);
  annot->SetBorderWidth(1);
  annot->SetSubject(CKL_WideString::FromUTF8(subtype));
  annot->SetModifiedDate(CKL_DateTime(CKL_ByteString("D:20200102030405Z")));
  annot->ResetAppearance();
  return annot;
}

std::vector<CKL_PointF> Vertices(CReader_MarkupAnnot* annot) {
  CKL_ArrayTemplate<CKL_PointF> points;
  Reader_ReadVertices(annot->GetAnnotDict(), points);
  return std::vector<CKL_PointF>(points.GetData(), points.GetData() + points.GetSize());
}

std::vector<CReader_MarkupAnnot*> Annots(InkSetup& s, const char* subtype, int32_t page_index) {
  std::vector<CReader_MarkupAnnot*> out;
  for (CReader_Annot* annot : s.document->GetPage(page_index)->GetAnnotObjects())
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
        markup && markup->GetSubtype() == subtype)
      out.push_back(markup);
  return out;
}

int32_t CountOfSubtype(InkSetup& s, const char* subtype, int32_t page_index) {
  int32_t count = 0;
  for (CReader_Annot* annot : s.document->GetPage(page_index)->GetAnnotObjects())
    if (annot->GetSubtype() == subtype) ++count;
  return count;
}

const std::vector<CKL_PointF> kSquare = {{100, 300}, {300, 300}, {300, 500}, {100, 500}};

TEST(VertexHandler, ToleranceIsTwoPointsAndASixteenthForWidthOneAtEveryZoom) {
  EXPECT_FLOAT_EQ(Reader_VertexHitTolerance(1, 96), 2.0625f);
  EXPECT_FLOAT_EQ(Reader_VertexHitTolerance(0, 96), 2.0625f);
  EXPECT_FLOAT_EQ(Reader_VertexHitTolerance(2, 144), 1.5f);
  for (double zoom : {1.0, 2.0}) {
    InkSetup s(zoom);
    CReader_PolygonAnnotHandler* handler = s.module->GetPolygonHandler();
    CReader_MarkupAnnot* square = AddShape(s, "Polygon", kSquare);
    ASSERT_TRUE(handler && square);
    // Below the top edge (y 500), inside "Rect": 2 points hit, 2.5 miss.
    EXPECT_EQ(handler->HitTest(s.page_view, square, s.At(200, 498)), 1) << zoom;
    EXPECT_EQ(handler->HitTest(s.page_view, square, s.At(200, zoom > 1 ? 497.5f : 497.0f)), 0)
        << zoom;
    EXPECT_EQ(handler->HitTest(s.page_view, square, s.At(102, 400)), 1) << zoom;
    // Unfilled: its middle is no hit; filled it is.
    EXPECT_EQ(handler->HitTest(s.page_view, square, s.At(200, 400)), 0) << zoom;
    square->SetInteriorColor(0x00FF00, 0);
    EXPECT_EQ(handler->HitTest(s.page_view, square, s.At(200, 400)), 1) << zoom;
    // Beyond "Rect" nothing hits, even within the tolerance of an edge.
    CKL_FloatRect rect = square->GetRect();
    rect.Normalize();
    const POINT above = s.At(200, rect.top + 1.0f);
    float x = 0, y = 0;
    s.page_view->DeviceToPage(above.x, above.y, &x, &y);
    ASSERT_GT(y, rect.top);
    ASSERT_LE(y - 500, 2.0625f);
    EXPECT_EQ(handler->HitTest(s.page_view, square, above), 0) << zoom;
  }
}

TEST(VertexHandler, ChainHitTestsTableOfCases) {
  CKL_ArrayTemplate<CKL_PointF> v;
  for (const CKL_PointF& p : kSquare) v.Add(p);
  struct Case {
    float x, y;
    bool closed, filled, hit;
  };
  const Case cases[] = {
      // The closing edge (x 100 from y 500 down to 300) exists only closed.
      {101, 400, true, false, true},  {101, 400, false, false, false},
      {200, 301, false, false, true}, {200, 400, true, true, true},
      {200, 400, false, true, false}, {350, 400, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Reader_HitTestVertexChain(v, c.closed, c.filled, c.x, c.y, 2.0625f), c.hit)
        << c.x << "," << c.y << " closed " << c.closed << " filled " << c.filled;
  CKL_ArrayTemplate<CKL_PointF> one;
  one.Add(CKL_PointF{10, 10});
  EXPECT_TRUE(Reader_HitTestVertexChain(one, true, true, 11, 11, 2.0625f));
  EXPECT_FALSE(Reader_HitTestVertexChain(one, true, true, 13, 10, 2.0625f));
  // Two vertices make no inside.
  CKL_ArrayTemplate<CKL_PointF> two;
  two.Add(CKL_PointF{0, 0});
  two.Add(CKL_PointF{100, 100});
  EXPECT_FALSE(Reader_HitTestVertexChain(two, true, true, 60, 40, 1));
}

TEST(VertexHandler, WithoutVerticesNothingIsHit) {
  InkSetup s;
  CReader_MarkupAnnot* square = AddShape(s, "Polygon", kSquare);
  square->GetAnnotDict()->Remove("Vertices");
  EXPECT_EQ(s.module->GetPolygonHandler()->HitTest(s.page_view, square, s.At(100, 300)), 0);
}

TEST(VertexHandler, HandlesAreDrawnInTheFlippedColourFilledForTheFocus) {
  InkSetup s;
  CReader_PolygonAnnotHandler* handler = s.module->GetPolygonHandler();
  CReader_MarkupAnnot* square = AddShape(s, "Polygon", kSquare);
  HWND window = s.page_view->GetWindowHandle();
  // Red flipped: 0x0000FF ^ 0xAAAAAA, as BGRA pixels.
  const uint32_t flipped = 0xFF55AAAAu;
  for (bool focus : {true, false}) {
    HDC dc = GetDC(window);
    handler->DrawVertexHandles(dc, square, s.page_view, 0x0000FF, focus);
    ReleaseDC(window, dc);
    const plat::Image shot = s.ui.Capture(window);
    for (const CKL_PointF& v : kSquare) {
      const POINT p = s.At(v.x, v.y);
      EXPECT_EQ(shot.At(p.x + 3, p.y - 2) | 0xFF000000u, flipped) << v.x << "," << v.y;
      EXPECT_EQ(shot.At(p.x + 1, p.y + 2) | 0xFF000000u, focus ? flipped : 0xFFFFFFFFu)
          << v.x << "," << v.y << " focus " << focus;
    }
  }
}

TEST(VertexHandler, TheLaterOfTwoNearVerticesIsGrabbed) {
  InkSetup s;
  CReader_PolyLineAnnotHandler* handler = s.module->GetPolyLineHandler();
  CReader_MarkupAnnot* line = AddShape(s, "PolyLine", {{100, 400}, {105, 400}, {300, 400}});
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&s.f.app);
  line->SetSelected(1);
  const POINT near = s.At(102, 400);
  handler->OnMouseMove(s.page_view, line, 0, near);
  EXPECT_EQ(handler->GetHitVertex(), 2);
  EXPECT_EQ(GetCursor(), manager->GetCursor(4));
  handler->OnLButtonDown(s.page_view, line, MK_LBUTTON, near);
  EXPECT_EQ(handler->HitTestHandle(s.page_view, line, near), 4);
  const POINT off = s.At(200, 420);
  handler->OnMouseMove(s.page_view, line, 0, off);
  EXPECT_EQ(handler->GetHitVertex(), 0);
  EXPECT_EQ(GetCursor(), manager->GetCursor(1));
  // A press on an unselected annotation moves it whole.
  line->SetSelected(0);
  handler->OnLButtonDown(s.page_view, line, MK_LBUTTON, near);
  EXPECT_EQ(handler->HitTestHandle(s.page_view, line, near), 1);
}

TEST(VertexHandler, DraggingThePolygonsFirstVertexShowsBothNeighboursAndUndoes) {
  InkSetup s;
  CReader_PolygonAnnotHandler* handler = s.module->GetPolygonHandler();
  CReader_MarkupAnnot* square = AddShape(s, "Polygon", kSquare);
  const CKL_ByteString old_date = square->GetAnnotDict()->GetString("M");
  square->SetSelected(1);
  const POINT down = s.At(100, 300);
  handler->OnLButtonDown(s.page_view, square, MK_LBUTTON, down);
  const int32_t kind = handler->HitTestHandle(s.page_view, square, down);
  ASSERT_EQ(kind, 3);
  auto* base = Reader_FindModuleAs<CReader_BaseAnnotModule>(&s.f.app, "BaseAnnot");
  ASSERT_NE(base, nullptr);
  Reader_GetAnnotHandlerMgr(&s.f.app)->ClearDragOutline();
  const POINT to = s.At(80, 260);
  handler->OnResizing(s.page_view, square, kind, down, down, to, 1);
  const CKL_PathData& outline = base->GetRouter()->GetDragOutline().GetBorderPath();
  std::vector<POINT> ends;
  for (KL_INT32 i = 0; i < outline.GetPointCount(); ++i) {
    const POINT p{static_cast<LONG>(outline.GetPointX(i)), static_cast<LONG>(outline.GetPointY(i))};
    if ((outline.GetFlag(i) & KL_PT_TYPE) == KL_PT_MOVETO) {
      EXPECT_EQ(p.x, to.x);
      EXPECT_EQ(p.y, to.y);
    } else {
      ends.push_back(p);
    }
  }
  ASSERT_EQ(ends.size(), 2u);
  const POINT last = s.At(100, 500), second = s.At(300, 300);
  EXPECT_EQ(ends[0].x, last.x);
  EXPECT_EQ(ends[0].y, last.y);
  EXPECT_EQ(ends[1].x, second.x);
  EXPECT_EQ(ends[1].y, second.y);
  // The dictionary keeps its vertices during the drag.
  EXPECT_NEAR(Vertices(square)[0].x, 100, 0.01);

  handler->OnResized(s.page_view, square, kind, down, to);
  std::vector<CKL_PointF> v = Vertices(square);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[0].x, 80, 1);
  EXPECT_NEAR(v[0].y, 260, 1);
  EXPECT_NEAR(v[2].x, 300, 0.01);
  EXPECT_NE(square->GetAnnotDict()->GetString("M"), old_date);
  EXPECT_EQ(UndoText(s), "&Undo Change 'Polygon'");
  s.Undo()->Undo(s.document.get());
  square = Annots(s, "Polygon", 0)[0];
  v = Vertices(square);
  EXPECT_NEAR(v[0].x, 100, 0.01);
  EXPECT_NEAR(v[0].y, 300, 0.01);
  EXPECT_EQ(square->GetAnnotDict()->GetString("M"), old_date);
}

TEST(VertexHandler, ADragOfTheOpenChainsEndShowsOneNeighbour) {
  int32_t before = 0, after = 0;
  Reader_VertexNeighbours(0, 4, false, &before, &after);
  EXPECT_EQ(before, -1);
  EXPECT_EQ(after, 1);
  Reader_VertexNeighbours(3, 4, false, &before, &after);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, -1);
  Reader_VertexNeighbours(0, 4, true, &before, &after);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 1);
  Reader_VertexNeighbours(5, 4, true, &before, &after);
  EXPECT_EQ(before, -1);
  EXPECT_EQ(after, -1);
}

TEST(VertexHandler, AMoveOfFortyPixelsShiftsEveryVertexByThirtyPoints) {
  // At 4/3 pixels per point 40 pixels are 30 points.
  InkSetup s(4.0 / 3.0);
  CReader_PolyLineAnnotHandler* handler = s.module->GetPolyLineHandler();
  CReader_MarkupAnnot* line = AddShape(s, "PolyLine", {{100, 400}, {200, 450}, {300, 400}});
  const KL_RECT start = handler->GetViewBBox(s.page_view, line);
  const KL_RECT moved{start.left + 40, start.top, start.right + 40, start.bottom};
  EXPECT_EQ(handler->OnMoving(s.page_view, line, start, start, 1), 1);
  EXPECT_EQ(handler->OnMoving(s.page_view, line, start, moved, 0), 1);
  handler->OnMoved(s.page_view, line, start, moved);
  const std::vector<CKL_PointF> v = Vertices(line);
  const float x[3] = {130, 230, 330}, y[3] = {400, 450, 400};
  ASSERT_EQ(v.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(v[i].x, x[i], 0.01);
    EXPECT_NEAR(v[i].y, y[i], 0.01);
  }
  EXPECT_EQ(UndoText(s), "&Undo Move 'PolyLine'");
  s.Undo()->Undo(s.document.get());
  EXPECT_NEAR(Vertices(Annots(s, "PolyLine", 0)[0])[0].x, 100, 0.01);
}

TEST(VertexHandler, AMoveOntoTheNextPageTakesThePopupAlongInOneStep) {
  InkSetup s;
  CReader_PolygonAnnotHandler* handler = s.module->GetPolygonHandler();
  CReader_MarkupAnnot* square = AddShape(s, "Polygon", kSquare);
  CReader_MarkupPopup* popup = square->GetPopup(true);
  ASSERT_NE(popup, nullptr);
  popup->PlaceDefault();
  if (!s.document->GetPage(0)->FindAnnotByDict(popup->GetPopupDict()))
    s.document->GetPage(0)->AddAnnotFromDict(popup->GetPopupDict(), -1);
  ASSERT_EQ(CountOfSubtype(s, "Popup", 0), 1);
  const KL_RECT start = handler->GetViewBBox(s.page_view, square);
  const int32_t down = s.At(0, 792, 1).y - s.At(0, 792, 0).y;
  const KL_RECT target{start.left, start.top + down, start.right, start.bottom + down};
  handler->OnMovedToPage(s.page_view, s.next_page_view, square, start, target);
  EXPECT_TRUE(Annots(s, "Polygon", 0).empty());
  ASSERT_EQ(Annots(s, "Polygon", 1).size(), 1u);
  EXPECT_EQ(CountOfSubtype(s, "Popup", 0), 0);
  EXPECT_EQ(CountOfSubtype(s, "Popup", 1), 1);
  const std::vector<CKL_PointF> v = Vertices(Annots(s, "Polygon", 1)[0]);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[0].x, 100, 1);
  EXPECT_NEAR(v[0].y, 300, 1);
  EXPECT_EQ(UndoText(s), "&Undo Move 'Polygon'");
  s.Undo()->Undo(s.document.get());
  EXPECT_EQ(Annots(s, "Polygon", 0).size(), 1u);
  EXPECT_TRUE(Annots(s, "Polygon", 1).empty());
  EXPECT_EQ(CountOfSubtype(s, "Popup", 0), 1);
}

TEST(VertexHandler, AlignLeftTranslatesWithoutReshapingAndSizeIsRefused) {
  InkSetup s;
  CReader_PolygonAnnotHandler* handler = s.module->GetPolygonHandler();
  CReader_MarkupAnnot* square = AddShape(s, "Polygon", kSquare);
  CKL_FloatRect rect = square->GetRect();
  rect.Normalize();
  const CKL_FloatRect target(rect.left - 50, rect.right + 100, rect.bottom - 20, rect.top + 30);
  handler->SetAnnotRect(s.page_view, square, target, kAnnotRectAlignLeft);
  const std::vector<CKL_PointF> v = Vertices(square);
  ASSERT_EQ(v.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].x, kSquare[i].x - 50, 0.01);
    EXPECT_NEAR(v[i].y, kSquare[i].y + 30, 0.01);
  }
  EXPECT_EQ(UndoText(s), "&Undo Move 'Polygon'");
  for (int32_t group = kAnnotMenuProperties; group <= kAnnotMenuSize; ++group)
    EXPECT_EQ(handler->SupportsMenuGroup("Polygon", group), group == kAnnotMenuSize ? 0 : 1);
  EXPECT_EQ(Utf8(handler->GetKindTitle("Polygon")), "Polygon Properties");
  EXPECT_EQ(Utf8(s.module->GetPolyLineHandler()->GetKindTitle("PolyLine")), "PolyLine Properties");
}

TEST(VertexHandler, TheSelectionsAlignLeftKeepsShapesAndItsMenuHasNoSize) {
  InkSetup s;
  s.MakeCurrent(s.f.app.FindRegisteredTool("Hand"));
  CReader_MarkupAnnot* a = AddShape(s, "Polygon", kSquare);
  CReader_MarkupAnnot* b = AddShape(s, "PolyLine", {{350, 600}, {400, 650}, {450, 600}});
  ASSERT_TRUE(a && b);
  s.document->AddToSelection(a);
  s.document->AddToSelection(b);
  s.document->SetFocusAnnot(a);
  auto* base = Reader_FindModuleAs<CReader_BaseAnnotModule>(&s.f.app, "BaseAnnot");
  ASSERT_NE(base, nullptr);
  base->GetRouter()->ArrangeSelection(s.page_view, kAnnotRectAlignLeft);
  CKL_FloatRect ra = a->GetRect(), rb = b->GetRect();
  ra.Normalize();
  rb.Normalize();
  EXPECT_NEAR(rb.left, ra.left, 0.5);
  const std::vector<CKL_PointF> v = Vertices(b);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[1].x - v[0].x, 50, 0.01);
  EXPECT_NEAR(v[2].x - v[0].x, 100, 0.01);
  EXPECT_NEAR(v[1].y - v[0].y, 50, 0.01);
  s.ui.AnswerMenuCancel();
  base->GetRouter()->ShowContextMenu(s.page_view, s.At(200, 300));
  ASSERT_FALSE(s.ui.Menus().empty());
  const std::string menu = plat::test::UiSession::MenuText(s.ui.Menus().back());
  EXPECT_EQ(menu.find("Si&ze"), std::string::npos) << menu;
  EXPECT_NE(menu.find("  &Left [20030]\n"), std::string::npos) << menu;
}

TEST(VertexHandler, TheCurrentToolChoosesTheObjectAndWhetherTheHandlerTakesPart) {
  InkSetup s;
  CReader_PolygonAnnotHandler* polygon = s.module->GetPolygonHandler();
  CReader_PolyLineAnnotHandler* polyline = s.module->GetPolyLineHandler();
  EXPECT_EQ(polygon->GetName(), "PolygonAnnotHandler");
  EXPECT_EQ(polyline->GetType(), "PolyLine");
  struct Case {
    const char* tool;
    bool polygon_takes, polyline_takes;
  };
  const Case cases[] = {{"Cloudy", true, false},   {"Polygon", true, false},
                        {"PolyLine", false, true}, {"Hand", true, true},
                        {"Pencil", false, false},  {"Area", false, false}};
  for (const Case& c : cases) {
    s.MakeCurrent(s.f.app.FindRegisteredTool(c.tool));
    ASSERT_NE(s.f.app.GetCurrentTool(), nullptr) << c.tool;
    EXPECT_EQ(polygon->CanHandle(nullptr), c.polygon_takes ? 1 : 0) << c.tool;
    EXPECT_EQ(polyline->IsSelectable("PolyLine"), c.polyline_takes ? 1 : 0) << c.tool;
  }
  s.MakeCurrent(s.f.app.FindRegisteredTool("Cloudy"));
  EXPECT_NE(dynamic_cast<CReader_CloudAnnot*>(AddShape(s, "Polygon", kSquare)), nullptr);
  s.MakeCurrent(s.f.app.FindRegisteredTool("Area"));
  EXPECT_NE(dynamic_cast<CReader_AreaAnnot*>(AddShape(s, "Polygon", kSquare)), nullptr);
  s.MakeCurrent(s.f.app.FindRegisteredTool("Perimeter"));
  EXPECT_NE(dynamic_cast<CReader_PerimeterAnnot*>(AddShape(s, "PolyLine", kSquare)), nullptr);
  s.MakeCurrent(s.f.app.FindRegisteredTool("Hand"));
  CReader_MarkupAnnot* plain = AddShape(s, "Polygon", kSquare);
  EXPECT_NE(dynamic_cast<CReader_PolygonAnnot*>(plain), nullptr);
  EXPECT_EQ(dynamic_cast<CReader_CloudAnnot*>(plain), nullptr);
}

}  // namespace
}  // namespace vertexannothandler_test
