#include <algorithm>
#include <string>
#include <vector>

#include "annot/tests/annot_router_fakes.h"
#include "app/objects/document/creader_page.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_dictionary.h"

namespace {

using router_test::NameOf;
using router_test::RouterSetup;
using router_test::TestGroupProvider;
using router_test::TestHandler;

bool Logged(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

// An XFA widget's object: a form object and no core annotation.
class XFAAnnot : public view_test::FakeAnnot {
 public:
  XFAAnnot() : FakeAnnot("xfa", "XFAWidget", kReaderAnnotKindWidget) {}
  void* GetFormObject() override { return this; }
};

TEST(AnnotRouterTest, LaterHandlerOfATypeWinsTheMapWhileCachedAnnotsKeepTheFirst) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  CReader_Annot* square = setup.Annot("square");
  EXPECT_EQ(setup.router.GetHandler(square), &setup.square);

  TestHandler later("Square", &setup.log);
  setup.router.RegisterHandler(&later);
  EXPECT_EQ(setup.router.CountHandlers(), 4);
  EXPECT_EQ(setup.router.GetHandlerAt(0), &setup.square);
  EXPECT_EQ(setup.router.GetHandlerAt(3), &later);
  EXPECT_EQ(setup.router.GetHandlerByType("Square"), &later);
  EXPECT_EQ(setup.router.GetHandler(square), &setup.square);

  // A new Square is made by the later handler and keeps it.
  setup.log.clear();
  CReader_Annot* made = setup.page->CreateAnnot("Square", CKL_FloatRect(10, 30, 10, 30));
  ASSERT_TRUE(made);
  EXPECT_EQ(setup.router.GetHandler(made), &later);
  EXPECT_EQ(setup.log.front(), "Square:new ?");
  // The page releases `made` through `later` before `later` goes.
  const std::string made_name = NameOf(made);
  setup.first.reset();
  setup.second.reset();
  setup.document.reset();
  EXPECT_TRUE(Logged(setup.log, "Square:release " + made_name));
}

TEST(AnnotRouterTest, HandlerByTypeMatchesTheWholeNameExactly) {
  RouterSetup setup;
  const struct {
    CKL_ByteString type;
    CReader_AnnotHandler* expected;
  } cases[] = {
      {"Square", &setup.square},
      {"Ink", &setup.ink},
      {"Stamp", &setup.stamp},
      {"square", nullptr},
      {"Squar", nullptr},
      {"Squares", nullptr},
      {"", nullptr},
      {CKL_ByteString("Ink\0", 4), nullptr},
      {"Text", nullptr},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(setup.router.GetHandlerByType(each.type), each.expected)
        << "type \"" << static_cast<const char*>(each.type) << "\" of length "
        << each.type.GetLength();
  }
}

TEST(AnnotRouterTest, LoadingAndReleasingGoThroughTheHandlers) {
  std::vector<std::string> log;
  {
    RouterSetup setup;
    ASSERT_TRUE(setup.document);
    log = setup.log;
    for (const char* entry : {"Square:new square", "Ink:new ink", "Stamp:new stamp",
                              "Square:loaded square", "Ink:loaded layer"})
      EXPECT_TRUE(Logged(log, entry)) << entry;
    setup.log.clear();
    setup.first.reset();
    setup.second.reset();
    setup.document.reset();
    log = setup.log;
  }
  // OnRelease comes before ReleaseAnnot.
  const auto on_release = std::find(log.begin(), log.end(), "Ink:on-release ink");
  const auto release = std::find(log.begin(), log.end(), "Ink:release ink");
  ASSERT_NE(on_release, log.end());
  ASSERT_NE(release, log.end());
  EXPECT_LT(on_release, release);
}

TEST(AnnotRouterTest, UnhandledSubtypeIsAPlainBaseAnnotMeasuredByItsRect) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  CReader_Annot* circle = setup.Annot("circle");
  ASSERT_TRUE(circle);
  EXPECT_NE(dynamic_cast<CReader_BaseAnnot*>(circle), nullptr);
  EXPECT_EQ(setup.router.GetHandler(circle), nullptr);
  // [110 200 170 260] on a 300-point page, one pixel per point.
  const RECT box = setup.router.GetViewBBox(setup.page_view, circle);
  EXPECT_EQ(box.left, 110);
  EXPECT_EQ(box.top, 40);
  EXPECT_EQ(box.right, 170);
  EXPECT_EQ(box.bottom, 100);
  // No event handler: not hit, no focus, no selection.
  EXPECT_EQ(setup.router.HitTest(setup.page_view, circle, POINT{140, 70}), 0);
  EXPECT_EQ(setup.document->SetFocusAnnot(circle), 0);
  setup.router.SelectAnnotsInRect(setup.page_view, KL_RECT{100, 30, 180, 110});
  EXPECT_EQ(setup.Selected(), "");
  EXPECT_EQ(setup.router.CanSelectAnnot(circle), 0);
}

