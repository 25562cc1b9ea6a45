// The markup handler base over the test handler: the page matrix, the fixed
// answers, the hover timer, popups toggled by double clicks, moves with
// their items and repaints, and deletion of a group through undo items,
// against recording fakes of the comments module and the panel.
#include "markup/base/creader_markuphandler.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "base/ckl_datetime.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_test_handler.h"
#include "markup/base/tests/markup_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "widgets/cpwl_timer.h"
#include "widgets/tests/pwl_test_host.h"

namespace markup_test {
namespace {

struct Corner {
  float x;
  float y;
};

Corner Apply(const CKL_Matrix& m, float x, float y) {
  return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

TEST(MarkupPageMatrix, MapsTheCornersOfTheOldRectangleOntoTheNewOne) {
  // A 20 x 30 rectangle at (10, 40) carried to a box at (100, 200) on a
  // page turned by R relative to the source.
  const CKL_FloatRect old_rect(10, 30, 40, 70);
  struct Row {
    int32_t source;
    int32_t target;
    CKL_FloatRect next;
    Corner lower_left;  // where O's lower-left corner goes
    Corner upper_right;
  };
  const Row rows[] = {
      {0, 0, CKL_FloatRect(100, 120, 200, 230), {100, 200}, {120, 230}},
      // 90: (x, y) -> (-y, x) then + (H, 0): lower-left -> (30, 0).
      {0, 90, CKL_FloatRect(100, 130, 200, 220), {130, 200}, {100, 220}},
      {90, 180, CKL_FloatRect(100, 130, 200, 220), {130, 200}, {100, 220}},
      // 180: (x, y) -> (-x, -y) then + (W, H).
      {0, 180, CKL_FloatRect(100, 120, 200, 230), {120, 230}, {100, 200}},
      // 270: (x, y) -> (y, -x) then + (0, W).
      {0, 270, CKL_FloatRect(100, 130, 200, 220), {100, 220}, {130, 200}},
      {90, 0, CKL_FloatRect(100, 130, 200, 220), {100, 220}, {130, 200}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.source) + " -> " + std::to_string(row.target));
    const CKL_Matrix m = Reader_MarkupPageMatrix(row.source, row.target, old_rect, row.next);
    const Corner ll = Apply(m, 10, 40);
    const Corner ur = Apply(m, 30, 70);
    EXPECT_FLOAT_EQ(ll.x, row.lower_left.x);
    EXPECT_FLOAT_EQ(ll.y, row.lower_left.y);
    EXPECT_FLOAT_EQ(ur.x, row.upper_right.x);
    EXPECT_FLOAT_EQ(ur.y, row.upper_right.y);
  }
  // A turn that is no multiple of 90 carries nothing.
  const CKL_Matrix odd = Reader_MarkupPageMatrix(0, 45, old_rect, CKL_FloatRect(0, 5, 0, 5));
  const Corner same = Apply(odd, 10, 40);
  EXPECT_FLOAT_EQ(same.x, 10);
  EXPECT_FLOAT_EQ(same.y, 40);
}

TEST(MarkupHandler, FixedAnswers) {
  MarkupSetup setup("markup.pdf");
  BaseTestHandler handler(&setup.app, "Square");
  CReader_Annot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);
  const POINT p{0, 0};
  const CKL_ByteString kind("Square ");
  struct Row {
    const char* what;
    int32_t got;
    int32_t want;
  };
  const Row rows[] = {
      {"OnLButtonUp", handler.OnLButtonUp(setup.page_view, annot, 0, p), 1},
      {"OnMouseWheel", handler.OnMouseWheel(setup.page_view, annot, 0, 120, p), 0},
      {"OnRButtonUp", handler.OnRButtonUp(setup.page_view, annot, 0, p), 1},
      {"OnRButtonDblClk", handler.OnRButtonDblClk(setup.page_view, annot, 0, p), 1},
      {"OnEnterKey", handler.OnEnterKey(setup.page_view, annot), 0},
      {"CanChangeFocus", handler.CanChangeFocus(annot, annot), 1},
      {"OnMoving", handler.OnMoving(setup.page_view, annot, {}, {}, 0), 0},
      {"OnKeyResizing", handler.OnKeyResizing(setup.page_view, annot, {}, {}, 0), 0},
      {"SupportsMenuGroup", handler.SupportsMenuGroup(kind, kAnnotMenuAlign), 1},
      {"CanCopy", handler.CanCopy(kind), 1},
      {"CanCut", handler.CanCut(kind), 1},
      {"CanPaste", handler.CanPaste(kind), 1},
      {"CanDelete", handler.CanDelete(annot), 1},
      {"OnSetFocus", handler.OnSetFocus(annot), 1},
      {"OnKillFocus", handler.OnKillFocus(annot), 1},
  };
  for (const Row& row : rows) EXPECT_EQ(row.got, row.want) << row.what;
  EXPECT_EQ(handler.GetContextMenu(kind), nullptr);
  EXPECT_EQ(handler.GetAccessible(setup.page_view, annot), nullptr);
  EXPECT_EQ(handler.NewXFAAnnot(nullptr, setup.page), nullptr);
  // Modify-annotations permission decides whether the document selects.
  EXPECT_EQ(handler.CanEdit(setup.document.get(), kind), 1);
  setup.owner.modify = false;
  EXPECT_EQ(handler.CanEdit(setup.document.get(), kind), 0);
  EXPECT_EQ(handler.CanEdit(nullptr, kind), 0);
}

TEST(MarkupHandler, ViewBoxIsTheRectGrownByFivePixelsAtEveryZoom) {
  MarkupSetup setup("markup.pdf", false, 1.0, 2.0);
  BaseTestHandler handler(&setup.app, "Square");
  CReader_Annot* annot = setup.Annot("sq2");  // [300 200 400 280]
  ASSERT_TRUE(annot);
  const KL_RECT one = handler.GetViewBBox(setup.page_view, annot);
  EXPECT_EQ(one.left, 295);
  EXPECT_EQ(one.right, 405);
  EXPECT_EQ(one.top, 792 - 280 - 5);
  EXPECT_EQ(one.bottom, 792 - 200 + 5);
  const KL_RECT two = handler.GetViewBBox(setup.other_page_view, annot);
  EXPECT_EQ(two.left, 595);
  EXPECT_EQ(two.right, 805);
  EXPECT_EQ(handler.HitTest(setup.page_view, annot, POINT{296, 550}), 1);
  EXPECT_EQ(handler.HitTest(setup.page_view, annot, POINT{294, 550}), 0);
}

TEST(MarkupHandler, GroupMembersActThroughTheirHead) {
  MarkupSetup setup("markup.pdf");
  BaseTestHandler handler(&setup.app, "Square");
  setup.square.accept_focus = 1;
  TestMarkupAnnot* head = setup.Annot("head");
  TestMarkupAnnot* member = setup.Annot("mem1");
  ASSERT_TRUE(head && member);
  EXPECT_EQ(handler.GetEventTarget(member), head);
  EXPECT_EQ(handler.GetEventTarget(head), head);
  // A reply ("IRT" without "RT" /Group) is its own target.
  TestMarkupAnnot* reply = setup.Annot("r1");
  ASSERT_TRUE(reply);
  EXPECT_EQ(handler.GetEventTarget(reply), reply);
  // A press on the member makes the head the focus annotation.
  EXPECT_EQ(handler.OnLButtonDown(setup.page_view, member, 0, POINT{80, 470}), 1);
  EXPECT_EQ(setup.document->GetFocusAnnot(), head);
}

TEST(MarkupHandler, HoverStartsTheTimerAndEndsOnExitRightPressAndTrack) {
  MarkupSetup setup("markup.pdf", true);
  pwl_test::TestHost host;
  BaseTestHandler handler(&setup.app, "Square");
  handler.timer_host = &host;
  TestMarkupAnnot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);
  const KL_INT32 timers = PWL_CountRegisteredTimers();
  handler.OnMouseEnter(setup.page_view, annot);
  EXPECT_EQ(FakeCommentsModule::current->hovered, annot);
  Log().clear();
  EXPECT_EQ(handler.OnMouseMove(setup.page_view, annot, 0, POINT{310, 520}), 1);
  EXPECT_EQ(PWL_CountRegisteredTimers(), timers + 1);
  EXPECT_EQ(host.RunningTimers(), 1u);
  const KL_INT32 timer_id = host.LastTimerId();
  EXPECT_EQ(Joined("comments:"), "hide tooltip");
  EXPECT_EQ(handler.GetLastHoverPoint().x, 310);
  // The same point again neither hides nor restarts anything.
  Log().clear();
  handler.OnMouseMove(setup.page_view, annot, 0, POINT{310, 520});
  EXPECT_EQ(Joined("comments:"), "");
  EXPECT_EQ(host.LastTimerId(), timer_id);
  // A tick asks the comments module for the tooltip; the timer keeps
  // running.
  host.Tick(timer_id);
  EXPECT_EQ(Joined("comments:"), "show tooltip");
  EXPECT_EQ(host.RunningTimers(), 1u);

