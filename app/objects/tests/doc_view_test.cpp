// The document view over a fake view host and page window: its page views,
// finding a page view by rectangle, zooming to a rectangle, navigation
// forwarding, the caret record and the interface's defaults.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_pageviewer.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"

namespace doc_view_test {

using view_test::ViewSetup;
using Lines = std::vector<std::string>;

TEST(DocView, InterfaceDefaultsAnswerNothing) {
  IReader_DocView plain;
  POINT out{5, 6};
  EXPECT_EQ(&plain.ScrollBy(out, 3, 4), &out);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(plain.GetZoom(), 0.0);
  EXPECT_EQ(plain.GetPageView(0), nullptr);
  EXPECT_EQ(plain.CreatePageViewer(nullptr), nullptr);
}

TEST(DocView, WithoutPageWindowEveryForwardAnswersZero) {
  CReader_DocView view;
  POINT out{5, 6};
  view.ScrollBy(out, 3, 4);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(view.GetZoom(), 0.0);
  EXPECT_EQ(view.SetZoom(1, 2.0f, 0, 0), 0);
  EXPECT_EQ(view.ZoomToRect(0, 0, 10, 0, 10), 0);
  EXPECT_EQ(view.ShowPagePosition(0, 1, 1), 0);
  EXPECT_EQ(view.GoToNextPage(), 0);
  EXPECT_EQ(view.GetPageWindowHandle(), nullptr);
  EXPECT_EQ(view.GetCurrentPageView(), nullptr);
  EXPECT_EQ(view.GetPageView(0), nullptr);
  EXPECT_EQ(view.RenderSnapshot(), nullptr);
  EXPECT_EQ(view.GetViewFlag(), 1);
  EXPECT_EQ(view.GetStoredValue(), 0);
}

TEST(DocView, PageViewsOfTheView) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  EXPECT_EQ(s.view.GetDocument(), &s.document);
  CReader_PageView* p2 = s.window.Place(2, 0, 0, 1.0, &s.view);
  CReader_PageView* p0 = s.window.Place(0, 0, 300, 1.0, &s.view);
  EXPECT_EQ(s.view.GetPageCount(), 4);
  EXPECT_EQ(s.view.GetPageView(0), p0);
  EXPECT_EQ(s.view.GetPageView(2), p2);
  EXPECT_EQ(s.view.GetPageView(1), nullptr);  // not laid out
  EXPECT_EQ(s.view.GetPageView(4), nullptr);
  EXPECT_EQ(s.view.GetPageView(-1), nullptr);
  EXPECT_EQ(s.view.HasPageView(p2), 1);
  EXPECT_EQ(s.view.HasPageView(nullptr), 0);
  EXPECT_EQ(s.view.GetPageViewAtPoint(5, 305), p0);
  EXPECT_EQ(s.view.GetPageViewAtPoint(5, 1000), nullptr);
  CPDF_Page core;
  core.Bind(s.document.GetPDFDocument(), s.document.GetPDFDocument()->PageDictAt(2), true);
  EXPECT_EQ(s.view.GetPageViewByCorePage(&core), p2);
  EXPECT_EQ(s.view.GetPageViewByCorePage(nullptr), nullptr);
  s.window.current = 2;
  EXPECT_EQ(s.view.GetCurrentPageView(), p2);

  // Shown page views count from the first page, or from the last.
  EXPECT_EQ(s.view.GetVisiblePageViewCount(), 2);
  EXPECT_EQ(s.view.GetVisiblePageView(0), p0);
  EXPECT_EQ(s.view.GetVisiblePageView(1), p2);
  EXPECT_EQ(s.view.GetVisiblePageView(2), nullptr);
  // The whole list in one pass, in the same order.
  EXPECT_EQ(s.view.GetVisiblePageViews(), (std::vector<CReader_PageView*>{p0, p2}));
  s.window.reverse = 1;
  EXPECT_EQ(s.view.GetVisiblePageView(0), p2);
  EXPECT_EQ(s.view.GetVisiblePageViews(), (std::vector<CReader_PageView*>{p2, p0}));
  s.window.Drop(2);
  EXPECT_EQ(s.view.GetVisiblePageViewCount(), 1);
  EXPECT_EQ(s.view.GetVisiblePageView(0), p0);

  EXPECT_EQ(s.view.RemovePageView(p2), 0);
  EXPECT_EQ(s.view.RemovePageView(p2), 1);  // not listed: the count
  EXPECT_EQ(s.view.GetPageView(2), nullptr);
}

