// The ink handler: handles and their cursors, the resize rectangle with
// and without Shift (including strokes less than a pixel wide), moves on a
// page, to another page and by the arrow keys, the merge of selected ink
// annotations and its undo, and the rubber taking the events.
#include <gtest/gtest.h>

#include <string>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/handlers/creader_inkannothandler.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "markup/drawing/tools/creader_erasertool.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"

namespace inkannothandler_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

std::string UndoText(InkSetup& s) { return Utf8(s.Undo()->GetUndoMenuText(s.document.get())); }

TEST(InkHandleHitTest, BoxesOfSeventeenPixelsInTheirOrder) {
  struct Case {
    POINT point;
    int32_t handle;
  };
  // The rectangle (100, 100) - (200, 160).
  const Case cases[] = {{{100, 100}, 1}, {{92, 92}, 1},   {{91, 100}, 0},  {{100, 130}, 2},
                        {{108, 160}, 3}, {{150, 168}, 4}, {{200, 160}, 5}, {{208, 130}, 6},
                        {{200, 100}, 7}, {{150, 100}, 8}, {{150, 130}, 0}, {{209, 100}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Reader_InkHitTestHandle(100, 100, 200, 160, c.point), c.handle)
        << c.point.x << "," << c.point.y;
}

TEST(InkResizeRect, FollowsThePointOrKeepsTheAspectRatio) {
  const KL_RECT page{0, 0, 600, 800};
  const KL_RECT start{100, 100, 200, 150};  // 100 x 50
  struct Case {
    int32_t handle;
    POINT point;
    bool shift;
    KL_RECT expected;
  };
  const Case cases[] = {
      {5, {260, 200}, false, {100, 100, 260, 200}},
      {2, {50, 400}, false, {50, 100, 200, 150}},
      // The smaller of 1.6 and 2.0 wins.
      {5, {260, 200}, true, {100, 100, 260, 180}},
      // The right side alone: the height scales by 1.5 about the centre.
      {6, {250, 125}, true, {100, 88, 250, 163}},
      // The top side: width 100 * 2 = 200 centred on 150.
      {8, {150, 50}, true, {50, 50, 250, 150}},
      // The point is clamped into the page first.
      {5, {900, 2000}, false, {100, 100, 600, 800}},
      {1, {-50, -50}, false, {0, 0, 200, 150}},
  };
  for (const Case& c : cases) {
    const KL_RECT r = Reader_InkResizeRect(start, page, c.handle, c.point, c.shift);
    EXPECT_EQ(r.left, c.expected.left) << c.handle;
    EXPECT_EQ(r.top, c.expected.top) << c.handle;
    EXPECT_EQ(r.right, c.expected.right) << c.handle;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.handle;
  }
}

TEST(InkResizeRect, ShiftResizeOfAZeroWidthOrHeightTakesTheOtherRatio) {
  const KL_RECT page{0, 0, 600, 800};
  // A vertical stroke seen less than a pixel wide: the height's ratio.
  KL_RECT r = Reader_InkResizeRect(KL_RECT{100, 100, 100, 140}, page, 5, POINT{400, 180}, true);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.bottom, 180);
  r = Reader_InkResizeRect(KL_RECT{100, 100, 160, 100}, page, 6, POINT{220, 300}, true);
  EXPECT_EQ(r.right, 220);
  EXPECT_EQ(r.top, r.bottom);
  // Both zero: nothing to scale.
  r = Reader_InkResizeRect(KL_RECT{100, 100, 100, 100}, page, 5, POINT{500, 500}, true);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 100);
  // A side handle whose own dimension is zero stays inside the page.
  r = Reader_InkResizeRect(KL_RECT{300, 100, 300, 101}, page, 2, POINT{0, 800}, true);
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.bottom, 800);
}