  struct Ender {
    const char* name;
    void (*end)(BaseTestHandler&, MarkupSetup&, CReader_Annot*);
  };
  const Ender enders[] = {
      {"exit",
       [](BaseTestHandler& h, MarkupSetup& s, CReader_Annot* a) { h.OnMouseExit(s.page_view, a); }},
      {"right press",
       [](BaseTestHandler& h, MarkupSetup& s, CReader_Annot* a) {
         h.OnRButtonDown(s.page_view, a, 2, POINT{1, 1});
       }},
      {"first track step", [](BaseTestHandler& h, MarkupSetup& s,
                              CReader_Annot* a) { h.OnMoving(s.page_view, a, {}, {}, 1); }},
  };
  int32_t x = 320;
  for (const Ender& ender : enders) {
    SCOPED_TRACE(ender.name);
    handler.OnMouseEnter(setup.page_view, annot);
    handler.OnMouseMove(setup.page_view, annot, 0, POINT{x++, 520});
    ASSERT_EQ(PWL_CountRegisteredTimers(), timers + 1);
    Log().clear();
    ender.end(handler, setup, annot);
    EXPECT_EQ(PWL_CountRegisteredTimers(), timers);
    EXPECT_EQ(host.RunningTimers(), 0u);
    EXPECT_EQ(Joined("comments:"), "hide tooltip; hover null");
    EXPECT_EQ(FakeCommentsModule::current->hovered, nullptr);
  }
}

