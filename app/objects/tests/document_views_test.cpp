// The document with views: the current view's operations, the page windows
// kept in step with page operations (layout, shown page, caret, repaint),
// busy views, and the commands the document sends to its views' windows.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/document_fakes.h"
#include "app/objects/tests/open_owner.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "pdf/document/cpdf_document.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"

namespace document_views_test {

using app_test::Log;
using app_test::Trace;
using Events = std::vector<std::string>;
using document_fakes::FakeAnnot;
using document_fakes::FakePageWindow;
using document_fakes::FakeViewHost;
using document_fakes::RecordingRouter;

// A view: its page window, its host and the view object, added to the
// document.
struct View {
  View(const std::string& name, CReader_Document* document, bool with_window = true)
      : window(name), host(name, with_window ? &window : nullptr), view(&host) {
    document->AddView(&view);
  }
  FakePageWindow window;
  FakeViewHost host;
  CReader_DocView view;
};

class FakeOwner : public app_test::OpenOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
};

struct ViewsFixture : app_test::AppFixture {
  ViewsFixture() : parser(pdftest::Open(pdftest::Fixture("five.pdf"))) {
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser ? parser->GetDocument() : nullptr);
  }
  std::vector<std::string> TakeTrace() {
    std::vector<std::string> out;
    out.swap(Trace());
    return out;
  }
  std::unique_ptr<CPDF_Parser> parser;
  FakeOwner owner;
  std::unique_ptr<CReader_Document> document;
};

TEST(DocumentViewsTest, PageOperationsKeepEveryPageWindowInStep) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  View one("one", &doc), two("two", &doc), bare("bare", &doc, false);
  doc.SetCurrentView(&one.view);
  EXPECT_EQ(bare.view.GetDocument(), &doc);
  auto b = pdftest::Open(pdftest::Fixture("b.pdf"));
  CReader_Document source(nullptr);
  source.Initialize(b->GetDocument());
  CKL_DWordArray list;
  list.Add(0);
  f.TakeTrace();

  struct Case {
    const char* what;
    std::function<int32_t()> run;
    Events events;
  };
  const Case cases[] = {
      {"insert shows the first new page",
       [&] { return doc.InsertPages(2, &source, &list); },
       {"one:save position", "one:insert 2 1", "two:insert 2 1", "one:go to 2"}},
      {"insert keeping the position",
       [&] {
         doc.BeforeInsertPages(0, 1);
         return doc.AfterInsertPages(0, 1, 1);
       },
       {"one:save position", "one:insert 0 1", "two:insert 0 1", "one:restore position"}},
      {"exchange shows page a",
       [&] { return doc.ExchangePages(3, 1); },
       {"one:swap 3 1", "two:swap 3 1", "one:go to 3"}},
      {"replace repaints",
       [&] { return doc.ReplacePages(1, &source, &list); },
       {"one:replace 1 1", "two:replace 1 1", "one:repaint", "two:repaint"}},
      {"reload shows the page",
       [&] { return doc.ReloadPage(4); },
       {"one:reload 4", "two:reload 4", "one:go to 4"}},
      {"rotation reloads silently",
       [&] { return doc.SetPageRotation(0, 1); },
       {"one:reload 0", "two:reload 0", "one:go to 0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(), 1) << c.what;
    EXPECT_EQ(f.TakeTrace(), c.events) << c.what;
  }
}

TEST(DocumentViewsTest, DeletingClampsEveryViewsCurrentPage) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  View one("one", &doc), two("two", &doc);
  doc.SetCurrentView(&two.view);
  one.window.current_page = 4;  // beyond the three pages left
  two.window.current_page = 1;
  f.TakeTrace();
  ASSERT_EQ(doc.DeletePages(2, 2), 1);
  EXPECT_EQ(f.TakeTrace(), (Events{"one:remove 2 2", "two:remove 2 2", "one:go to 2"}));
}

TEST(DocumentViewsTest, PageOperationsClearTheCaretOfEveryView) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  View one("one", &doc);
  CReader_CaretRecord* caret = one.view.GetCaretRecord();
  caret->page_index = 3;
  caret->visible = 1;
  caret->owner = 7;
  ASSERT_EQ(doc.ExchangePages(0, 1), 1);
  EXPECT_EQ(caret->page_index, 0);
  EXPECT_EQ(caret->visible, 0);
  EXPECT_EQ(caret->owner, 0);
}

