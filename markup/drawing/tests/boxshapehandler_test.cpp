// The ellipse and rectangle handlers: grip boxes and their cursors, the
// Shift table of a grip drag (and shapes less than a pixel across), hit
// tests of unfilled and filled shapes, the grip drag with its undo step,
// the collapsing drag, moves on a page, to a rectangle and onto another
// page, the captions and the selection drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/creader_markupannot.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "markup/drawing/handlers/creader_boxshapehandler.h"
#include "markup/drawing/module/creader_drawingmodule.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_boxshapetool.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"

namespace boxshapehandler_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::string UndoText(InkSetup& s) { return Utf8(s.Undo()->GetUndoMenuText(s.document.get())); }

CReader_BoxShapeHandler* HandlerOf(InkSetup& s, bool ellipse) {
  if (!s.module) return nullptr;
  return ellipse
             ? static_cast<CReader_BoxShapeHandler*>(
                   static_cast<CReader_EllipseAnnotHandler*>(s.module->GetOvalHandler()))
             : static_cast<CReader_BoxShapeHandler*>(
                   static_cast<CReader_RectangleAnnotHandler*>(s.module->GetRectangleHandler()));
}

// A shape drawn with its tool from page point (x0, y0) to (x1, y1).
CReader_MarkupAnnot* Draw(InkSetup& s, bool ellipse, float x0, float y0, float x1, float y1) {
  auto* tool = static_cast<CReader_BoxShapeTool*>(s.module->GetTool(ellipse ? 4 : 3));
  s.MakeCurrent(tool);
  const POINT from = s.At(x0, y0), to = s.At(x1, y1);
  tool->OnLButtonDown(s.page_view, MK_LBUTTON, &from);
  tool->OnMouseMove(s.page_view, MK_LBUTTON, &to);
  tool->OnLButtonUp(s.page_view, 0, &to);
  return dynamic_cast<CReader_MarkupAnnot*>(s.document->GetFocusAnnot());
}

CKL_FloatRect Inner(CReader_MarkupAnnot* annot) {
  CKL_FloatRect inner(0, 0, 0, 0);
  if (auto* circle = dynamic_cast<CReader_CircleAnnot*>(annot)) circle->GetInnerRect(inner);
  if (auto* square = dynamic_cast<CReader_SquareAnnot*>(annot)) square->GetInnerRect(inner);
  return inner;
}

void ExpectRect(const KL_RECT& r, const KL_RECT& e, const std::string& what) {
  EXPECT_EQ(r.left, e.left) << what;
  EXPECT_EQ(r.top, e.top) << what;
  EXPECT_EQ(r.right, e.right) << what;
  EXPECT_EQ(r.bottom, e.bottom) << what;
}

void SetShift(InkSetup& s, bool down) {
  s.ui.InjectKey(VK_SHIFT, down);
  s.ui.RunUntilIdle();
}

TEST(BoxShapeGrips, BoxesOfNineteenAndSeventeenPixelsTheHigherWinning) {
  const KL_RECT rect{100, 100, 200, 160};  // cx 150, cy 130
  struct Case {
    bool ellipse;
    POINT point;
    int32_t grip;
  };
  const Case cases[] = {
      // Ellipse: 9 before and 10 after each grip point.
      {true, {100, 130}, 1},
      {true, {91, 121}, 1},
      {true, {90, 130}, 0},
      {true, {109, 139}, 1},
      {true, {110, 130}, 0},
      {true, {150, 160}, 2},
      {true, {200, 130}, 3},
      {true, {150, 100}, 4},
      {true, {100, 100}, 0},
      {true, {150, 130}, 0},
      // Rectangle: 8 before and 9 after.
      {false, {100, 100}, 1},
      {false, {92, 92}, 1},
      {false, {91, 100}, 0},
      {false, {108, 108}, 1},
      {false, {109, 100}, 0},
      {false, {100, 130}, 2},
      {false, {100, 160}, 3},
      {false, {150, 160}, 4},
      {false, {200, 160}, 5},
      {false, {200, 130}, 6},
      {false, {200, 100}, 7},
      {false, {150, 100}, 8},
      {false, {150, 130}, 0},
  };
  for (const Case& c : cases) {
    const Reader_BoxShapeHandlerKind& kind =
        c.ellipse ? kReaderEllipseHandlerKind : kReaderRectangleHandlerKind;
    EXPECT_EQ(Reader_BoxShapeGripAt(kind, rect, c.point), c.grip)
        << c.ellipse << " " << c.point.x << "," << c.point.y;
  }
  // A shape 10 x 10: the top-left corner's box meets the left middle's and
  // the top middle's; the highest number wins.
  const KL_RECT small{100, 100, 110, 110};
  EXPECT_EQ(Reader_BoxShapeGripAt(kReaderRectangleHandlerKind, small, POINT{102, 102}), 8);
  EXPECT_EQ(Reader_BoxShapeGripAt(kReaderRectangleHandlerKind, small, POINT{100, 112}), 4);
  EXPECT_EQ(Reader_BoxShapeGripAt(kReaderEllipseHandlerKind, small, POINT{103, 103}), 4);
}