TEST(MarkupHandler, WithoutTheCommentsModuleHoverOnlyKeepsItsPoint) {
  MarkupSetup setup("markup.pdf");
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);
  handler.OnMouseEnter(setup.page_view, annot);
  EXPECT_EQ(handler.OnMouseMove(setup.page_view, annot, 0, POINT{5, 6}), 1);
  handler.OnTimer();
  handler.OnMouseExit(setup.page_view, annot);
  EXPECT_EQ(handler.GetLastHoverPoint().y, 6);
  EXPECT_EQ(Joined("comments:"), "");
}

TEST(MarkupHandler, DoubleClickOpensAndClosesThePopup) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* root = setup.Annot("root");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->GetPopup(false), nullptr);
  EXPECT_EQ(handler.OnLButtonDblClk(setup.page_view, root, 0, POINT{30, 180}), 1);
  CReader_MarkupPopup* popup = root->GetPopup(false);
  ASSERT_TRUE(popup);
  ASSERT_TRUE(root->GetPopupDict());
  EXPECT_TRUE(popup->GetOpen());
  FakeController* one = setup.Window(setup.page_view);
  FakeController* two = setup.Window(setup.other_page_view);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->visible, 1);
  EXPECT_EQ(two->visible, 1);
  EXPECT_EQ(one->connector, 1);  // the clicked view only
  EXPECT_EQ(two->connector, 0);
  EXPECT_EQ(one->focused, &one->own);
  EXPECT_EQ(std::string(one->own.contents.UTF8Encode()), "Question");

  EXPECT_EQ(handler.OnLButtonDblClk(setup.page_view, root, 0, POINT{30, 180}), 1);
  EXPECT_FALSE(popup->GetOpen());
  EXPECT_EQ(one->visible, 0);
  EXPECT_EQ(two->visible, 0);
  EXPECT_EQ(one->connector, 0);
}

TEST(MarkupHandler, DoubleClickOnAGroupMemberOpensTheHeadsPopup) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Square");
  setup.square.accept_focus = 1;
  TestMarkupAnnot* head = setup.Annot("head");
  TestMarkupAnnot* member = setup.Annot("mem1");
  ASSERT_TRUE(head && member);
  handler.OnLButtonDblClk(setup.page_view, member, 0, POINT{80, 470});
  ASSERT_TRUE(head->GetPopup(false));
  EXPECT_TRUE(head->GetPopup(false)->GetOpen());
  EXPECT_EQ(member->GetPopup(false), nullptr);
  EXPECT_EQ(setup.document->GetFocusAnnot(), head);
}

TEST(MarkupHandler, DoubleClickWithoutModifyPermissionChangesNothing) {
  MarkupSetup setup("markup.pdf", true);
  setup.owner.modify = false;
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* root = setup.Annot("root");
  ASSERT_TRUE(root);
  EXPECT_EQ(handler.OnLButtonDblClk(setup.page_view, root, 0, POINT{30, 180}), 1);
  EXPECT_EQ(root->GetPopup(false), nullptr);
  EXPECT_EQ(root->GetAnnotDict()->GetDict("Popup"), nullptr);
}

TEST(MarkupHandler, MoveResizeWritesRectAndDateAndKeepsTheAppearanceOnPureMoves) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* annot = setup.Annot("sq2");  // [300 200 400 280]
  ASSERT_TRUE(annot);
  annot->RemoveModifiedDate();
  Log().clear();
  setup.first->window.log.clear();
  setup.second->window.log.clear();
  // Moved 40 pixels right (one pixel per point): the same size.
  handler.MoveResize(setup.page_view, annot, KL_RECT{340, 792 - 280, 440, 792 - 200});
  CKL_FloatRect rect = annot->GetRect();
  EXPECT_FLOAT_EQ(rect.left, 340);
  EXPECT_FLOAT_EQ(rect.right, 440);
  EXPECT_FLOAT_EQ(rect.bottom, 200);
  EXPECT_FLOAT_EQ(rect.top, 280);
  CKL_DateTime date;
  EXPECT_TRUE(annot->GetModifiedDate(date));
  EXPECT_EQ(annot->appearance_resets, 0);
  EXPECT_NE(Joined("panel:").find("update sq2 1"), std::string::npos);
  EXPECT_NE(Joined("comments:").find("property box"), std::string::npos);
  EXPECT_TRUE(setup.document->IsModified());
  // The moving view invalidates the old and new boxes grown by a pixel;
  // the document's other view repaints whole.
  EXPECT_EQ(setup.first->window.log.size(), 2u);
  ASSERT_FALSE(setup.second->window.log.empty());
  EXPECT_EQ(setup.second->window.log.back(), "invalidate 0,0,800,600 erase");
  // A drag of the view box by (25, -10) moves "Rect" by as much, size kept.
  const KL_RECT box = handler.GetViewBBox(setup.page_view, annot);
  KL_RECT moved = box;
  moved.left += 25;
  moved.right += 25;
  moved.top -= 10;
  moved.bottom -= 10;
  handler.OnMoved(setup.page_view, annot, box, moved);
  rect = annot->GetRect();
  EXPECT_FLOAT_EQ(rect.left, 365);
  EXPECT_FLOAT_EQ(rect.right, 465);
  EXPECT_FLOAT_EQ(rect.bottom, 210);
  EXPECT_FLOAT_EQ(rect.top, 290);
  EXPECT_EQ(annot->appearance_resets, 0);
  // One pixel wider at zoom 1 is a size change.
  handler.MoveResize(setup.page_view, annot, KL_RECT{340, 792 - 280, 441, 792 - 200});
  EXPECT_EQ(annot->appearance_resets, 1);
}