TEST(DocumentViewsTest, RepaintingSelectionChangesAndBusyViews) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  View one("one", &doc), two("two", &doc), bare("bare", &doc, false);
  f.TakeTrace();
  EXPECT_EQ(doc.RepaintViews(&one.view), 3);
  EXPECT_EQ(f.TakeTrace(), (Events{"two:repaint"}));
  EXPECT_EQ(doc.RepaintViews(nullptr), 3);
  EXPECT_EQ(f.TakeTrace(), (Events{"one:repaint", "two:repaint"}));

  EXPECT_EQ(doc.IsAnyViewBusy(), 0);
  two.window.busy = 1;
  EXPECT_EQ(doc.IsAnyViewBusy(), 1);

  struct Handler : CReader_SelectionHandler {
    CKL_ByteString GetName() override { return "Sel"; }
    void OnDeselect(IReader_Document*, void*, int32_t) override { Log("deselect"); }
  } handler;
  f.app.RegisterSelectionHandler(&handler);
  int data = 0;
  // Leaving a view without page window keeps the selection.
  doc.SetCurrentView(&bare.view);
  ASSERT_EQ(doc.SetSelection("Sel", &data), 1);
  doc.SetCurrentView(&one.view);
  EXPECT_EQ(f.TakeTrace(), (Events{"one:repaint"}));
  // Leaving one with a page window ends it; ending it repaints every view.
  doc.SetCurrentView(&two.view);
  EXPECT_EQ(f.TakeTrace(), (Events{"deselect", "one:repaint", "two:repaint", "two:repaint"}));
  EXPECT_EQ(doc.GetSelectionData(), nullptr);
  f.app.UnregisterSelectionHandler(&handler);
}

TEST(DocumentViewsTest, AnnotsOfATypeRepaintInEveryPageViewOfEveryView) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  RecordingRouter router;
  f.app.SetAnnotEventRouter(&router);
  View one("one", &doc), two("two", &doc);
  one.window.laid_out = two.window.laid_out = true;
  FakeAnnot a("a", kReaderAnnotKindOther, nullptr, "Text"),
      b("b", kReaderAnnotKindOther, nullptr, "Square"),
      c("c", kReaderAnnotKindOther, nullptr, "Text");
  doc.GetPage(0)->InsertAnnotObject(&a, -1);
  doc.GetPage(0)->InsertAnnotObject(&b, -1);
  doc.GetPage(1)->InsertAnnotObject(&c, -1);
  CReader_PageView first(doc.GetPage(0), &one.window, nullptr);
  CReader_PageView second(doc.GetPage(1), &one.window, nullptr);
  CReader_PageView other(doc.GetPage(0), &two.window, nullptr);
  one.view.AddPageView(&first);
  one.view.AddPageView(&second);
  two.view.AddPageView(&other);
  f.TakeTrace();

  EXPECT_EQ(doc.RepaintAnnotsOfType("text"), 2);
  EXPECT_EQ(f.TakeTrace(),
            (Events{"one:invalidate 0 0", "one:invalidate 20 20", "two:invalidate 0 0"}));
  EXPECT_EQ(doc.RepaintAnnotsOfType(nullptr), 2);
  EXPECT_EQ(f.TakeTrace(),
            (Events{"one:invalidate 0 0", "one:invalidate 10 10", "one:invalidate 20 20",
                    "two:invalidate 0 0", "two:invalidate 10 10"}));
  EXPECT_EQ(doc.RepaintAnnotsOfType("Circle"), 2);
  EXPECT_TRUE(f.TakeTrace().empty());
  // Pages no longer laid out repaint nothing.
  one.window.laid_out = two.window.laid_out = false;
  EXPECT_EQ(doc.RepaintAnnotsOfType(nullptr), 2);
  EXPECT_TRUE(f.TakeTrace().empty());
}

