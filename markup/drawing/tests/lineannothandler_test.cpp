// The line handler: the grips' hit boxes, the hit test of the line and its
// leader lines, the objects made for each tool, a grip drag with its undo
// step, the 24-pixel stop with and without Shift, the whole-line move, the
// flip of every selected line as one step, the context menu, and the
// caption editor: opened only on a shown caption of an unlocked line,
// committed with one "Edit Text" step only when the text changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/drawing/annots/creader_lineannot.h"
#include "markup/drawing/handlers/creader_lineannothandler.h"
#include "markup/drawing/tests/line_test_support.h"
#include "markup/drawing/tools/creader_linetool.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "widgets/cpwl_edit.h"

namespace lineannothandler_test {
namespace {

using ink_test::InkSetup;
using line_test::AddLine;
using line_test::Lines;
using line_test::Points;
using line_test::UndoText;
using line_test::Utf8;

TEST(LineGrips, HitBoxesOfSeventeenPixels) {
  struct Case {
    POINT point;
    int32_t grip;
  };
  const POINT start{100, 100}, end{200, 100};
  const Case cases[] = {{{100, 100}, 1}, {{92, 92}, 1},   {{108, 108}, 1}, {{91, 100}, 0},
                        {{109, 100}, 0}, {{100, 109}, 0}, {{200, 100}, 2}, {{192, 108}, 2},
                        {{209, 100}, 0}, {{150, 100}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Reader_LineGripAt(start, end, c.point), c.grip) << c.point.x << "," << c.point.y;
  // Ends closer than a box: the start wins.
  EXPECT_EQ(Reader_LineGripAt(POINT{100, 100}, POINT{104, 100}, POINT{103, 100}), 1);
}

// The pixels of the colour in the square of `half` pixels around the
// point.
int CountAround(HDC dc, POINT at, int half, COLORREF color) {
  int count = 0;
  for (int x = at.x - half; x <= at.x + half; ++x)
    for (int y = at.y - half; y <= at.y + half; ++y) count += GetPixel(dc, x, y) == color;
  return count;
}

TEST(LineHandler, DrawsSevenPixelGripsFilledForTheFocusLine) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  s.document->AddToSelection(line);
  const COLORREF decoration = 0x0000FF ^ 0xAAAAAA;
  for (const bool focus : {false, true}) {
    if (focus) s.document->SetFocusAnnot(line);
    // A colour bitmap like the window's (a memory DC alone starts
    // monochrome).
    HDC window = GetDC(s.hwnd);
    HDC dc = CreateCompatibleDC(window);
    KL_RECT page{0, 0, 0, 0};
    s.page_view->GetPageRect(&page);
    HBITMAP bitmap = CreateCompatibleBitmap(window, page.right + 20, page.bottom + 20);
    ReleaseDC(s.hwnd, window);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, page.right + 20, page.bottom + 20};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
    handler->OnDraw(s.page_view, dc, line, nullptr, CKL_Matrix(), KL_RECT{}, 0);
    const POINT end = s.At(300, 400);
    // The grip's outline and, for the focus line, its inside: 7 x 7 in
    // all, nothing beyond.
    const int square = CountAround(dc, end, 3, decoration);
    EXPECT_EQ(square, focus ? 49 : 24) << focus;
    EXPECT_EQ(CountAround(dc, end, 5, decoration) - square, 2) << focus;  // the line
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

TEST(LineHandler, HitsTheSegmentsInsideTheRectOnly) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  ASSERT_NE(handler, nullptr);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 600);
  ASSERT_NE(line, nullptr);
  struct Case {
    float x, y;
    int32_t hit;
  };
  const Case diagonal[] = {
      {200, 501, 1},  // beside the line
      {120, 580, 0},  // inside "Rect", far from the line
      {90, 390, 0},   // on the line's extension, outside "Rect"
      {300, 600, 1},
  };
  for (const Case& c : diagonal)
    EXPECT_EQ(handler->HitTest(s.page_view, line, s.At(c.x, c.y)), c.hit) << c.x << "," << c.y;