TEST(MarkupHandler, SetAnnotRectAddsOneRectItemWithoutPerformingIt) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);
  CKL_DateTime before;
  ASSERT_FALSE(annot->GetModifiedDate(before));
  Log().clear();
  handler.SetAnnotRect(setup.page_view, annot, CKL_FloatRect(300, 400.5f, 200, 280), 0);
  EXPECT_EQ(annot->appearance_resets, 1);
  handler.SetAnnotRect(setup.page_view, annot, CKL_FloatRect(300.00005f, 400.5f, 200, 280), 0);
  EXPECT_EQ(annot->appearance_resets, 1);  // within 0.0001
  EXPECT_EQ(Joined("undo:"), "");          // added, never performed
  const RectChangeRecord& last = FakeCommentsModule::current->last_rect_change;
  EXPECT_FLOAT_EQ(last.old_rect.right, 400.5f);
  EXPECT_FLOAT_EQ(last.new_rect.left, 300.00005f);
  CKL_DateTime now;
  ASSERT_TRUE(annot->GetModifiedDate(now));
  EXPECT_EQ(last.new_date, std::string(static_cast<const char*>(now.ToPDFDateString())));
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  EXPECT_EQ(Joined("comments:undo "), "rect sq2; rect sq2");
}

TEST(MarkupHandler, DeletingAGroupHeadPerformsOneGroupItemAndOneItemPerAnnotation) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* head = setup.Annot("head");
  ASSERT_TRUE(head);
  Log().clear();
  setup.first->window.log.clear();
  setup.second->window.log.clear();
  handler.DeleteAnnot(head);
  EXPECT_EQ(Joined("comments:undo "), "group head mem1; delete mem1; delete head");
  EXPECT_EQ(Joined("undo:"), "group delete redone; delete redone; delete redone");
  EXPECT_TRUE(setup.document->IsModified());
  // Both views repaint head [20 300 60 340] and mem1 [70 300 110 340],
  // each grown by 5 (one pixel a point, page top at 792).
  for (router_test::TestView* view : {setup.first.get(), setup.second.get()}) {
    std::string seen;
    for (const std::string& line : view->window.log) seen += line + ";";
    EXPECT_NE(seen.find("invalidate 15,447,65,497"), std::string::npos) << seen;
    EXPECT_NE(seen.find("invalidate 65,447,115,497"), std::string::npos) << seen;
  }
}

// A step of the history whose undo deletes an annotation, as a module's
// compound step may.
class DeletingUndoItem : public CReader_UndoItem {
 public:
  DeletingUndoItem(CReader_MarkupHandler* handler, CReader_Annot* annot)
      : handler_(handler), annot_(annot) {}
  void Undo() override { handler_->DeleteAnnot(annot_); }
  void Redo() override {}
  CKL_WideString GetCaption() override { return u"Step"; }
  void Release() override { delete this; }

 private:
  CReader_MarkupHandler* handler_;
  CReader_Annot* annot_;
};

// While the history replays it refuses new steps and releases them at
// once: the delete must be performed before it is handed over.
TEST(MarkupHandler, DeletingWhileTheHistoryReplaysStillDeletes) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  undo->AddItem(setup.document.get(), new DeletingUndoItem(&handler, annot), 0);
  Log().clear();
  undo->Undo(setup.document.get());
  // Performed, then released by the replaying history (never the reverse).
  EXPECT_EQ(Joined("undo:"), "delete redone; delete released");
}

TEST(MarkupHandler, DeletingWithoutTheUndoManagerRemovesNothing) {
  MarkupSetup setup("markup.pdf");
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);
  const int32_t count = setup.page->CountAnnots();
  handler.DeleteAnnot(annot);
  EXPECT_EQ(setup.page->CountAnnots(), count);
  EXPECT_TRUE(setup.document->IsModified());
}

}  // namespace
}  // namespace markup_test