TEST(InkHandler, SelectedAnnotationsShowResizeCursorsOverTheirHandles) {
  InkSetup s;
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 500}}});
  CReader_InkAnnotHandler* handler = s.Handler();
  ASSERT_TRUE(ink && handler);
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(&s.f.app);
  const KL_RECT rect = handler->GetViewBBox(s.page_view, ink);
  const KL_RECT inner{rect.left + 5, rect.top + 5, rect.right - 5, rect.bottom - 5};
  const POINT bottom_right{inner.right, inner.bottom};
  // Unselected: the arrow and no handle.
  handler->OnMouseMove(s.page_view, ink, 0, bottom_right);
  EXPECT_EQ(handler->GetHoveredHandle(), 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(handler->HitTestHandle(s.page_view, ink, bottom_right), 1);
  ink->SetSelected(1);
  const int32_t cursors[9] = {-1, 0, 2, 1, 3, 0, 2, 1, 3};
  const POINT centres[9] = {{0, 0},
                            {inner.left, inner.top},
                            {inner.left, (inner.top + inner.bottom) / 2},
                            {inner.left, inner.bottom},
                            {(inner.left + inner.right) / 2, inner.bottom},
                            {inner.right, inner.bottom},
                            {inner.right, (inner.top + inner.bottom) / 2},
                            {inner.right, inner.top},
                            {(inner.left + inner.right) / 2, inner.top}};
  for (int32_t handle = 1; handle <= 8; ++handle) {
    handler->OnMouseMove(s.page_view, ink, 0, centres[handle]);
    EXPECT_EQ(handler->GetHoveredHandle(), handle);
    EXPECT_EQ(GetCursor(), manager->GetCursor(cursors[handle])) << handle;
    EXPECT_EQ(handler->HitTestHandle(s.page_view, ink, centres[handle]), handle + 2);
    EXPECT_EQ(handler->HitTest(s.page_view, ink, centres[handle]), 1);
  }
  ink->SetSelected(0);
  EXPECT_EQ(handler->HitTest(s.page_view, ink, POINT{inner.right + 3, inner.top}), 0);
}

TEST(InkHandler, AMoveShiftsEveryPointAndIsOneStep) {
  // At 4/3 pixels per point 40 pixels are 30 points.
  InkSetup s(4.0 / 3.0);
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 550}}, {{120, 500}, {130, 520}}});
  CReader_InkAnnotHandler* handler = s.Handler();
  ASSERT_TRUE(ink && handler);
  const auto before = InkSetup::Paths(ink);
  const KL_RECT start = handler->GetViewBBox(s.page_view, ink);
  const KL_RECT moved{start.left + 40, start.top, start.right + 40, start.bottom};
  EXPECT_EQ(handler->OnMoving(s.page_view, ink, start, start, 1), 1);
  EXPECT_EQ(handler->OnMoving(s.page_view, ink, start, moved, 0), 1);
  handler->OnMoved(s.page_view, ink, start, moved);
  const auto after = InkSetup::Paths(ink);
  ASSERT_EQ(after.size(), before.size());
  for (size_t p = 0; p < after.size(); ++p) {
    ASSERT_EQ(after[p].size(), before[p].size());
    for (size_t i = 0; i < after[p].size(); ++i) {
      EXPECT_NEAR(after[p][i].x, before[p][i].x + 30, 0.01);
      EXPECT_NEAR(after[p][i].y, before[p][i].y, 0.01);
    }
  }
  EXPECT_EQ(UndoText(s), "&Undo Move 'Pencil'");
  s.Undo()->Undo(s.document.get());
  EXPECT_NEAR(InkSetup::Paths(s.Inks()[0])[0][0].x, 100, 0.01);
}