  // A dimension line: drawn 20 units above "L", its leader lines reaching
  // 5 further.
  CReader_LineAnnot* dimension = AddLine(s, 100, 200, 300, 200);
  dimension->GetAnnotDict()->PutNumber("LL", 20);
  dimension->GetAnnotDict()->PutNumber("LLE", 5);
  dimension->ResetAppearance();
  const Case leader[] = {
      {200, 200, 1},  // "L"
      {200, 220, 1},  // the drawn line
      {200, 225, 1},  // through the leader lines' ends
      {200, 212, 0},
  };
  for (const Case& c : leader)
    EXPECT_EQ(handler->HitTest(s.page_view, dimension, s.At(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST(LineHandler, MakesTheObjectOfTheCurrentTool) {
  InkSetup s;
  CReader_Page* page = s.document->GetPage(0);
  struct Case {
    const char* tool;
    bool arrow, distance;
  };
  for (const Case& c : {Case{"Arrow", true, false}, Case{"Distance", false, true},
                        Case{"Line", false, false}, Case{"Hand", false, false}}) {
    s.MakeCurrent(s.f.app.FindRegisteredTool(c.tool));
    ASSERT_NE(s.f.app.GetCurrentTool(), nullptr) << c.tool;
    CReader_Annot* made = page->CreateAnnot("Line", CKL_FloatRect(10, 50, 10, 50));
    ASSERT_NE(dynamic_cast<CReader_LineAnnot*>(made), nullptr) << c.tool;
    EXPECT_EQ(dynamic_cast<CReader_ArrowAnnot*>(made) != nullptr, c.arrow) << c.tool;
    EXPECT_EQ(dynamic_cast<CReader_DistanceAnnot*>(made) != nullptr, c.distance) << c.tool;
  }
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  EXPECT_EQ(handler->SupportsMenuGroup("", kAnnotMenuSize), 0);
  EXPECT_EQ(handler->SupportsMenuGroup("", kAnnotMenuAlign), 1);
  EXPECT_EQ(handler->OnKeyResizing(s.page_view, nullptr, KL_RECT{}, KL_RECT{}, 0), 1);
}

// A grip drag through the handler as the router runs it: press on the
// grip, moves, release.
void DragGrip(InkSetup& s, CReader_LineAnnotHandler* handler, CReader_LineAnnot* line, POINT from,
              const std::vector<POINT>& moves) {
  handler->OnLButtonDown(s.page_view, line, MK_LBUTTON, from);
  const int32_t kind = handler->HitTestHandle(s.page_view, line, from);
  POINT last = from;
  bool first = true;
  for (const POINT& p : moves) {
    handler->OnResizing(s.page_view, line, kind, from, last, p, first ? 1 : 0);
    first = false;
    last = p;
  }
  handler->OnResized(s.page_view, line, kind, from, last);
}

TEST(LineHandler, AGripDragMovesOneEndWithItsUndoStep) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  s.document->AddToSelection(line);
  s.document->SetFocusAnnot(line);
  handler->OnLButtonDown(s.page_view, line, MK_LBUTTON, s.At(300, 400));
  EXPECT_EQ(handler->GetGrip(), kLineGripEnd);
  EXPECT_EQ(handler->HitTestHandle(s.page_view, line, s.At(300, 400)), kLineDragEnd);
  handler->OnLButtonDown(s.page_view, line, MK_LBUTTON, s.At(200, 400));
  EXPECT_EQ(handler->HitTestHandle(s.page_view, line, s.At(200, 400)), kLineDragMove);

  DragGrip(s, handler, line, s.At(300, 400), {s.At(320, 450), s.At(350, 500)});
  std::vector<float> l = Points(line);
  EXPECT_NEAR(l[0], 100, 0.01f);
  EXPECT_NEAR(l[1], 400, 0.01f);
  EXPECT_NEAR(l[2], 350, 1.0f);
  EXPECT_NEAR(l[3], 500, 1.0f);
  EXPECT_NE(UndoText(s).find("Move 'Line'"), std::string::npos) << UndoText(s);
  s.Undo()->Undo(s.document.get());
  l = Points(Lines(s)[0]);
  EXPECT_NEAR(l[2], 300, 0.01f);
  EXPECT_NEAR(l[3], 400, 0.01f);
}

TEST(LineHandler, TheDraggedEndStops24PixelsShortOfTheOther) {
  for (const bool shift : {false, true}) {
    InkSetup s;
    CReader_LineAnnotHandler* handler = line_test::Handler(s);
    CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
    s.document->AddToSelection(line);
    if (shift) {
      s.ui.InjectKey(VK_SHIFT, true);
      s.ui.RunUntilIdle();
    }
    // 40 pixels to the right of the start (snapped: still horizontal),
    // then 10 pixels from it: the end stays 40 away.
    DragGrip(s, handler, line, s.At(300, 400), {s.At(140, 403), s.At(110, 402)});
    if (shift) {
      s.ui.InjectKey(VK_SHIFT, false);
      s.ui.RunUntilIdle();
    }
    const std::vector<float> l = Points(line);
    EXPECT_NEAR(l[2], 140, 1.0f) << shift;
    EXPECT_NEAR(l[3], shift ? 400 : 403, 1.0f) << shift;
    EXPECT_GE(std::hypot(l[2] - l[0], l[3] - l[1]), 24.0f * 72 / 96 - 1) << shift;
  }
}

TEST(LineHandler, ShiftSnapsTheDraggedEndAroundTheFixedOne) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  s.document->AddToSelection(line);
  s.ui.InjectKey(VK_SHIFT, true);
  s.ui.RunUntilIdle();
  DragGrip(s, handler, line, s.At(300, 400), {s.At(250, 520)});
  s.ui.InjectKey(VK_SHIFT, false);
  s.ui.RunUntilIdle();
  const std::vector<float> l = Points(line);
  EXPECT_NEAR(std::fabs(l[2] - l[0]), std::fabs(l[3] - l[1]), 1.0f);
  EXPECT_GT(l[3], 400);
}

TEST(LineHandler, AMoveShiftsBothEnds) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 450);
  const KL_RECT box = handler->GetViewBBox(s.page_view, line);
  const KL_RECT moved{box.left + 30, box.top + 20, box.right + 30, box.bottom + 20};
  EXPECT_EQ(handler->OnMoving(s.page_view, line, box, box, 1), 1);
  EXPECT_EQ(handler->OnMoving(s.page_view, line, box, moved, 0), 1);
  handler->OnMoved(s.page_view, line, box, moved);
  const std::vector<float> l = Points(line);
  EXPECT_NEAR(l[0], 130, 1.0f);
  EXPECT_NEAR(l[1], 380, 1.0f);
  EXPECT_NEAR(l[2], 330, 1.0f);
  EXPECT_NEAR(l[3], 430, 1.0f);
  EXPECT_NE(UndoText(s).find("Move 'Line'"), std::string::npos);
  // A move to a given rectangle keeps the line's size.
  CKL_FloatRect rect = line->GetRect();
  rect.Normalize();
  handler->SetAnnotRect(s.page_view, line,
                        CKL_FloatRect(rect.left - 10, rect.right - 10, rect.bottom, rect.top),
                        kAnnotRectAlignLeft);
  EXPECT_NEAR(Points(line)[0], 120, 0.5f);
  EXPECT_NEAR(Points(line)[2], 320, 0.5f);
  s.Undo()->Undo(s.document.get());
  s.Undo()->Undo(s.document.get());
  EXPECT_NEAR(Points(Lines(s)[0])[0], 100, 0.01f);
}

TEST(LineHandler, AMoveOntoTheNextPageTakesTheLineAlong) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 600, 200, 550);
  const KL_RECT start = handler->GetViewBBox(s.page_view, line);
  KL_RECT target = start;
  // The same place on page 1, in the window's pixels.
  const int32_t down = s.At(0, 792, 1).y - s.At(0, 792, 0).y;
  target.top += down;
  target.bottom += down;
  handler->OnMovedToPage(s.page_view, s.next_page_view, line, start, target);
  EXPECT_TRUE(Lines(s, 0).empty());
  ASSERT_EQ(Lines(s, 1).size(), 1u);
  const std::vector<float> l = Points(Lines(s, 1)[0]);
  EXPECT_NEAR(l[0], 100, 1.0f);
  EXPECT_NEAR(l[1], 600, 1.0f);
  EXPECT_NEAR(l[2], 200, 1.0f);
  EXPECT_NEAR(l[3], 550, 1.0f);
  EXPECT_NE(UndoText(s).find("Move 'Line'"), std::string::npos);
  s.Undo()->Undo(s.document.get());
  ASSERT_EQ(Lines(s, 0).size(), 1u);
  EXPECT_TRUE(Lines(s, 1).empty());
  EXPECT_NEAR(Points(Lines(s, 0)[0])[0], 100, 1.0f);
}