TEST(BoxShapeResize, TheShiftRowsOfTheTable) {
  const KL_RECT ellipse{100, 100, 150, 200};    // 50 x 100
  const KL_RECT rectangle{100, 100, 200, 150};  // 100 x 50
  struct Case {
    bool ellipse;
    int32_t grip;
    POINT point;
    bool shift;
    KL_RECT expected;
  };
  const Case cases[] = {
      // Left grip 20 pixels left of the right side: 20 / 50 x 100 = 40,
      // centred on the old vertical centre 150.
      {true, 1, {130, 150}, true, {110, 130, 150, 170}},
      // The top grip: the distance from the pointer to the bottom.
      {true, 4, {125, 150}, true, {100, 150, 150, 200}},
      {true, 2, {125, 260}, true, {45, 100, 205, 260}},
      {true, 3, {180, 150}, true, {100, 70, 260, 230}},
      {true, 3, {180, 150}, false, {100, 100, 180, 200}},
      // The right middle: the horizontal ratio 1.5 times the old height.
      {false, 6, {250, 125}, true, {100, 88, 175, 163}},
      // The left middle: the horizontal distance to the right side.
      {false, 2, {50, 125}, true, {50, 50, 200, 200}},
      // Corners: the smaller ratio times the larger side.
      {false, 5, {260, 200}, true, {100, 100, 260, 260}},
      {false, 1, {80, 90}, true, {80, 30, 200, 150}},
      {false, 7, {220, 50}, true, {100, 30, 220, 150}},
      {false, 3, {90, 160}, true, {90, 100, 200, 210}},
      {false, 4, {150, 175}, true, {113, 100, 188, 175}},
      {false, 8, {150, 70}, true, {110, 70, 190, 150}},
      {false, 5, {260, 200}, false, {100, 100, 260, 200}},
  };
  for (const Case& c : cases) {
    const Reader_BoxShapeHandlerKind& kind =
        c.ellipse ? kReaderEllipseHandlerKind : kReaderRectangleHandlerKind;
    KL_RECT r =
        Reader_BoxShapeResizeRect(kind, c.ellipse ? ellipse : rectangle, c.grip, c.point, c.shift);
    r.Normalize();
    ExpectRect(
        r, c.expected,
        std::to_string(c.ellipse) + " grip " + std::to_string(c.grip) + (c.shift ? " shift" : ""));
  }
}

TEST(BoxShapeResize, ShiftOnAShapeLessThanAPixelAcrossFollowsThePointer) {
  // A rectangle 0 pixels wide dragged by its right middle, an oval 0
  // pixels high by its bottom: the dragged side follows the pointer and
  // every side stays finite.
  KL_RECT r = Reader_BoxShapeResizeRect(kReaderRectangleHandlerKind, KL_RECT{100, 100, 100, 150}, 6,
                                        POINT{130, 125}, true);
  ExpectRect(r, KL_RECT{100, 100, 130, 150}, "thin rectangle");
  r = Reader_BoxShapeResizeRect(kReaderEllipseHandlerKind, KL_RECT{100, 100, 150, 100}, 2,
                                POINT{125, 140}, true);
  ExpectRect(r, KL_RECT{100, 100, 150, 140}, "flat oval");
  // Corners need both sides; one of them zero is enough to follow.
  r = Reader_BoxShapeResizeRect(kReaderRectangleHandlerKind, KL_RECT{100, 100, 100, 100}, 5,
                                POINT{140, 130}, true);
  ExpectRect(r, KL_RECT{100, 100, 140, 130}, "point");
}