TEST(InkHandler, ArrowKeysAndAlignmentsShiftTheStrokes) {
  InkSetup s;
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 550}}});
  CKL_FloatRect rect = ink->GetRect();
  rect.Normalize();
  s.Handler()->SetAnnotRect(
      s.page_view, ink, CKL_FloatRect(rect.left + 1, rect.right + 1, rect.bottom - 1, rect.top - 1),
      kAnnotRectKeyMove);
  const auto paths = InkSetup::Paths(ink);
  EXPECT_NEAR(paths[0][0].x, 101, 0.01);
  EXPECT_NEAR(paths[0][0].y, 599, 0.01);
  EXPECT_EQ(UndoText(s), "&Undo Move 'Pencil'");
}

TEST(InkHandler, ResizeByAHandleScalesTheStrokes) {
  InkSetup s;
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 500}}});
  CReader_InkAnnotHandler* handler = s.Handler();
  ink->SetSelected(1);
  const KL_RECT rect = handler->GetViewBBox(s.page_view, ink);
  const POINT corner{rect.right - 5, rect.bottom - 5};
  handler->OnLButtonDown(s.page_view, ink, MK_LBUTTON, corner);
  ASSERT_EQ(handler->HitTestHandle(s.page_view, ink, corner), 7);
  const POINT to{corner.x + 100, corner.y + 100};
  handler->OnResizing(s.page_view, ink, 7, corner, corner, to, 1);
  handler->OnResized(s.page_view, ink, 7, corner, to);
  CKL_FloatRect box;
  ink->ComputeInkBox(box);
  EXPECT_GT(box.right - box.left, 150);
  EXPECT_EQ(UndoText(s), "&Undo Change 'Pencil'");
  s.Undo()->Undo(s.document.get());
  ink = s.Inks()[0];
  ink->ComputeInkBox(box);
  EXPECT_NEAR(box.right - box.left, 100, 0.5);
}

TEST(InkHandler, ShiftResizeOfAStrokeThinnerThanAPixelScalesByTheOtherRatio) {
  // At 5 % a vertical stroke is less than a pixel wide.
  InkSetup s(0.05);
  CReader_InkAnnot* ink = s.AddInk({{{300, 200}, {300, 600}}});
  CReader_InkAnnotHandler* handler = s.Handler();
  ink->SetSelected(1);
  const KL_RECT box = handler->GetViewBBox(s.page_view, ink);
  const KL_RECT rect{box.left + 5, box.top + 5, box.right - 5, box.bottom - 5};
  ASSERT_LE(rect.right - rect.left, 1);
  const POINT corner{rect.right, rect.bottom};
  handler->OnLButtonDown(s.page_view, ink, MK_LBUTTON, corner);
  s.ui.InjectKey(VK_SHIFT, true);
  s.ui.RunUntilIdle();
  const POINT to{corner.x + 3, corner.y + (rect.bottom - rect.top) / 2};
  handler->OnResizing(s.page_view, ink, handler->HitTestHandle(s.page_view, ink, corner), corner,
                      corner, to, 1);
  s.ui.InjectKey(VK_SHIFT, false);
  s.ui.RunUntilIdle();
  const KL_RECT& tracking = handler->GetTrackingRect();
  KL_RECT page{0, 0, 0, 0};
  s.page_view->GetPageRect(&page);
  EXPECT_GE(tracking.left, page.left);
  EXPECT_LE(tracking.right, page.right);
  EXPECT_LE(tracking.bottom, page.bottom);
  // The height's ratio of 1.5 decides; the width stays what it was.
  EXPECT_EQ(tracking.bottom - tracking.top, (rect.bottom - rect.top) * 3 / 2);
  EXPECT_EQ(tracking.right - tracking.left, rect.right - rect.left);
}