// A window that closes drops its page views first to last: every step must
// leave exactly the later ones listed, in order, and seen by every query.
TEST(DocView, PageViewsRemovedFromTheFrontLeaveTheRestInOrder) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  std::vector<CReader_PageView*> placed;
  for (int32_t i = 0; i < 4; ++i) placed.push_back(s.window.Place(i, 0, 300 * i, 1.0, &s.view));
  ASSERT_EQ(s.view.GetPageViews(), placed);

  std::vector<CReader_PageView*> left = placed;
  uint64_t serial = s.view.GetPageSetSerial();
  auto expect_listed = [&](const std::string& where) {
    // The queries come before GetPageViews, which drops the removed ones
    // for good: they must skip them while they are still held.
    for (CReader_PageView* page_view : placed) {
      const bool listed = std::find(left.begin(), left.end(), page_view) != left.end();
      EXPECT_EQ(s.view.HasPageView(page_view), listed ? 1 : 0) << where;
      EXPECT_EQ(s.view.GetPageView(page_view->GetPageIndex()), listed ? page_view : nullptr)
          << where;
    }
    EXPECT_EQ(s.view.GetPageViews(), left) << where;
    EXPECT_NE(s.view.GetPageSetSerial(), serial) << where;
    serial = s.view.GetPageSetSerial();
  };
  EXPECT_EQ(s.view.RemovePageView(placed[0]), 0);
  left.erase(left.begin());
  expect_listed("first removed");
  // Removed from the middle while one removed from the front is pending.
  EXPECT_EQ(s.view.RemovePageView(placed[1]), 0);
  EXPECT_EQ(s.view.RemovePageView(placed[3]), 1);
  left = {placed[2]};
  expect_listed("middle removed");
  EXPECT_EQ(s.view.RemovePageView(placed[0]), 1);  // not listed any more: the count
  // One added after front removals goes last.
  s.view.AddPageView(placed[0]);
  left.push_back(placed[0]);
  expect_listed("added");
  EXPECT_EQ(s.view.RemovePageView(placed[2]), 0);
  EXPECT_EQ(s.view.RemovePageView(placed[0]), 0);
  left.clear();
  expect_listed("emptied");
  EXPECT_EQ(s.view.GetVisiblePageViewCount(), 0);
}

TEST(DocView, FindPageViewByRectPrefersTheHintThenTheFirstThenTheNearest) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  // Page 0 and page 1 (turned by /Rotate 90: 200 x 300) at zoom 0.5 with
  // cells grown by 4 pixels: cell 0 is (-4, -4)-(154, 104), centre
  // (75, 50); cell 1 is (-4, 126)-(104, 284), centre (50, 205).
  CReader_PageView* p0 = s.window.Place(0, 0, 0, 0.5, &s.view);
  CReader_PageView* p1 = s.window.Place(1, 0, 130, 0.5, &s.view);
  const struct {
    KL_RECT rect;
    CReader_PageView* hint;
    CReader_PageView* found;
  } cases[] = {
      {{10, 10, 10, 10}, p1, p0},      // a point in page 0 only
      {{10, 200, 10, 200}, p0, p1},    // a point in page 1 only
      {{10, 10, 10, 10}, p0, p0},      // the hint holds it
      {{60, 115, 60, 115}, p1, p0},    // between the pages, nearer page 0's centre
      {{0, 124, 0, 124}, p0, p1},      // nearer page 1's centre
      {{0, 90, 20, 140}, p1, p1},      // meets both: the hint
      {{20, 140, 0, 90}, p1, p1},      // the same, not normalised
      {{100, 90, 120, 110}, p1, p0},   // meets page 0 only
      {{300, 300, 400, 400}, p0, p1},  // meets none: the nearer centre
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.left) + "," + std::to_string(c.rect.top));
    EXPECT_EQ(s.view.FindPageViewByRect(c.rect, c.hint), c.found);
  }
}

TEST(DocView, FindPageViewByRectTakesTheLaterOnEqualDistance) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  // Two cells of page 0's size (158 x 108), centres (75, 50) and (75, 170).
  CReader_PageView* p0 = s.window.Place(0, 0, 0, 0.5, &s.view);
  CReader_PageView* p2 = s.window.Place(2, 0, 120, 0.5, &s.view);
  // Between the cells (104 .. 116): y 110 is as far from both centres.
  EXPECT_EQ(s.view.FindPageViewByRect(KL_RECT{75, 110, 75, 110}, p0), p2);
  EXPECT_EQ(s.view.FindPageViewByRect(KL_RECT{500, 110, 500, 110}, p0), p2);
  EXPECT_EQ(s.view.FindPageViewByRect(KL_RECT{75, 109, 75, 109}, p2), p0);
}