TEST(BoxShapeHandler, NamesToolsAndCaptions) {
  InkSetup s;
  CReader_BoxShapeHandler* oval = HandlerOf(s, true);
  CReader_BoxShapeHandler* rectangle = HandlerOf(s, false);
  ASSERT_TRUE(oval && rectangle);
  EXPECT_EQ(std::string(oval->GetType()), "Circle");
  EXPECT_EQ(std::string(oval->GetName()), "EllipseAnnotHandler");
  EXPECT_EQ(std::string(rectangle->GetType()), "Square");
  EXPECT_EQ(std::string(rectangle->GetName()), "RectangleAnnotHandler");
  EXPECT_EQ(Utf8(oval->GetKindTitle("")), "Oval Properties");
  EXPECT_EQ(Utf8(rectangle->GetKindTitle("")), "Rectangle Properties");
  struct Case {
    CReader_Tool* tool;
    int32_t oval, rectangle;
  };
  const Case cases[] = {{s.module->GetTool(4), 1, 0},
                        {s.module->GetTool(3), 0, 1},
                        {s.module->GetPencilTool(), 0, 0}};
  for (const Case& c : cases) {
    s.MakeCurrent(c.tool);
    EXPECT_EQ(oval->CanHandle(nullptr), c.oval) << std::string(c.tool->GetName());
    EXPECT_EQ(rectangle->IsSelectable(""), c.rectangle) << std::string(c.tool->GetName());
  }
}

TEST(BoxShapeHandler, SelectedShapesShowGripCursors) {
  InkSetup s;
  CReader_MarkupAnnot* square = Draw(s, false, 100, 500, 300, 400);
  ASSERT_NE(square, nullptr);
  CReader_BoxShapeHandler* handler = HandlerOf(s, false);
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&s.f.app);
  const POINT corner = s.At(300, 400);
  square->SetSelected(0);
  handler->OnMouseMove(s.page_view, square, 0, corner);
  EXPECT_EQ(handler->GetGrip(), 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(handler->HitTestHandle(s.page_view, square, corner), 1);
  square->SetSelected(1);
  handler->OnMouseMove(s.page_view, square, 0, corner);
  EXPECT_EQ(handler->GetGrip(), 5);
  EXPECT_EQ(GetCursor(), manager->GetCursor(0));
  EXPECT_EQ(handler->HitTestHandle(s.page_view, square, corner), 7);
  const POINT right = s.At(300, 450);
  handler->OnMouseMove(s.page_view, square, 0, right);
  EXPECT_EQ(GetCursor(), manager->GetCursor(2));

  CReader_MarkupAnnot* oval = Draw(s, true, 100, 300, 300, 200);
  CReader_BoxShapeHandler* ellipse = HandlerOf(s, true);
  oval->SetSelected(1);
  ellipse->OnMouseMove(s.page_view, oval, 0, s.At(200, 200));
  EXPECT_EQ(ellipse->GetGrip(), 2);
  EXPECT_EQ(GetCursor(), manager->GetCursor(3));
}