TEST(AnnotRouterTest, CreatedAnnotGetsNameFlagsAndDateThatASaveKeeps) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  setup.log.clear();
  // "Circle" has no handler: the router's own set-up still runs.
  CReader_Annot* circle = setup.page->CreateAnnot("Circle", CKL_FloatRect(200, 240, 20, 40));
  CReader_Annot* square = setup.page->CreateAnnot("Square", CKL_FloatRect(240, 280, 20, 40));
  ASSERT_TRUE(circle && square);
  EXPECT_TRUE(Logged(setup.log, "Square:created named " + NameOf(square)));

  pdftest::TempDir temp;
  const std::string path = temp.Path("created.pdf");
  ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  for (CReader_Annot* annot : {circle, square}) {
    const uint32_t objnum = annot->GetCoreAnnot()->GetAnnotDict()->GetObjNum();
    SCOPED_TRACE(objnum);
    const std::string json =
        pdftest::Shell("qpdf --json=2 --json-key=qpdf --json-object=" + std::to_string(objnum) +
                       " " + pdftest::Quote(path));
    if (json.empty()) GTEST_SKIP() << "qpdf is missing";
    EXPECT_NE(json.find("\"/NM\": \"u:"), std::string::npos) << json;
    EXPECT_NE(json.find("\"/F\": 0"), std::string::npos) << json;
    EXPECT_NE(json.find("\"/M\": \"u:D:"), std::string::npos) << json;
  }
}