TEST(DocumentViewsTest, PageViewsTextModelsAndHighlightsOfThePages) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  View one("one", &doc);
  CReader_PageView page_view(doc.GetPage(2), &one.window, nullptr);
  EXPECT_EQ(doc.IsValidPageView(&page_view), 0);
  doc.GetPage(2)->AddPageView(&page_view);
  EXPECT_EQ(doc.IsValidPageView(&page_view), 1);
  EXPECT_EQ(doc.IsValidPageView(nullptr), 0);
  doc.GetPage(2)->RemovePageView(&page_view);
  EXPECT_EQ(doc.IsValidPageView(&page_view), 0);

  EXPECT_EQ(doc.GetPageTextModel(0), nullptr) << "no text-selection module";
  static int made;
  made = 0;  // models made in this run only
  Reader_SetPageTextModelFactory([](CPDF_Page*) -> CReader_PageTextModel* {
    ++made;
    return new CReader_PageTextModel;
  });
  CReader_PageTextModel* model = doc.GetPageTextModel(1);
  EXPECT_TRUE(model);
  EXPECT_EQ(doc.GetPageTextModel(1), model);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(doc.GetPageTextModel(5), nullptr);
  Reader_SetPageTextModelFactory(nullptr);

  const std::vector<CKL_FloatRect> rects = {{10, 20, 30, 40}, {50, 60, 70, 80}};
  doc.AddPageHighlights(1, rects, 1);
  doc.AddPageHighlights(1, {rects[0]}, 0);
  doc.AddPageHighlights(3, rects, 0);
  doc.AddPageHighlights(9, rects, 0);  // no such page: nothing
  std::vector<CKL_FloatRect> out;
  EXPECT_EQ(doc.GetPageHighlights(1, &out), 3);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].left, 10);
  EXPECT_EQ(doc.GetPageHighlights(3, &out), 2);
  EXPECT_EQ(doc.GetPageHighlights(9, &out), 0);
  EXPECT_TRUE(out.empty());
  doc.ClearAllPageHighlights();
  EXPECT_EQ(doc.GetPageHighlights(1, &out), 0);
  EXPECT_EQ(doc.GetPageHighlights(3, &out), 0);
}

// A view whose operations log their names and answer 1 (or a marker).
class RecordingDocView : public CReader_DocView {
 public:
  CReader_PageView* GetPageViewAtPoint(int32_t, int32_t) override { return Mark("at point"); }
  CReader_PageView* GetPageView(int32_t) override { return Mark("page view"); }
  int32_t GetVisiblePageViewCount() override { return One("visible count"); }
  CReader_PageView* GetVisiblePageView(int32_t) override { return Mark("visible"); }
  int32_t ZoomToRect(int32_t, float, float, float, float) override { return One("zoom to rect"); }
  int32_t ShowPagePosition(int32_t, float, float) override { return One("show position"); }
  int32_t ScrollAnnotIntoView(CReader_Annot*) override { return One("scroll annot"); }
  int32_t GoToPageWithZoom(int32_t, int32_t, float) override { return One("zoom page"); }
  int32_t ShowPageOf(CPDF_Page*) override { return One("show page of"); }
  int32_t DoAction(CPDF_Dictionary*) override { return One("action"); }
  POINT& ScrollBy(POINT& out, int32_t, int32_t) override {
    One("scroll");
    return out;
  }
  void CenterPagePoint(int32_t, float, float) override { One("centre"); }
  int32_t NotifyAnnots(CReader_Annot* const*, int32_t, intptr_t) override { return One("notify"); }
  CReader_PageView* GetCurrentPageView() override { return Mark("current"); }
  void ExecutePrint() override { One("print"); }
  CReader_PageView* FindPageViewByRect(const KL_RECT&, CReader_PageView*) override {
    return Mark("by rect");
  }

 private:
  static int32_t One(const char* what) {
    Log(what);
    return 1;
  }
  static CReader_PageView* Mark(const char* what) {
    Log(what);
    return reinterpret_cast<CReader_PageView*>(0x10);
  }
};

TEST(DocumentViewsTest, CurrentViewOperationsForwardAndAnswerNothingWithoutOne) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  RecordingDocView view;
  doc.AddView(&view);
  auto run_all = [&] {
    int32_t answers = 0;
    answers += doc.GetPageViewAtPoint(1, 2) != nullptr;
    answers += doc.GetPageView(0) != nullptr;
    answers += doc.GetVisiblePageViewCount();
    answers += doc.GetVisiblePageView(0) != nullptr;
    answers += doc.ZoomToRect(0, 0, 10, 0, 10);
    answers += doc.ShowPagePosition(0, 1, 1);
    answers += doc.ScrollAnnotIntoView(nullptr);
    answers += doc.GoToPageWithZoom(0, 1, 1.5f);
    answers += doc.ShowPageOf(nullptr);
    answers += doc.DoAction(nullptr);
    doc.ScrollViewBy(3, 4);
    answers += doc.CenterPagePoint(0, 1, 1);
    answers += doc.NotifyAnnots(nullptr, 0, 0);
    answers += doc.GetCurrentPageView() != nullptr;
    doc.ExecutePrint();
    answers += doc.FindPageViewByRect(KL_RECT{0, 0, 5, 5}, nullptr) != nullptr;
    return answers;
  };
  f.TakeTrace();
  EXPECT_EQ(run_all(), 0);
  EXPECT_TRUE(f.TakeTrace().empty());
  doc.SetCurrentView(&view);
  EXPECT_EQ(run_all(), 14);
  EXPECT_EQ(f.TakeTrace(),
            (Events{"at point", "page view", "visible count", "visible", "zoom to rect",
                    "show position", "scroll annot", "zoom page", "show page of", "action",
                    "scroll", "centre", "notify", "current", "print", "by rect"}));
}