TEST(BoxShapeHandler, AnUnfilledShapeIsHitNearItsOutlineAFilledOneInside) {
  for (bool ellipse : {true, false}) {
    InkSetup s;
    CReader_MarkupAnnot* annot = Draw(s, ellipse, 100, 500, 300, 300);
    ASSERT_NE(annot, nullptr);
    CReader_BoxShapeHandler* handler = HandlerOf(s, ellipse);
    const POINT centre = s.At(200, 400), edge = s.At(100, 400), near_edge = s.At(102, 400);
    const POINT outside = s.At(90, 400), far = s.At(50, 400);
    EXPECT_EQ(handler->HitTest(s.page_view, annot, centre), 0) << ellipse;
    EXPECT_EQ(handler->HitTest(s.page_view, annot, edge), 1) << ellipse;
    EXPECT_EQ(handler->HitTest(s.page_view, annot, near_edge), 1) << ellipse;
    EXPECT_EQ(handler->HitTest(s.page_view, annot, outside), 0) << ellipse;
    EXPECT_EQ(handler->HitTest(s.page_view, annot, far), 0) << ellipse;
    annot->SetInteriorColor(0x00FF00, 0);
    EXPECT_EQ(handler->HitTest(s.page_view, annot, centre), 1) << ellipse;
  }
  // The ellipse's corners are not part of it.
  InkSetup s;
  CReader_MarkupAnnot* oval = Draw(s, true, 100, 500, 300, 300);
  oval->SetInteriorColor(0x00FF00, 0);
  EXPECT_EQ(HandlerOf(s, true)->HitTest(s.page_view, oval, s.At(105, 495)), 0);
}

TEST(BoxShapeHandler, AShiftGripDragMakesASquareAndUndoRestoresRectAndRD) {
  InkSetup s;
  CReader_MarkupAnnot* square = Draw(s, false, 100, 500, 300, 400);  // 200 x 100
  ASSERT_NE(square, nullptr);
  CReader_BoxShapeHandler* handler = HandlerOf(s, false);
  const CKL_FloatRect before = square->GetRect();
  const POINT grip = s.At(300, 450);
  handler->OnLButtonDown(s.page_view, square, MK_LBUTTON, grip);
  const int32_t mode = handler->HitTestHandle(s.page_view, square, grip);
  ASSERT_EQ(mode, 8);
  SetShift(s, true);
  const POINT to = s.At(350, 450);
  handler->OnResizing(s.page_view, square, mode, grip, grip, to, 1);
  SetShift(s, false);
  const KL_RECT& current = handler->GetCurrentRect();
  EXPECT_EQ(current.right - current.left, current.bottom - current.top);
  handler->OnResized(s.page_view, square, mode, grip, to);
  const CKL_FloatRect inner = Inner(square);
  // 250 / 200 x 100 = 125, centred on y 450.
  EXPECT_NEAR(inner.right - inner.left, 125, 1);
  EXPECT_NEAR(inner.top - inner.bottom, 125, 1);
  EXPECT_NEAR((inner.top + inner.bottom) / 2, 450, 1);
  EXPECT_EQ(UndoText(s), "&Undo Change 'Rectangle'");
  EXPECT_TRUE(square->GetAnnotDict()->HasKey("M"));
  s.Undo()->Undo(s.document.get());
  CReader_MarkupAnnot* again = dynamic_cast<CReader_MarkupAnnot*>(
      s.document->GetPage(0)->FindAnnotByDict(square->GetAnnotDict()));
  ASSERT_NE(again, nullptr);
  const CKL_FloatRect restored = again->GetRect();
  EXPECT_NEAR(restored.left, before.left, 0.5);
  EXPECT_NEAR(restored.right, before.right, 0.5);
  EXPECT_NEAR(restored.top, before.top, 0.5);
  EXPECT_NEAR(restored.bottom, before.bottom, 0.5);
  const CPDF_Array* rd = again->GetAnnotDict()->GetArray("RD");
  ASSERT_NE(rd, nullptr);
  EXPECT_EQ(rd->GetNumber(0), 0.0f);
}

TEST(BoxShapeHandler, ACollapsingGripDragKeepsTheRectangleButRecordsTheChange) {
  InkSetup s;
  CReader_MarkupAnnot* oval = Draw(s, true, 100, 500, 300, 400);
  CReader_BoxShapeHandler* handler = HandlerOf(s, true);
  const CKL_FloatRect before = oval->GetRect();
  const POINT grip = s.At(300, 450);
  handler->OnLButtonDown(s.page_view, oval, MK_LBUTTON, grip);
  ASSERT_EQ(handler->HitTestHandle(s.page_view, oval, grip), 5);
  const POINT onto_left = s.At(100, 450);
  handler->OnResizing(s.page_view, oval, 5, grip, grip, onto_left, 1);
  handler->OnResized(s.page_view, oval, 5, grip, onto_left);
  const CKL_FloatRect after = oval->GetRect();
  EXPECT_NEAR(after.left, before.left, 0.01);
  EXPECT_NEAR(after.right, before.right, 0.01);
  EXPECT_EQ(UndoText(s), "&Undo Change 'Oval'");
}