TEST(AnnotRouterTest, EventHandlerFollowsTheGroupRules) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  CReader_Annot* square = setup.Annot("square");
  CReader_Annot* ink = setup.Annot("ink");
  CReader_Annot* stamp = setup.Annot("stamp");
  CReader_Annot* layer = setup.Annot("layer");
  TestGroupProvider provider;
  provider.groups[square] = {ink, stamp};
  setup.router.SetGroupProvider(&provider);

  EXPECT_EQ(setup.router.GetEventHandler(ink), &setup.ink);
  EXPECT_EQ(setup.router.GetEventHandler(layer), &setup.ink);  // ungrouped

  struct Case {
    const char* name;
    void (*arrange)(TestGroupProvider&, RouterSetup&);
  };
  const Case cases[] = {
      {"inactive group member",
       [](TestGroupProvider& p, RouterSetup& s) { p.inactive.insert(s.Annot("ink")); }},
      {"head refuses", [](TestGroupProvider&,
                          RouterSetup& s) { s.square.refuse_handle.insert(s.Annot("square")); }},
      {"a member refuses",
       [](TestGroupProvider&, RouterSetup& s) { s.stamp.refuse_handle.insert(s.Annot("stamp")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGroupProvider fresh = provider;
    setup.square.refuse_handle.clear();
    setup.stamp.refuse_handle.clear();
    c.arrange(fresh, setup);
    setup.router.SetGroupProvider(&fresh);
    EXPECT_EQ(setup.router.GetEventHandler(ink), nullptr);
    EXPECT_EQ(setup.router.HitTest(setup.page_view, ink, POINT{240, 70}), 0);
  }
  // Grouped without a head.
  TestGroupProvider headless;
  headless.headless.insert(ink);
  setup.router.SetGroupProvider(&headless);
  EXPECT_EQ(setup.router.GetEventHandler(ink), nullptr);
  // Ungrouped, refused by its own handler.
  setup.router.SetGroupProvider(nullptr);
  setup.ink.refuse_handle.insert(ink);
  EXPECT_EQ(setup.router.GetEventHandler(ink), nullptr);
  // But it is still drawn through its handler.
  EXPECT_EQ(setup.router.GetHandler(ink), &setup.ink);
}

TEST(AnnotRouterTest, FocusSetsTheAnnotationSelectionAndTheStoredValue) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  CReader_Document* document = setup.document.get();
  CReader_Annot* square = setup.Annot("square");
  CReader_Annot* stamp = setup.Annot("stamp");

  EXPECT_EQ(document->SetFocusAnnot(square), 1);
  CKL_ByteString selection;
  EXPECT_EQ(document->GetSelectionName(selection), "Annotation");
  EXPECT_EQ(document->GetStoredValue(), reinterpret_cast<intptr_t>(square));

  // Refused focus: 0, and the stored value is cleared with the old focus.
  setup.stamp.take_focus = 0;
  EXPECT_EQ(document->SetFocusAnnot(stamp), 0);
  EXPECT_EQ(document->GetFocusAnnot(), nullptr);
  EXPECT_EQ(document->GetStoredValue(), 0);

  // A kind that is not selectable takes the focus without the selection.
  document->ClearSelection(1);
  setup.stamp.take_focus = 1;
  setup.stamp.selectable = 0;
  EXPECT_EQ(document->SetFocusAnnot(stamp), 1);
  EXPECT_EQ(document->GetSelectionName(selection), "");
  EXPECT_EQ(document->GetStoredValue(), reinterpret_cast<intptr_t>(stamp));
  EXPECT_EQ(document->KillFocus(), 1);
  EXPECT_EQ(document->GetStoredValue(), 0);
}

TEST(AnnotRouterTest, FocusChangesAtXFAWidgetsAskTheXFAWidgetHandler) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  XFAAnnot widget;
  CReader_Annot* square = setup.Annot("square");
  EXPECT_EQ(setup.router.CanChangeFocus(&widget, square), 1);  // no such handler
  EXPECT_EQ(setup.router.GetHandler(&widget), nullptr);

  TestHandler xfa(kXFAWidgetType, &setup.log);
  xfa.change_focus = 0;
  xfa.xfa_old = square;
  xfa.xfa_new = &widget;
  setup.router.RegisterHandler(&xfa);
  EXPECT_EQ(setup.router.GetHandler(&widget), &xfa);
  setup.log.clear();
  EXPECT_EQ(setup.router.CanChangeFocus(&widget, square), 0);
  // Asked with (old, new).
  EXPECT_EQ(setup.log, std::vector<std::string>{"XFAWidget:can-change-focus 11"});
  EXPECT_EQ(setup.router.CanChangeFocus(square, setup.Annot("stamp")), 1);
}

TEST(AnnotRouterTest, DeselectOthersKeepsTheGroupOfTheKeptAnnot) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  IReader_Document* document = setup.document.get();
  CReader_Annot* square = setup.Annot("square");
  CReader_Annot* ink = setup.Annot("ink");
  CReader_Annot* hidden = setup.Annot("hidden");
  CReader_Annot* stamp = setup.Annot("stamp");
  TestGroupProvider provider;
  provider.groups[square] = {hidden, ink};
  setup.router.SetGroupProvider(&provider);

  setup.router.SelectAnnot(document, stamp);
  setup.router.SelectAnnot(document, hidden);  // the whole group, head first
  EXPECT_EQ(setup.Selected(), "stamp square hidden ink");

  setup.router.DeselectOthers(document, hidden);
  EXPECT_EQ(setup.Selected(), "square hidden ink");

  setup.router.SelectAnnot(document, stamp);
  setup.router.DeselectOthers(document, stamp);
  EXPECT_EQ(setup.Selected(), "stamp");

  setup.router.SelectAnnot(document, ink);
  setup.router.DeselectAnnot(document, hidden);  // members, then the head
  EXPECT_EQ(setup.Selected(), "stamp");
  setup.router.SetGroupProvider(nullptr);
}