TEST(InkHandler, AMoveOntoTheNextPageTakesTheAnnotationAlong) {
  InkSetup s;
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 550}}});
  CReader_InkAnnotHandler* handler = s.Handler();
  const KL_RECT start = handler->GetViewBBox(s.page_view, ink);
  KL_RECT target = handler->GetViewBBox(s.page_view, ink);
  // The same place on page 1, in its page view's window pixels.
  const int32_t down = s.next_page_view ? s.At(0, 792, 1).y - s.At(0, 792, 0).y : 0;
  target.top += down;
  target.bottom += down;
  handler->OnMovedToPage(s.page_view, s.next_page_view, ink, start, target);
  EXPECT_TRUE(s.Inks(0).empty());
  ASSERT_EQ(s.Inks(1).size(), 1u);
  EXPECT_NEAR(InkSetup::Paths(s.Inks(1)[0])[0][0].x, 100, 1);
  EXPECT_NEAR(InkSetup::Paths(s.Inks(1)[0])[0][0].y, 600, 1);
  s.Undo()->Undo(s.document.get());
  EXPECT_EQ(s.Inks(0).size(), 1u);
  EXPECT_TRUE(s.Inks(1).empty());
}

// The popup came back on the target page still naming the page it left in
// its "P"; the undo takes it home named right again.
TEST(InkHandler, AMoveOntoTheNextPageGivesThePopupItsNewPage) {
  InkSetup s;
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 550}}});
  CReader_MarkupPopup* part = ink->GetPopup(true);
  ASSERT_TRUE(part);
  CPDF_Dictionary* popup = part->GetPopupDict();
  ASSERT_NE(popup, nullptr);
  CReader_InkAnnotHandler* handler = s.Handler();
  const KL_RECT start = handler->GetViewBBox(s.page_view, ink);
  KL_RECT target = start;
  const int32_t down = s.next_page_view ? s.At(0, 792, 1).y - s.At(0, 792, 0).y : 0;
  target.top += down;
  target.bottom += down;
  handler->OnMovedToPage(s.page_view, s.next_page_view, ink, start, target);
  CReader_Page* pages[2] = {s.document->GetPage(0), s.document->GetPage(1)};
  ASSERT_EQ(s.Inks(1).size(), 1u);
  EXPECT_EQ(pages[0]->FindAnnotByDict(popup), nullptr);
  EXPECT_NE(pages[1]->FindAnnotByDict(popup), nullptr);
  EXPECT_EQ(popup->GetDict("P"), pages[1]->GetPageDict());
  EXPECT_EQ(popup->GetDict("Parent"), s.Inks(1)[0]->GetAnnotDict());
  s.Undo()->Undo(s.document.get());
  EXPECT_NE(pages[0]->FindAnnotByDict(popup), nullptr);
  EXPECT_EQ(popup->GetDict("P"), pages[0]->GetPageDict());
}