TEST(BoxShapeHandler, ShiftDragsOfShapesLessThanAPixelAcrossStayFinite) {
  // A rectangle and an oval of a file, 0.3 units across, seen at 100 %.
  struct Case {
    bool ellipse;
    CKL_FloatRect rect;
    float grip_x, grip_y, to_x, to_y;
  };
  const Case cases[] = {{false, CKL_FloatRect(200, 200.3f, 400, 500), 200.3f, 450, 260, 450},
                        {true, CKL_FloatRect(200, 300, 400, 400.3f), 250, 400, 250, 340}};
  for (const Case& c : cases) {
    InkSetup s;
    CReader_Page* page = s.document->GetPage(0);
    auto* annot = dynamic_cast<CReader_MarkupAnnot*>(
        page->CreateAnnot(c.ellipse ? "Circle" : "Square", c.rect));
    ASSERT_NE(annot, nullptr);
    annot->SetSubject(c.ellipse ? u"Oval" : u"Rectangle");
    annot->SetSelected(1);
    CReader_BoxShapeHandler* handler = HandlerOf(s, c.ellipse);
    const POINT grip = s.At(c.grip_x, c.grip_y), to = s.At(c.to_x, c.to_y);
    handler->OnLButtonDown(s.page_view, annot, MK_LBUTTON, grip);
    const KL_RECT start = handler->GetStartRect();
    ASSERT_EQ(c.ellipse ? start.bottom - start.top : start.right - start.left, 0);
    const int32_t mode = handler->HitTestHandle(s.page_view, annot, grip);
    // The two grips of the flat side meet; the higher one wins.
    ASSERT_EQ(mode, c.ellipse ? 6 : 8);
    SetShift(s, true);
    handler->OnResizing(s.page_view, annot, mode, grip, grip, to, 1);
    SetShift(s, false);
    const KL_RECT& r = handler->GetCurrentRect();
    if (c.ellipse) {
      EXPECT_EQ(r.bottom, to.y);
      EXPECT_EQ(r.left, start.left);
      EXPECT_EQ(r.right, start.right);
    } else {
      EXPECT_EQ(r.right, to.x);
      EXPECT_EQ(r.top, start.top);
      EXPECT_EQ(r.bottom, start.bottom);
    }
    handler->OnResized(s.page_view, annot, mode, grip, to);
    const CKL_FloatRect inner = Inner(annot);
    EXPECT_TRUE(std::isfinite(inner.left) && std::isfinite(inner.right) &&
                std::isfinite(inner.bottom) && std::isfinite(inner.top));
    EXPECT_NEAR(c.ellipse ? inner.top - inner.bottom : inner.right - inner.left, 60, 1);
  }
}

TEST(BoxShapeHandler, AMoveShiftsRectAndIsOneStep) {
  for (bool ellipse : {true, false}) {
    InkSetup s;
    CReader_MarkupAnnot* annot = Draw(s, ellipse, 100, 500, 300, 400);
    CReader_BoxShapeHandler* handler = HandlerOf(s, ellipse);
    const CKL_FloatRect before = annot->GetRect();
    const KL_RECT start = handler->GetViewBBox(s.page_view, annot);
    const KL_RECT moved{start.left + 40, start.top + 10, start.right + 40, start.bottom + 10};
    EXPECT_EQ(handler->OnMoving(s.page_view, annot, start, start, 1), 1);
    EXPECT_EQ(handler->OnMoving(s.page_view, annot, start, moved, 0), 1);
    // The move's record lives on the core annotation until the move ends.
    EXPECT_NE(annot->GetCoreAnnot()->GetPrivateData(handler), nullptr);
    handler->OnMoved(s.page_view, annot, start, moved);
    EXPECT_EQ(annot->GetCoreAnnot()->GetPrivateData(handler), nullptr);
    const CKL_FloatRect after = annot->GetRect();
    EXPECT_NEAR(after.left, before.left + 40, 0.01);
    EXPECT_NEAR(after.right, before.right + 40, 0.01);
    EXPECT_NEAR(after.top, before.top - 10, 0.01);
    EXPECT_NEAR(after.bottom, before.bottom - 10, 0.01);
    EXPECT_EQ(UndoText(s), ellipse ? "&Undo Move 'Oval'" : "&Undo Move 'Rectangle'");
    s.Undo()->Undo(s.document.get());
    EXPECT_NEAR(annot->GetRect().left, before.left, 0.01);
  }
}