TEST(LineHandler, PlaceCentresTheLineWithoutAnUndoStep) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 600, 200, 550);
  const std::string before = UndoText(s);
  handler->PlaceAnnot(line, CKL_FloatRect(300, 400, 200, 300));
  CKL_FloatRect rect = line->GetRect();
  rect.Normalize();
  EXPECT_NEAR((rect.left + rect.right) / 2, 350, 1.0f);
  EXPECT_NEAR((rect.bottom + rect.top) / 2, 250, 1.0f);
  const std::vector<float> l = Points(line);
  EXPECT_NEAR(l[2] - l[0], 100, 0.01f);
  EXPECT_NEAR(l[3] - l[1], -50, 0.01f);
  EXPECT_EQ(UndoText(s), before);
}

TEST(LineHandler, FlipSwapsEverySelectedLineAsOneStep) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* a = AddLine(s, 100, 400, 300, 400);
  CReader_LineAnnot* b = AddLine(s, 100, 300, 200, 350);
  a->SetLineEndings(0, 4);
  s.document->AddToSelection(a);
  s.document->AddToSelection(b);
  s.document->SetFocusAnnot(a);
  handler->OnMenuCommand(s.page_view, "", kLineFlipCommand);
  EXPECT_EQ(Points(a), (std::vector<float>{300, 400, 100, 400}));
  EXPECT_EQ(Points(b), (std::vector<float>{200, 350, 100, 300}));
  EXPECT_NE(UndoText(s).find("Flip"), std::string::npos) << UndoText(s);
  s.Undo()->Undo(s.document.get());
  const std::vector<CReader_LineAnnot*> lines = Lines(s);
  EXPECT_EQ(Points(lines[0]), (std::vector<float>{100, 400, 300, 400}));
  EXPECT_EQ(Points(lines[1]), (std::vector<float>{100, 300, 200, 350}));
  EXPECT_EQ(UndoText(s).find("Flip"), std::string::npos) << UndoText(s);
}