// A file may give two comments one popup, its "Parent" naming the one that
// owns it. Dragging the other one to the next page took that popup along,
// away from its owner; it stays, the dragged ink still naming it, and the
// undo and redo leave it there.
TEST(InkHandler, AMoveOntoTheNextPageLeavesAPopupAnotherCommentOwns) {
  InkSetup s;
  CReader_InkAnnot* owner = s.AddInk({{{100, 700}, {200, 650}}});
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 550}}});
  ASSERT_TRUE(owner && ink && owner->GetPopup(true));
  CPDF_Dictionary* popup = owner->GetPopupDict();
  ASSERT_NE(popup, nullptr);
  ink->GetAnnotDict()->PutReference("Popup", s.document->GetPDFDocument()->GetObjectTable(),
                                    popup->GetObjNum());
  ink->CreatePopupPart(popup);
  CReader_Page* pages[2] = {s.document->GetPage(0), s.document->GetPage(1)};
  CReader_InkAnnotHandler* handler = s.Handler();
  const KL_RECT start = handler->GetViewBBox(s.page_view, ink);
  KL_RECT target = start;
  const int32_t down = s.next_page_view ? s.At(0, 792, 1).y - s.At(0, 792, 0).y : 0;
  target.top += down;
  target.bottom += down;
  handler->OnMovedToPage(s.page_view, s.next_page_view, ink, start, target);
  ASSERT_EQ(s.Inks(1).size(), 1u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_NE(pages[0]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(pages[1]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(popup->GetDict("P"), pages[0]->GetPageDict());
    EXPECT_EQ(s.Inks(1)[0]->GetAnnotDict()->GetDict("Popup"), popup);
    s.Undo()->Undo(s.document.get());
    ASSERT_EQ(s.Inks(0).size(), 2u);
    EXPECT_NE(pages[0]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(pages[1]->FindAnnotByDict(popup), nullptr);
    EXPECT_EQ(owner->GetPopupDict(), popup);
    ASSERT_TRUE(s.Inks(0)[1]->GetPopupPart());
    EXPECT_EQ(s.Inks(0)[1]->GetPopupPart()->GetPopupDict(), popup);
    s.Undo()->Redo(s.document.get());
  }
}

TEST(InkHandler, MergeJoinsTheSelectedAnnotationsAsOneStep) {
  InkSetup s;
  CReader_InkAnnot* a = s.AddInk({{{100, 600}, {150, 600}}, {{100, 590}, {150, 590}}});
  CReader_InkAnnot* b = s.AddInk({{{100, 500}, {150, 500}}, {{100, 490}, {150, 490}}});
  CReader_InkAnnot* c = s.AddInk({{{100, 400}, {150, 400}}, {{100, 390}, {150, 390}}});
  CReader_InkAnnotHandler* handler = s.Handler();
  s.MakeCurrent(s.f.app.FindRegisteredTool("Pencil"));
  s.document->AddToSelection(a);
  HMENU menu = handler->GetContextMenu("Ink");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(GetMenuState(menu, 24080, MF_BYCOMMAND) & MF_GRAYED);
  s.document->AddToSelection(b);
  s.document->AddToSelection(c);
  s.document->SetFocusAnnot(a);
  menu = handler->GetContextMenu("Ink");
  EXPECT_FALSE(GetMenuState(menu, 24080, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(handler->SupportsMenuGroup("Ink", kAnnotMenuSize), 0);
  EXPECT_EQ(handler->SupportsMenuGroup("Ink", kAnnotMenuAlign), 1);
  handler->OnMenuCommand(s.page_view, "Ink", 24080);
  ASSERT_EQ(s.Inks().size(), 1u);
  EXPECT_EQ(InkSetup::Paths(s.Inks()[0]).size(), 6u);
  EXPECT_EQ(UndoText(s), "&Undo Merge");
  s.Undo()->Undo(s.document.get());
  ASSERT_EQ(s.Inks().size(), 3u);
  for (CReader_InkAnnot* ink : s.Inks()) EXPECT_EQ(InkSetup::Paths(ink).size(), 2u);
  s.Undo()->Redo(s.document.get());
  EXPECT_EQ(s.Inks().size(), 1u);
}

TEST(InkHandler, WithTheRubberCurrentClicksAndHoveringGoToTheRubber) {
  InkSetup s;
  CReader_InkAnnot* ink = s.AddInk({{{100, 600}, {200, 550}}});
  CReader_InkAnnotHandler* handler = s.Handler();
  s.MakeCurrent(s.Rubber());
  ASSERT_NE(s.f.app.GetCurrentTool(), nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(s.f.app.GetCurrentTool()->GetName())), "Rubber");
  const POINT on = s.At(150, 575);
  EXPECT_EQ(handler->OnLButtonDown(s.page_view, ink, MK_LBUTTON, on), 0);
  EXPECT_EQ(handler->OnMouseMove(s.page_view, ink, 0, on), 0);
  EXPECT_EQ(handler->IsSelectable("Ink"), 0);
  EXPECT_EQ(handler->CanHandle(ink), 1);
  EXPECT_EQ(Utf8(handler->GetKindTitle("Ink")), "Pencil Properties");
}

}  // namespace
}  // namespace inkannothandler_test