// A page view whose page index and destination are set by the test.
class LocatedPageView : public CReader_PageView {
 public:
  LocatedPageView() : CReader_PageView(nullptr, nullptr, nullptr) {}
  int32_t GetPageIndex() override { return 3; }
  int32_t GetDestination(CReader_ViewDest* out) override {
    out->kind = 1;
    out->count = 3;
    out->params[0] = 10;
    out->params[1] = 700;
    out->params[2] = 1.5f;
    return 3;
  }
};

class LocatingDocView : public CReader_DocView {
 public:
  CReader_PageView* GetVisiblePageView(int32_t index) override {
    return index == 0 ? first : nullptr;
  }
  CReader_PageView* first = nullptr;
};

TEST(DocumentViewsTest, CurrentLocationIsTheFirstVisiblePageView) {
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  LocatingDocView view;
  LocatedPageView page_view;
  doc.AddView(&view);
  int32_t index = -1;
  CReader_ViewDest dest;
  EXPECT_EQ(doc.GetCurrentLocation(&index, &dest), 0) << "no current view";
  doc.SetCurrentView(&view);
  EXPECT_EQ(doc.GetCurrentLocation(&index, &dest), 0) << "no page view shown";
  EXPECT_EQ(index, -1);
  view.first = &page_view;
  ASSERT_EQ(doc.GetCurrentLocation(&index, &dest), 1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(dest.kind, 1);
  EXPECT_EQ(dest.count, 3);
  EXPECT_FLOAT_EQ(dest.params[1], 700);
}

std::vector<WPARAM> g_commands;

LRESULT CommandProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) g_commands.push_back(wparam);
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(DocumentViewsTest, SaveCommandsGoToTheFirstViewsWindow) {
  plat::test::UiSession ui;
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  g_commands.clear();
  doc.ExecuteSave();  // no view: nothing
  View one("one", &doc), two("two", &doc);
  one.host.hwnd = ui.CreateTopLevel(u"One", CommandProc, {0, 0, 100, 100});
  two.host.hwnd = ui.CreateTopLevel(u"Two", DefWindowProcW, {0, 0, 100, 100});
  doc.SetCurrentView(&two.view);
  doc.ExecuteSave();
  doc.ExecuteSaveAs();
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{57603, 2264}));
  DestroyWindow(one.host.hwnd);
  DestroyWindow(two.host.hwnd);
}

struct Delivered {
  IReader_Document* document = nullptr;
  std::string bytes;
  void* user_data = nullptr;
};

void Receive(IReader_Document* document, const uint8_t* bytes, uint32_t length, void* user_data) {
  auto* out = static_cast<Delivered*>(user_data);
  out->document = document;
  out->bytes.assign(reinterpret_cast<const char*>(bytes), length);
  out->user_data = user_data;
}

TEST(DocumentViewsTest, ContainerUpdateOnlyForAnEmbeddedItem) {
  plat::test::UiSession ui;
  ViewsFixture f;
  CReader_Document& doc = *f.document;
  View one("one", &doc);
  one.host.hwnd = ui.CreateTopLevel(u"One", CommandProc, {0, 0, 100, 100});
  doc.SetCurrentView(&one.view);
  g_commands.clear();
  Delivered delivered;
  EXPECT_EQ(doc.UpdateContainer(Receive, &delivered), 0);
  EXPECT_TRUE(g_commands.empty());
  EXPECT_EQ(doc.DeliverContainerBytes(reinterpret_cast<const uint8_t*>("x"), 1), 0)
      << "nothing was stored";

  f.app.SetEmbeddedItemOpen(1);
  EXPECT_EQ(doc.UpdateContainer(Receive, &delivered), 1);
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{57610}));
  ASSERT_EQ(doc.DeliverContainerBytes(reinterpret_cast<const uint8_t*>("%PDF"), 4), 1);
  EXPECT_EQ(delivered.document, &doc);
  EXPECT_EQ(delivered.bytes, "%PDF");
  EXPECT_EQ(delivered.user_data, &delivered);
  f.app.SetEmbeddedItemOpen(0);
  DestroyWindow(one.host.hwnd);
}

}  // namespace document_views_test