TEST(DocView, ZoomToRectFitsTheRectangleUpTo6400Percent) {
  const struct {
    double zoom;
    int32_t answer;
    Lines log;
  } cases[] = {
      {20.0, 0, {}},  // 20 x 4 = 80 > 64
      {16.0, 1, {"zoom 1 64", "centre 0 120 142.5"}},
      {2.0, 1, {"zoom 1 8", "centre 0 120 142.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    ViewSetup s;
    ASSERT_TRUE(s.parser);
    s.window.zoom = c.zoom;
    // Client 800 x 600; page 0 at (0, 0) scale 2: a rectangle of 200 x 150
    // pixels, page (70, 105)-(170, 180), fits four times.
    CReader_PageView* pv = s.window.Place(0, 0, 0, 2.0, &s.view);
    CKL_FloatRect quarter;
    pv->DeviceRectToPage(100, 100, 300, 250, &quarter);
    EXPECT_EQ(s.view.ZoomToRect(0, quarter.left, quarter.right, quarter.bottom, quarter.top),
              c.answer);
    EXPECT_EQ(s.window.log, c.log);
    EXPECT_EQ(s.window.zoom, c.answer ? c.zoom * 4 : c.zoom);
  }
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  s.window.Place(0, 0, 0, 1.0, &s.view);
  EXPECT_EQ(s.view.ZoomToRect(0, 100, 100, 50, 150), 0);  // no width
  EXPECT_EQ(s.view.ZoomToRect(0, 100, 150, 80, 80), 0);   // no height
  EXPECT_EQ(s.view.ZoomToRect(1, 100, 150, 80, 120), 0);  // page without page view
  EXPECT_TRUE(s.window.log.empty());
}

TEST(DocView, NavigationGoesThroughThePageWindowAndTheHost) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  CReader_PageView* p1 = s.window.Place(1, 0, 0, 1.0, &s.view);
  const std::string ref =
      std::to_string(s.document.GetPDFDocument()->PageDictAt(1)->GetObjNum()) + " 0 R";
  s.view.SetLayoutPosition(4);
  s.view.SetLayoutPosition(-1);
  s.view.SetLayoutPosition(3);
  EXPECT_EQ(s.view.GoToPageWithZoom(1, 1, 2.5f), 1);
  EXPECT_EQ(s.view.GoToPageWithZoom(3, 1, 2.5f), 0);
  EXPECT_EQ(s.view.ShowPagePosition(7, 10, 20), 1);
  s.view.CenterPagePoint(1, 5, 6);
  s.host.go_first = 1;
  s.view.CenterPagePoint(1, 5, 6);
  CPDF_Page core;
  core.Bind(s.document.GetPDFDocument(), s.document.GetPDFDocument()->PageDictAt(1), true);
  EXPECT_EQ(s.view.ShowPageOf(&core), 1);
  EXPECT_EQ(s.window.log,
            (Lines{"set position 3", "go to 1 [" + ref + " /XYZ 2.5]", "position 0 10 20",
                   "centre 1 5 6", "centre 1 5 6", "go to 1 null"}));
  EXPECT_EQ(s.host.log, (Lines{"host go to 1 null"}));

  // A destination array naming page 1 goes to the host with its array.
  CPDF_Array* array = CPDF_Array::Create();
  array->AppendReference(s.document.GetPDFDocument()->GetObjectTable(),
                         s.document.GetPDFDocument()->PageDictAt(1)->GetObjNum());
  array->AppendName("Fit");
  s.host.log.clear();
  EXPECT_EQ(s.view.GoToDest(CPDF_Dest(array)), 1);
  EXPECT_EQ(s.host.log, (Lines{"host go to 1 [" + ref + " /Fit]"}));
  array->Release();
  (void)p1;
}

TEST(DocView, CaretRecordFollowsShowAndHide) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  s.window.Place(0, 0, 0, 1.0, &s.view);
  s.view.ShowCaretAt(0, 30, 31, 100, 112);
  CReader_CaretRecord* caret = s.view.GetCaretRecord();
  EXPECT_EQ(caret->page_index, 0);
  EXPECT_EQ(caret->visible, 1);
  EXPECT_EQ(caret->rect.top, 112);
  s.view.HideCaret();
  EXPECT_EQ(caret->visible, 0);
  // Without a window the caret cannot be placed: the record stays.
  CPDF_Page core;
  core.Bind(s.document.GetPDFDocument(), s.document.GetPDFDocument()->PageDictAt(0), true);
  s.view.SetCaret(&core, 1, 1, 2, 3, 4, 77);
  EXPECT_EQ(caret->owner, 0);
  s.view.SetCaret(nullptr, 1, 1, 2, 3, 4, 77);
  EXPECT_EQ(caret->owner, 0);
}