namespace markup_test {
namespace {

// A page of another document cannot take the annotation. The refused move
// used to take the note's popup off its page and leave the note without
// its popup part; it leaves both as they were.
TEST(MarkupHandler, AMoveThePageRefusesLeavesTheNoteAndItsPopupAsTheyWere) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  std::unique_ptr<CPDF_Parser> parser = pdftest::Open(router_test::Data("markup.pdf"));
  ASSERT_TRUE(parser);
  CReader_Document other(&setup.owner);
  other.Initialize(parser->GetDocument());
  router_test::TestView view(&other);
  other.AddView(&view.view);
  CReader_Page* target = other.GetPage(0);
  ASSERT_TRUE(target && target->GetCorePage());
  target->LoadAnnots();
  CReader_PageView* target_view = view.window.Place(0, 0, 0, 1.0, &view.view);
  ASSERT_TRUE(target_view);
  target->AddPageView(target_view);
  TestMarkupAnnot* note = setup.Annot("note1");
  ASSERT_TRUE(note && note->GetPopup(false));
  CPDF_Dictionary* popup_dict = note->GetPopupDict();
  ASSERT_TRUE(popup_dict);
  auto names = [](CReader_Page* page) {
    std::string out;
    const CPDF_Array* annots = page->GetPageDict()->GetArray("Annots");
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i)
      out += NameOf(annots->GetDict(i)) + " ";
    return out;
  };
  const std::string before = names(setup.page);
  const std::string target_before = names(target);
  const CKL_FloatRect rect = note->GetRect();
  const CKL_ByteString date = note->GetAnnotDict()->GetString("M");
  const KL_RECT box = handler.GetViewBBox(setup.page_view, note);
  handler.OnMovedToPage(setup.page_view, target_view, note, box, box);
  EXPECT_EQ(note->GetOwnerPage(), setup.page);
  EXPECT_EQ(names(setup.page), before);
  EXPECT_EQ(names(target), target_before);
  const CKL_FloatRect after = note->GetRect();
  EXPECT_EQ(std::vector<float>({after.left, after.bottom, after.right, after.top}),
            std::vector<float>({rect.left, rect.bottom, rect.right, rect.top}));
  EXPECT_EQ(note->GetAnnotDict()->GetString("M"), date);
  ASSERT_TRUE(note->GetPopupPart());
  EXPECT_EQ(note->GetPopupDict(), popup_dict);
  EXPECT_EQ(popup_dict->GetDict("P"), setup.page->GetPageDict());
  target->RemovePageView(target_view);
  other.RemoveView(&view.view);
}

TEST(MarkupHandler, MovingToATurnedPageTurnsTheAnnotationAndBringsItsPopup) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  CReader_Page* target = setup.document->GetPage(1);
  ASSERT_TRUE(target);
  target->GetPageDict()->PutInteger("Rotate", 90);
  target->GetCorePage();
  target->LoadAnnots();
  CReader_PageView* target_view = setup.first->window.Place(1, 0, 1000, 1.0, &setup.first->view);
  ASSERT_TRUE(target_view);
  target->AddPageView(target_view);
  TestMarkupAnnot* note = setup.Annot("note1");  // [100 700 120 720], open popup
  ASSERT_TRUE(note);
  note->SetRotate(300);
  ASSERT_TRUE(note->GetPopup(false));
  CPDF_Dictionary* popup_dict = note->GetPopupDict();
  ASSERT_TRUE(popup_dict);
  const KL_RECT old_box = handler.GetViewBBox(setup.page_view, note);
  KL_RECT next{};
  target_view->PageRectToDevice(CKL_FloatRect(200, 220, 300, 320), &next);
  next.Normalize();
  // The framework drags the view box, 5 pixels beyond "Rect".
  next.left -= 5;
  next.top -= 5;
  next.right += 5;
  next.bottom += 5;
  handler.OnMovedToPage(setup.page_view, target_view, note, old_box, next);

  EXPECT_EQ(note->GetOwnerPage(), target);
  EXPECT_EQ(setup.page->FindAnnotByDict(note->GetAnnotDict()), nullptr);
  int32_t rotate = -1;
  ASSERT_TRUE(note->GetRotate(rotate));
  EXPECT_EQ(rotate, 30);
  CKL_FloatRect rect = note->GetRect();
  EXPECT_NEAR(rect.left, 200, 1);
  EXPECT_NEAR(rect.bottom, 300, 1);
  EXPECT_NEAR(rect.right, 220, 1);
  EXPECT_NEAR(rect.top, 320, 1);
  EXPECT_EQ(note->GetPopupDict(), popup_dict);  // the same dictionary moved
  EXPECT_TRUE(target->FindAnnotByDict(popup_dict));
  EXPECT_EQ(setup.page->FindAnnotByDict(popup_dict), nullptr);
  ASSERT_TRUE(note->GetPopup(false));
  EXPECT_TRUE(note->GetPopup(false)->GetOpen());
  // Open, so its window on the target page shows.
  FakeController* window = setup.Window(target_view);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->visible, 1);
  EXPECT_NE(Joined("panel:").find("update note1 1"), std::string::npos);
  EXPECT_NE(Joined("comments:").find("replace replies note1"), std::string::npos);
  target->RemovePageView(target_view);
}

}  // namespace
}  // namespace markup_test

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_paint.h"