TEST(LineHandler, FlipIsGreyedWithoutAnEditableFocusLine) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  auto greyed = [&]() {
    HMENU menu = handler->GetContextMenu("");
    return menu && (GetMenuState(menu, kLineFlipCommand, MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  ASSERT_NE(handler->GetContextMenu(""), nullptr);
  EXPECT_TRUE(greyed());  // no focus annotation
  s.document->AddToSelection(line);
  s.document->SetFocusAnnot(line);
  EXPECT_FALSE(greyed());
  s.owner.modify = false;
  EXPECT_TRUE(greyed());
  s.owner.modify = true;
  line->SetFlags(4 | 128);
  EXPECT_TRUE(greyed());
  CKL_WideString title = handler->GetKindTitle("");
  EXPECT_EQ(Utf8(title), "Line Properties");
}

// Types the text into the open caption editor through the document's
// "Line" selection, as the page window passes keys on.
void TypeInto(InkSetup& s, const std::u16string& text) {
  CReader_SelectionHandler* selection = s.f.app.FindSelectionHandler("Line");
  ASSERT_NE(selection, nullptr);
  for (char16_t c : text) selection->Char(s.document.get(), nullptr, c, 0);
}

TEST(LineCaption, OpensOnlyForAShownCaptionOfAnUnlockedLine) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* plain = AddLine(s, 100, 400, 300, 400);
  handler->OnLButtonDblClk(s.page_view, plain, MK_LBUTTON, s.At(200, 400));
  EXPECT_FALSE(handler->IsEditing());
  // The markup base opened the popup instead.
  ASSERT_NE(plain->GetPopup(false), nullptr);
  EXPECT_TRUE(plain->GetPopup(false)->GetOpen());

  CReader_LineAnnot* locked = AddLine(s, 100, 300, 300, 300);
  locked->SetCaptionShown(true);
  locked->SetFlags(4 | 128);
  handler->OnLButtonDblClk(s.page_view, locked, MK_LBUTTON, s.At(200, 300));
  EXPECT_FALSE(handler->IsEditing());

  CReader_LineAnnot* shown = AddLine(s, 100, 200, 300, 200);
  shown->SetCaptionShown(true);
  EXPECT_EQ(handler->OnLButtonDblClk(s.page_view, shown, MK_LBUTTON, s.At(200, 200)), 1);
  EXPECT_TRUE(handler->IsEditing());
  EXPECT_EQ(handler->GetEditedAnnot(), shown);
  EXPECT_EQ(shown->GetCaptionEditing(), 1);
  EXPECT_EQ(s.document->GetFocusAnnot(), shown);
  CKL_ByteString name;
  EXPECT_EQ(std::string(static_cast<const char*>(s.document->GetSelectionName(name))), "Line");
  // While it is open the line takes every point and offers no selection.
  EXPECT_EQ(handler->HitTest(s.page_view, shown, s.At(10, 10)), 1);
  EXPECT_EQ(handler->IsSelectable(""), 0);
  handler->EndCaptionEdit(0);
  EXPECT_FALSE(handler->IsEditing());
  EXPECT_EQ(shown->GetCaptionEditing(), 0);
  EXPECT_EQ(std::string(static_cast<const char*>(s.document->GetSelectionName(name))), "");
}

TEST(LineCaption, ACommittedChangeIsOneEditTextStep) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  line->SetCaptionShown(true);
  line->SetContentsText(u"old");
  line->ResetAppearance();
  const std::string before = UndoText(s);

  // Unchanged: no step.
  ASSERT_EQ(handler->BeginCaptionEdit(s.page_view, line), 1);
  handler->EndCaptionEdit(0);
  EXPECT_EQ(UndoText(s), before);

  ASSERT_EQ(handler->BeginCaptionEdit(s.page_view, line), 1);
  // The whole text is selected at the start: typing replaces it.
  TypeInto(s, u"12 cm");
  EXPECT_EQ(Utf8(handler->GetCaptionEditor()->GetText()), "12 cm");
  // A click away from the line and its editor ends the edit.
  const POINT away = s.At(500, 700);
  s.f.app.FindCaptureHandler("Line")->OnLButtonDown(s.page_view, line, MK_LBUTTON, &away);
  EXPECT_FALSE(handler->IsEditing());
  CKL_WideString text;
  line->GetContentsText(text);
  EXPECT_EQ(Utf8(text), "12 cm");
  EXPECT_NE(UndoText(s).find("Edit Text"), std::string::npos) << UndoText(s);
  s.Undo()->Undo(s.document.get());
  Lines(s)[0]->GetContentsText(text);
  EXPECT_EQ(Utf8(text), "old");
}