TEST(DocView, NotifyAnnotsCountsEveryAnnotation) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  s.window.Place(0, 0, 0, 1.0, &s.view);
  view_test::FakeAnnot a("a", "Square", kReaderAnnotKindOther);
  view_test::FakeAnnot b("b", "Square", kReaderAnnotKindOther);
  a.SetOwnerPage(s.document.GetPage(0));
  CReader_Annot* list[] = {&a, &b, nullptr};
  EXPECT_EQ(s.view.NotifyAnnots(list, 3, 9), 3);
  EXPECT_EQ(s.view.NotifyAnnots(nullptr, 0, 9), 0);
}

TEST(DocView, ScrollAnnotIntoViewCentresOnTheAnnotationsCorner) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  app_test::AppFixture f;
  view_test::FakeRouter router;
  f.app.SetAnnotEventRouter(&router);
  s.window.Place(0, 0, 0, 1.0, &s.view);
  view_test::FakeAnnot annot("a", "Square", kReaderAnnotKindOther);
  view_test::FakeAnnot stray("b", "Square", kReaderAnnotKindOther);
  annot.SetOwnerPage(s.document.GetPage(0));
  stray.SetOwnerPage(s.document.GetPage(3));
  router.boxes[&annot] = RECT{10, 20, 50, 60};
  EXPECT_EQ(s.view.ScrollAnnotIntoView(&annot), 1);
  EXPECT_EQ(s.view.ScrollAnnotIntoView(&stray), 0);
  EXPECT_EQ(s.window.log, (Lines{"centre 0 30 210"}));
}

}  // namespace doc_view_test

namespace doc_view_test {

class RecordingActionHandler : public IReader_ActionHandler {
 public:
  void Release() override {}
  int32_t DoAction(const CPDF_Action&, CReader_Document*, CReader_DocView*, int32_t) override {
    return Record("action");
  }
  int32_t RunDocJavaScript(const CPDF_Action&, CKL_WideString, CReader_Document*,
                           intptr_t) override {
    return Record("doc script");
  }
  int32_t DoBookmarkAction(const CPDF_Bookmark* bookmark, const CPDF_Action& action, int32_t value,
                           CReader_Document* document, CReader_DocView* view) override {
    this->bookmark = bookmark;
    this->action = action.GetDict();
    this->value = value;
    this->document = document;
    this->view = view;
    return Record("bookmark");
  }
  int32_t DoDocumentAction(const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return Record("document");
  }
  int32_t DoScreenAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                         CReader_Annot*) override {
    return Record("screen");
  }
  int32_t DoLinkAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return Record("link");
  }
  int32_t DoFieldAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                        CPDF_Field*, CReader_FieldEventData*) override {
    return Record("field");
  }
  int32_t RunFieldJavaScript(const CPDF_Action&, int32_t, CReader_Document*, CPDF_Field*,
                             CReader_FieldEventData*) override {
    return Record("field script");
  }

  int32_t Record(const char* name) {
    calls.push_back(name);
    return 1;
  }
  Lines calls;
  const CPDF_Bookmark* bookmark = reinterpret_cast<const CPDF_Bookmark*>(1);
  CPDF_Dictionary* action = nullptr;
  int32_t value = 0;
  CReader_Document* document = nullptr;
  CReader_DocView* view = nullptr;
};

TEST(DocView, DoActionRunsTheActionAsABookmarkOfThisView) {
  ViewSetup s;
  ASSERT_TRUE(s.parser);
  app_test::AppFixture f;
  CPDF_Dictionary* action = CPDF_Dictionary::Create();
  action->PutName("S", "GoTo");
  EXPECT_EQ(s.view.DoAction(action), 0);  // no action handler installed
  RecordingActionHandler handler;
  f.app.SetActionHandler(&handler);
  EXPECT_EQ(s.view.DoAction(nullptr), 0);
  EXPECT_EQ(s.view.DoAction(action), 1);
  EXPECT_EQ(handler.calls, (Lines{"bookmark"}));
  EXPECT_EQ(handler.bookmark, nullptr);
  EXPECT_EQ(handler.action, action);
  EXPECT_EQ(handler.value, 3);
  EXPECT_EQ(handler.document, &s.document);
  EXPECT_EQ(handler.view, &s.view);
  f.app.SetActionHandler(nullptr);
  action->Release();
}

}  // namespace doc_view_test