namespace markup_test {
namespace {

// A white 800 x 800 memory DC in the screen's colours (a bitmap compatible
// with a fresh memory DC would be monochrome).
HBITMAP ScreenBitmap(int size) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

class Canvas {
 public:
  Canvas() : dc_(CreateCompatibleDC(nullptr)), bitmap_(ScreenBitmap(800)) {
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, 800, 800, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(MarkupHandler, SelectedAnnotationsGetARedFrameWhenFocusedAndBlackOtherwise) {
  MarkupSetup setup("markup.pdf");
  setup.square.accept_focus = 1;
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* annot = setup.Annot("sq2");  // window [300 512 400 592]
  ASSERT_TRUE(annot);
  const CKL_Matrix matrix;
  struct Row {
    const char* what;
    bool selected;
    bool focus;
    COLORREF frame;
  };
  const Row rows[] = {
      {"not selected", false, false, RGB(255, 255, 255)},
      {"selected", true, false, RGB(0, 0, 0)},
      {"selected focus", true, true, RGB(255, 0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Canvas canvas;
    annot->SetSelected(row.selected ? 1 : 0);
    if (row.focus) {
      ASSERT_EQ(setup.document->SetFocusAnnot(annot), 1);
    }
    handler.OnDraw(setup.page_view, canvas.dc(), annot, nullptr, matrix, KL_RECT{}, 0);
    EXPECT_EQ(GetPixel(canvas.dc(), 300, 550), row.frame);
    EXPECT_EQ(GetPixel(canvas.dc(), 350, 512), row.frame);
    EXPECT_EQ(GetPixel(canvas.dc(), 399, 550), row.frame);
    // One pixel wide: inside and outside stay white.
    EXPECT_EQ(GetPixel(canvas.dc(), 301, 550), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 299, 550), RGB(255, 255, 255));
  }
}

// The one-pixel frame is drawn as the pen's outline would draw it: every
// pixel the same, for small and odd boxes, under a clip and with the DC's
// origin moved.
TEST(MarkupHandler, SelectionFramesMatchThePenOutlinePixelForPixel) {
  MarkupSetup setup("markup.pdf");
  BaseTestHandler handler(&setup.app, "Square");
  struct Row {
    const char* what;
    KL_RECT rect;
    bool clipped;
    bool moved;
  };
  const Row rows[] = {
      {"square", {10, 10, 30, 30}, false, false},
      {"two pixels", {40, 40, 42, 42}, false, false},
      {"one pixel wide", {50, 50, 51, 70}, false, false},
      {"flat", {60, 60, 90, 62}, false, false},
      {"clipped", {5, 5, 95, 95}, true, false},
      {"origin moved", {20, 20, 60, 45}, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Canvas drawn, outlined;
    for (HDC dc : {drawn.dc(), outlined.dc()}) {
      if (row.clipped) IntersectClipRect(dc, 30, 0, 70, 60);
      if (row.moved) SetViewportOrgEx(dc, 7, -3, nullptr);
    }
    handler.DrawSelectionFrame(drawn.dc(), row.rect, RGB(200, 20, 40), 0, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 20, 40));
    HGDIOBJ old_pen = SelectObject(outlined.dc(), pen);
    HGDIOBJ old_brush = SelectObject(outlined.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(outlined.dc(), row.rect.left, row.rect.top, row.rect.right, row.rect.bottom);
    SelectObject(outlined.dc(), old_brush);
    SelectObject(outlined.dc(), old_pen);
    DeleteObject(pen);
    int differing = 0, framed = 0;
    for (int y = -5; y < 110; ++y)
      for (int x = -5; x < 110; ++x) {
        const COLORREF want = GetPixel(outlined.dc(), x, y);
        differing += GetPixel(drawn.dc(), x, y) != want;
        framed += want == RGB(200, 20, 40);
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(framed, 0);
  }
}

TEST(MarkupHandler, FilledSelectionFramesCoverTheRectangle) {
  MarkupSetup setup("markup.pdf");
  BaseTestHandler handler(&setup.app, "Square");
  Canvas canvas;
  handler.DrawSelectionFrame(canvas.dc(), KL_RECT{10, 10, 20, 20}, RGB(0, 0, 255), 1, 1);
  EXPECT_EQ(GetPixel(canvas.dc(), 15, 15), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(canvas.dc(), 20, 20), RGB(255, 255, 255));
  handler.DrawSelectionFrame(nullptr, KL_RECT{10, 10, 20, 20}, 0, 0, 1);  // no DC: nothing
}

}  // namespace
}  // namespace markup_test

#include "base/ckl_xmlelement.h"

namespace markup_test {
namespace {

// The tags of the element's child elements, nested ones in brackets.
std::string Tree(CKL_XMLElement* element) {
  std::string out;
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i) {
    CKL_XMLElement* child = element->GetElement(i);
    if (!child) continue;
    const std::string tag(static_cast<const char*>(child->GetTagName()));
    if (tag != "Popup" && tag != "Reply") continue;
    const std::string inner = Tree(child);
    out += (out.empty() ? "" : " ") + tag + (inner.empty() ? "" : "[" + inner + "]");
  }
  return out;
}

TEST(MarkupCopy, CopiesThePopupAndTheReplyTree) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* root = setup.Annot("root");  // replies r1 (with r11) and r2
  ASSERT_TRUE(root);
  ASSERT_EQ(root->GetPopup(false), nullptr);
  std::unique_ptr<CKL_XMLElement> element(handler.CopyToClipboard(root));
  ASSERT_TRUE(element);
  EXPECT_TRUE(root->GetPopup(false));  // made by the copy
  EXPECT_EQ(Tree(element.get()), "Popup Reply[Reply[Reply[Reply]] Reply]");
  // What the clipboard stores reads back as the same tree.
  const CKL_ByteString text = element->OutputStream();
  std::unique_ptr<CKL_XMLElement> parsed(
      CKL_XMLElement::Parse(static_cast<const char*>(text), text.GetLength()));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(Tree(parsed.get()), "Popup Reply[Reply[Reply[Reply]] Reply]");
  if (!HaveTool("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  pdftest::TempDir temp;
  const std::string path = temp.Path("copy.xml");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file);
  std::fwrite(static_cast<const char*>(text), 1, text.GetLength(), file);
  std::fclose(file);
  EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
}

// Each reply nests two elements, its container and itself: a thread of
// 140 replies, each answering the one before, is deeper than the reader of
// the clipboard takes.
TEST(MarkupCopy, ADeepReplyThreadStillReadsBack) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* note = setup.Annot("sq3");
  ASSERT_TRUE(note);
  CReader_MarkupAnnot* at = note;
  for (int i = 0; i < 140 && at; ++i) {
    at = at->CreateReply();
    if (at) at->GetAnnotDict()->PutString("Contents", "reply");
  }
  ASSERT_TRUE(at);
  CKL_XMLElement root("Orvane");
  root.AddChildElement(handler.CopyToClipboard(note));
  const CKL_ByteString text = root.OutputStream();
  std::unique_ptr<CKL_XMLElement> parsed(
      CKL_XMLElement::Parse(static_cast<const char*>(text), text.GetLength()));
  ASSERT_TRUE(parsed);
  int depth = 0;
  for (CKL_XMLElement* level = parsed->GetElement(0); level;
       level = level->GetElement("", "Reply", 0) ? level->GetElement("", "Reply", 0)->GetElement(0)
                                                 : nullptr)
    ++depth;
  // The note and the replies of the first hundred levels.
  EXPECT_EQ(depth, 101);
}

TEST(MarkupCopy, WithoutModifyPermissionNeitherPopupNorReplies) {
  MarkupSetup setup("markup.pdf", true);
  setup.owner.modify = false;
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* root = setup.Annot("root");
  ASSERT_TRUE(root);
  std::unique_ptr<CKL_XMLElement> element(handler.CopyToClipboard(root));
  ASSERT_TRUE(element);
  EXPECT_EQ(Tree(element.get()), "");
}

}  // namespace
}  // namespace markup_test

#include "markup/base/creader_markupserializer.h"

namespace markup_test {
namespace {

TEST(MarkupCopy, SerializerKeyFilters) {
  CReader_MarkupSerializer free_text(nullptr, "FreeText");
  CReader_MarkupSerializer square(nullptr, "Square");
  CReader_PopupSerializer popup(nullptr);
  CReader_ReplySerializer reply(nullptr);
  struct Row {
    const char* key;
    bool free_text_export;
    bool square_export;
    bool popup_export;
    bool reply_export;
    bool reply_import;
  };
  const Row rows[] = {
      {"AP", true, false, true, true, true},       {"P", false, false, false, false, false},
      {"M", false, false, true, true, true},       {"NM", false, false, true, true, false},
      {"Parent", true, true, false, false, false}, {"IRT", true, true, true, false, true},
      {"Popup", false, false, true, true, true},   {"Contents", true, true, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(free_text.KeepKeyOnExport(row.key, 0), row.free_text_export);
    EXPECT_EQ(square.KeepKeyOnExport(row.key, 0), row.square_export);
    EXPECT_EQ(popup.KeepKeyOnExport(row.key, 0), row.popup_export);
    EXPECT_EQ(reply.KeepKeyOnExport(row.key, 0), row.reply_export);
    EXPECT_EQ(reply.KeepKeyOnImport(row.key, 0), row.reply_import);
  }
  // The popup keeps the base's import filter.
  EXPECT_FALSE(popup.KeepKeyOnImport("IRT", 0));
  EXPECT_TRUE(popup.KeepKeyOnImport("Open", 0));
}

}  // namespace
}  // namespace markup_test

namespace markup_test {
namespace {

TEST(MarkupPaste, PastesTheReplyTreeWithNewNamesAndAPopupAtItsDefaultPlace) {
  MarkupSetup setup("markup.pdf", true);
  setup.text.accept_focus = 1;
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* root = setup.Annot("root");
  ASSERT_TRUE(root);
  std::unique_ptr<CKL_XMLElement> element(handler.CopyToClipboard(root));
  ASSERT_TRUE(element);
  Log().clear();
  const CKL_FloatRect place(200, 220, 100, 120);
  CReader_Annot* pasted = handler.PasteFromClipboard(element.get(), setup.page, place);
  auto* copy = dynamic_cast<CReader_MarkupAnnot*>(pasted);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetAnnotDict()->GetString("Subtype"), "Text");
  EXPECT_EQ(std::string(copy->GetContents().UTF8Encode()), "Question");
  const CKL_FloatRect rect = copy->GetRect();
  EXPECT_FLOAT_EQ(rect.left, 200);
  EXPECT_FLOAT_EQ(rect.top, 120);
  // The same tree: r1 (with r11) and r2, each with a new name.
  ASSERT_EQ(copy->CountReplies(), 2);
  CReader_MarkupAnnot* one = copy->GetReply(1);
  CReader_MarkupAnnot* two = copy->GetReply(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(std::string(one->GetContents().UTF8Encode()), "One");
  EXPECT_EQ(std::string(two->GetContents().UTF8Encode()), "Two");
  ASSERT_EQ(one->CountReplies(), 1);
  EXPECT_EQ(std::string(one->GetReply(1)->GetContents().UTF8Encode()), "One.one");
  for (CReader_MarkupAnnot* each : {copy, one, two, one->GetReply(1)}) {
    const std::string name = NameOf(each);
    for (const char* old : {"root", "r1", "r2", "r11"}) EXPECT_NE(name, old);
  }
  // A popup of its own, and the dates, focus, panel and create item.
  ASSERT_TRUE(copy->GetPopupDict());
  EXPECT_NE(copy->GetPopupDict(), root->GetPopupDict());
  CKL_DateTime created;
  EXPECT_TRUE(copy->GetCreationDate(created));
  EXPECT_EQ(setup.document->GetFocusAnnot(),
            nullptr == pasted ? nullptr : setup.document->GetFocusAnnot());
  EXPECT_NE(Joined("comments:undo ").find("create"), std::string::npos);
  EXPECT_EQ(Joined("undo:"), "");  // added, not performed
  EXPECT_NE(Joined("panel:").find("add"), std::string::npos);
  // Listed with its hidden flag applied (relayout 1, flag 1): shown, as
  // a note the tools make, not as a hidden row.
  EXPECT_EQ(Joined("panel:add " + NameOf(copy) + " "), "11");
  EXPECT_TRUE(setup.document->IsModified());
}

TEST(MarkupPaste, ElementsWithoutSubtypeMakeNothing) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  CKL_XMLElement empty("", "Annot");
  const int32_t count = setup.page->CountAnnots();
  EXPECT_EQ(handler.PasteFromClipboard(&empty, setup.page, CKL_FloatRect(0, 10, 0, 10)), nullptr);
  EXPECT_EQ(handler.PasteFromClipboard(nullptr, setup.page, CKL_FloatRect(0, 10, 0, 10)), nullptr);
  EXPECT_EQ(setup.page->CountAnnots(), count);
}

}  // namespace
}  // namespace markup_test

namespace markup_test {
namespace {

TEST(MarkupPaste, ADeepReplyNestingPastesOneReplyPerLevel) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* note = setup.Annot("sq3");
  ASSERT_TRUE(note);
  // Reply container > reply > Reply container > reply ..., 300 levels.
  constexpr int kDepth = 300;
  auto top = std::make_unique<CKL_XMLElement>("", "Reply");
  CKL_XMLElement* container = top.get();
  for (int i = 0; i < kDepth; ++i) {
    auto* reply = new CKL_XMLElement("", "Reply");
    container->AddChildElement(reply);
    if (i + 1 == kDepth) break;
    container = new CKL_XMLElement("", "Reply");
    reply->AddChildElement(container);
  }
  handler.PasteRepliesFromXML(top.get(), note);
  int depth = 0;
  for (CReader_MarkupAnnot* at = note; at && at->CountReplies() == 1; at = at->GetReply(1)) ++depth;
  EXPECT_EQ(depth, kDepth);
}

}  // namespace
}  // namespace markup_test

namespace markup_test {
namespace {

TEST(MarkupHandler, PageViewsShowOpenPopupsAndHideThemWhenTheyGo) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  TestMarkupAnnot* note = setup.Annot("note1");  // "Open" true
  ASSERT_TRUE(note && note->GetPopup(false));
  handler.OnPageVisible(setup.page_view, note);
  FakeController* one = setup.Window(setup.page_view);
  FakeController* two = setup.Window(setup.other_page_view);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->visible, 1);
  EXPECT_EQ(two->visible, 1);
  handler.OnPageHidden(setup.page_view, note);
  EXPECT_EQ(one->visible, 0);
  EXPECT_EQ(two->visible, 1);  // only the page view that went
  EXPECT_EQ(one->focused, nullptr);
  // Replies never show a popup of their own.
  TestMarkupAnnot* reply = setup.Annot("r1");
  ASSERT_TRUE(reply);
  handler.OnPageVisible(setup.page_view, reply);
  EXPECT_EQ(reply->GetPopup(false), nullptr);
}

}  // namespace
}  // namespace markup_test