TEST(LineCaption, AnotherDocumentToolEndsTheEditAndStays) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  line->SetCaptionShown(true);
  ASSERT_EQ(handler->BeginCaptionEdit(s.page_view, line), 1);
  TypeInto(s, u"x");
  // A right release on the editor is the editor's own (its context menu
  // is answered away).
  s.ui.AnswerMenuCancel();
  handler->OnRButtonUp(s.page_view, line, 0, s.At(200, 400));
  EXPECT_TRUE(handler->IsEditing());
  s.document->SetSelection("Annotation", nullptr);
  EXPECT_FALSE(handler->IsEditing());
  CKL_ByteString name;
  EXPECT_EQ(std::string(static_cast<const char*>(s.document->GetSelectionName(name))),
            "Annotation");
  CKL_WideString text;
  line->GetContentsText(text);
  EXPECT_EQ(Utf8(text), "x");
}

TEST(LineCaption, ARightReleaseAwayFromTheEditorEndsTheEdit) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  line->SetCaptionShown(true);
  ASSERT_EQ(handler->BeginCaptionEdit(s.page_view, line), 1);
  TypeInto(s, u"r");
  // While it is open the edited line answers every point of its page.
  EXPECT_EQ(handler->OnRButtonUp(s.page_view, line, 0, s.At(500, 100)), 1);
  EXPECT_FALSE(handler->IsEditing());
  CKL_WideString text;
  line->GetContentsText(text);
  EXPECT_EQ(Utf8(text), "r");
}

TEST(LineCaption, ClosingTheDocumentCommitsTheEditAndDropsAGesture) {
  InkSetup s;
  CReader_LineAnnotHandler* handler = line_test::Handler(s);
  CReader_LineAnnot* line = AddLine(s, 100, 400, 300, 400);
  line->SetCaptionShown(true);
  ASSERT_EQ(handler->BeginCaptionEdit(s.page_view, line), 1);
  TypeInto(s, u"kept");
  CReader_LineTool* tool = line_test::LineTool(s);
  const POINT a = s.At(100, 600), b = s.At(200, 600);
  tool->OnLButtonDown(s.page_view, MK_LBUTTON, &a);
  tool->OnMouseMove(s.page_view, MK_LBUTTON, &b);
  ASSERT_TRUE(tool->IsDragging());
  s.f.app.FireDocumentWillClose(s.document.get());
  EXPECT_FALSE(handler->IsEditing());
  EXPECT_FALSE(tool->IsDragging());
  EXPECT_EQ(tool->GetPageView(), nullptr);
  CKL_WideString text;
  line->GetContentsText(text);
  EXPECT_EQ(Utf8(text), "kept");
}

}  // namespace
}  // namespace lineannothandler_test