TEST(BoxShapeHandler, SetAnnotRectCaptionsDiffer) {
  struct Case {
    bool ellipse;
    const char* caption;
  };
  for (const Case& c : {Case{true, "&Undo Move 'Oval'"}, Case{false, "&Undo Change 'Rectangle'"}}) {
    InkSetup s;
    CReader_MarkupAnnot* annot = Draw(s, c.ellipse, 100, 500, 300, 400);
    CKL_FloatRect rect = annot->GetRect();
    HandlerOf(s, c.ellipse)
        ->SetAnnotRect(s.page_view, annot,
                       CKL_FloatRect(rect.left + 1, rect.right + 1, rect.bottom, rect.top),
                       kAnnotRectKeyMove);
    EXPECT_NEAR(annot->GetRect().left, rect.left + 1, 0.01);
    EXPECT_EQ(UndoText(s), c.caption);
    s.Undo()->Undo(s.document.get());
    EXPECT_NEAR(annot->GetRect().left, rect.left, 0.01);
  }
}

TEST(BoxShapeHandler, AMoveOntoTheNextPageTakesTheShapeAlong) {
  InkSetup s;
  CReader_MarkupAnnot* square = Draw(s, false, 100, 500, 300, 400);
  CReader_BoxShapeHandler* handler = HandlerOf(s, false);
  const KL_RECT start = handler->GetViewBBox(s.page_view, square);
  KL_RECT target{0, 0, 0, 0};
  CKL_FloatRect rect = square->GetRect();
  rect.Normalize();
  s.next_page_view->PageRectToDevice(rect, &target);
  target.Normalize();
  target = KL_RECT{target.left - 5, target.top - 5, target.right + 5, target.bottom + 5};
  handler->OnMovedToPage(s.page_view, s.next_page_view, square, start, target);
  CReader_Page* next = s.document->GetPage(1);
  ASSERT_TRUE(next->ContainsAnnot(square));
  EXPECT_FALSE(s.document->GetPage(0)->ContainsAnnot(square));
  EXPECT_NEAR(square->GetRect().left, rect.left, 1);
  EXPECT_NEAR(square->GetRect().right, rect.right, 1);
  EXPECT_EQ(UndoText(s), "&Undo Move 'Rectangle'");
  s.Undo()->Undo(s.document.get());
  EXPECT_NE(s.document->GetPage(0)->FindAnnotByDict(square->GetAnnotDict()), nullptr);
}

TEST(BoxShapeHandler, TheSelectionIsDrawnWithGripsInTheFlippedColour) {
  for (bool ellipse : {true, false}) {
    InkSetup s;
    CReader_MarkupAnnot* annot = Draw(s, ellipse, 100, 500, 300, 400);
    CReader_BoxShapeHandler* handler = HandlerOf(s, ellipse);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 700, 900);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 700, 900};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
    const POINT grip = s.At(300, 450);
    // Focused: grips filled with red XOR 0xAAAAAA.
    handler->DrawSelection(
        dc, 0x0000FF,
        KL_RECT{s.At(100, 500).x, s.At(100, 500).y, s.At(300, 400).x, s.At(300, 400).y}, true);
    EXPECT_EQ(GetPixel(dc, grip.x, grip.y), 0x0000FFu ^ 0xAAAAAAu) << ellipse;
    handler->DrawSelection(
        dc, 0x0000FF,
        KL_RECT{s.At(100, 500).x, s.At(100, 500).y, s.At(300, 400).x, s.At(300, 400).y}, false);
    EXPECT_EQ(GetPixel(dc, grip.x, grip.y), 0xFFFFFFu) << ellipse;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    (void)annot;
  }
}

}  // namespace
}  // namespace boxshapehandler_test