TEST(AnnotRouterTest, ShiftExtensionSelectsHandledAnnotsMeetingTheUnion) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  IReader_Document* document = setup.document.get();
  setup.router.SelectAnnot(document, setup.Annot("square"));
  setup.router.ExtendSelection(setup.page_view);  // one selected: nothing
  EXPECT_EQ(setup.Selected(), "square");

  // square [20 200 80 260] and stamp [150 120 280 170]: the union holds the
  // ink (handled) and the circle and free text (no handler).
  setup.router.SelectAnnot(document, setup.Annot("stamp"));
  setup.router.ExtendSelection(setup.page_view);
  EXPECT_EQ(setup.Selected(), "square stamp ink");
}

TEST(AnnotRouterTest, SelectAnnotsInRectFocusesTheFirstAndSelectsAllItMeets) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  // Client rectangle over the top row and the stamp; the circle has no
  // handler and the refused ink no event handler.
  setup.ink.refuse_handle.insert(setup.Annot("ink"));
  setup.router.SelectAnnotsInRect(setup.page_view, KL_RECT{0, 30, 300, 150});
  EXPECT_EQ(setup.Selected(), "square stamp");
  EXPECT_EQ(setup.document->GetFocusAnnot(), setup.Annot("square"));
  CKL_ByteString selection;
  EXPECT_EQ(setup.document->GetSelectionName(selection), "Annotation");
  // Already selected annotations are left as they are.
  setup.log.clear();
  setup.router.SelectAnnotsInRect(setup.page_view, KL_RECT{0, 30, 300, 150});
  EXPECT_EQ(setup.Selected(), "square stamp");
}

TEST(AnnotRouterTest, LockedOrUndeletableAnnotsRefuseSelectionAndDeletion) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  CReader_Annot* square = setup.Annot("square");
  CReader_Annot* stamp = setup.Annot("stamp");
  EXPECT_EQ(setup.router.CanSelectAnnot(square), 1);
  square->GetCoreAnnot()->GetAnnotDict()->PutInteger("F", 4 | 0x80);
  EXPECT_EQ(setup.router.CanSelectAnnot(square), 0);
  setup.stamp.selectable = 0;
  EXPECT_EQ(setup.router.CanSelectAnnot(stamp), 0);

  IReader_Document* document = setup.document.get();
  setup.router.SelectAnnot(document, square);
  setup.router.SelectAnnot(document, stamp);
  EXPECT_EQ(setup.router.CanHandleSelection(document), 1);
  setup.stamp.refuse_delete.insert(stamp);
  EXPECT_EQ(setup.router.CanHandleSelection(document), 0);
  setup.router.SelectAnnot(document, setup.Annot("circle"));  // no handler
  setup.stamp.refuse_delete.clear();
  EXPECT_EQ(setup.router.CanHandleSelection(document), 0);
}

TEST(AnnotRouterTest, SelectionNotificationsReachTheHandlers) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  setup.log.clear();
  setup.router.SelectAnnot(setup.document.get(), setup.Annot("square"));
  setup.router.DeselectOnOtherPages(setup.document.get(), setup.page);
  setup.router.DeselectOnPage(setup.document.get(), setup.page);
  EXPECT_EQ(setup.log,
            (std::vector<std::string>{"Square:selected square", "Square:deselected square"}));
}

// Records the operations as "begin <code>" and "end <code>".
class OperationLog : public CReader_AnnotOperationListener {
 public:
  explicit OperationLog(std::vector<std::string>* log) : log_(log) {}
  void OnBeginOperation(IReader_Document*, int32_t code) override {
    log_->push_back("begin " + std::to_string(code));
  }
  void OnEndOperation(IReader_Document*, int32_t code) override {
    log_->push_back("end " + std::to_string(code));
  }

 private:
  std::vector<std::string>* log_;
};

TEST(AnnotRouterTest, OperationListenersHearEachOperationOnce) {
  CReader_AnnotCapture router(nullptr, nullptr);
  std::vector<std::string> log;
  OperationLog a(&log), b(&log);
  router.AddOperationListener(&a);
  router.AddOperationListener(&b);
  app_test::FakeDocument doc1, doc2;
  router.EndOperation();  // nothing current
  router.BeginOperation(&doc1, kAnnotOperationAlign);
  router.BeginOperation(&doc1, kAnnotOperationAlign);  // same pair
  router.BeginOperation(&doc2, kAnnotOperationAlign);
  router.EndOperation();
  router.EndOperation();
  EXPECT_EQ(log, (std::vector<std::string>{"begin 1", "begin 1", "begin 1", "begin 1", "end 1",
                                           "end 1"}));
}

TEST(AnnotRouterTest, PageLifecycleReachesEveryHandledAnnotOfThePage) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  struct Case {
    void (CReader_AnnotCapture::*hook)(CReader_PageView*);
    const char* operation;
  };
  const Case cases[] = {
      {&CReader_AnnotCapture::OnPageViewOpened, "view-opened"},
      {&CReader_AnnotCapture::OnPageViewClosing, "view-closed"},
      {&CReader_AnnotCapture::OnPageBecameVisible, "visible"},
      {&CReader_AnnotCapture::OnPageBecameInvisible, "hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    setup.log.clear();
    (setup.router.*c.hook)(setup.page_view);
    const std::string op = c.operation;
    EXPECT_EQ(setup.log,
              (std::vector<std::string>{"Square:" + op + " square", "Ink:" + op + " ink",
                                        "Stamp:" + op + " stamp", "Square:" + op + " hidden",
                                        "Ink:" + op + " layer"}));
  }
}

TEST(AnnotRouterTest, MouseOperationsThatOnlyForwardUseTheEventHandler) {
  RouterSetup setup;
  ASSERT_TRUE(setup.document);
  CReader_Annot* square = setup.Annot("square");
  CReader_Annot* circle = setup.Annot("circle");
  const POINT point{50, 70};
  setup.log.clear();
  setup.router.OnMouseEnter(setup.page_view, square);
  setup.router.OnMouseExit(setup.page_view, square);
  EXPECT_EQ(setup.router.OnLButtonDblClk(setup.page_view, square, 1, point), 1);
  EXPECT_EQ(setup.router.OnMouseWheel(setup.page_view, square, 0, 120, point), 1);
  EXPECT_EQ(setup.log, (std::vector<std::string>{"Square:enter square", "Square:exit square",
                                                 "Square:dblclk square", "Square:wheel square"}));
  // Without an event handler the tool gets the event.
  EXPECT_EQ(setup.router.OnLButtonDblClk(setup.page_view, circle, 1, point), 0);
  EXPECT_EQ(setup.router.OnMouseWheel(setup.page_view, circle, 0, 120, point), 0);
  EXPECT_EQ(setup.router.OnRButtonDblClk(setup.page_view, circle, 2, point), 0);
}

TEST(AnnotRouterTest, DragOutlineBelongsToOnePageView) {
  CReader_AnnotCapture router(nullptr, nullptr);
  auto* a = reinterpret_cast<CReader_PageView*>(0x10);
  auto* b = reinterpret_cast<CReader_PageView*>(0x20);
  const CReader_DragOutline& outline = router.GetDragOutline();
  EXPECT_TRUE(outline.IsEmpty());
  router.SetDragRect(a, KL_RECT{1, 2, 3, 4});
  router.SetDragRect(a, KL_RECT{5, 6, 7, 8});
  EXPECT_EQ(outline.GetPageView(), a);
  EXPECT_EQ(outline.GetBorderPath().GetPointCount(), 10);
  EXPECT_EQ(outline.GetFillPath().GetPointCount(), 10);

  router.AddDragPoint(b, POINT{9, 9}, KL_PT_MOVETO, kDragOutlineFillPath);  // clears first
  router.AddDragPoint(b, POINT{19, 9}, KL_PT_LINETO, kDragOutlineBorderPath);
  router.AddDragPoint(b, POINT{19, 19}, KL_PT_LINETO, kDragOutlineBothPaths);
  EXPECT_EQ(outline.GetPageView(), b);
  EXPECT_EQ(outline.GetFillPath().GetPointCount(), 2);
  EXPECT_EQ(outline.GetBorderPath().GetPointCount(), 2);
  EXPECT_EQ(outline.GetBorderPath().GetFlag(0), KL_PT_LINETO);
  EXPECT_EQ(outline.GetFillPath().GetPointX(1), 19.0f);

  router.ClearDragOutline();
  EXPECT_TRUE(outline.IsEmpty());
  EXPECT_EQ(outline.GetPageView(), nullptr);
}

}  // namespace
