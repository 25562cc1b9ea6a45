// The page slots in a page window: page actions and page-view events in
// their order, the first-render event, conversions, the page view's matrix
// and the destination of the current view, the selection highlight blended
// once, the annotations the window draws itself, and the page edits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_basicarray.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "shell/view/cpdf_tvpageslot.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/tests/view_test_support.h"

namespace page_slot_test {
namespace {

using view_test::PageDesc;
using view_test::PageWindowFixture;

class EventLog : public CReader_PageViewListener, public CReader_DocEventHandler {
 public:
  explicit EventLog(std::vector<std::string>* out) : out_(out) {}
  void OnPageViewOpened(CReader_PageView* pv) override { Add("opened", pv); }
  void OnPageViewClosing(CReader_PageView* pv) override { Add("closing", pv); }
  void OnPageBecameVisible(CReader_PageView* pv) override { Add("visible", pv); }
  void OnPageBecameInvisible(CReader_PageView* pv) override { Add("invisible", pv); }
  void OnPageWindowMessage(intptr_t) override { out_->push_back("first-render"); }

 private:
  void Add(const char* what, CReader_PageView* pv) {
    out_->push_back(std::string(what) + ":" + std::to_string(pv->GetPageIndex()));
  }
  std::vector<std::string>* out_;
};

// Pages whose four actions name themselves: "O1" is page 1's open action.
std::string ActionFile(const std::string& name, int count) {
  std::vector<PageDesc> pages;
  for (int i = 0; i < count; ++i) {
    PageDesc desc;
    desc.width = 300;
    desc.height = 300;
    for (const char* trigger : {"O", "C", "PV", "PI"}) {
      desc.actions[trigger] = trigger + std::to_string(i);
    }
    pages.push_back(desc);
  }
  std::string path = view_test::TempPath(name);
  view_test::WritePdf(path, pages);
  return path;
}

struct EventFixture {
  EventFixture(const std::string& path) : log(&events) {
    EXPECT_TRUE(f.Open(path, 400, 300));
    f.App().SetActionHandler(&actions);
    f.App().RegisterPageViewListener(&log);
    f.App().RegisterDocEventHandler(&log);
    f.Window().SetDisplayMode(0);
  }
  ~EventFixture() {
    f.Close();
    f.App().UnregisterPageViewListener(&log);
    f.App().UnregisterDocEventHandler(&log);
    f.App().SetActionHandler(nullptr);
  }
  void Clear() {
    actions.runs.clear();
    events.clear();
  }
  PageWindowFixture f;
  view_test::RecordingActionHandler actions;
  std::vector<std::string> events;
  EventLog log;
};

using Lines = std::vector<std::string>;

TEST(PageSlot, PageChangesRunThePageActionsAndEventsInOrderOncePerChange) {
  EventFixture e(ActionFile("actions.pdf", 4));
  e.f.ShowFirstPage();
  EXPECT_EQ(e.actions.runs, (Lines{"PV:PV0", "O:O0"}));
  EXPECT_EQ(e.events, (Lines{"visible:0", "opened:0", "first-render"}));

  e.Clear();
  e.f.Window().SetPageAndScroll(2, 1);
  e.f.Settle();
  EXPECT_EQ(e.actions.runs, (Lines{"PI:PI0", "PV:PV2", "C:C0", "O:O2"}));
  EXPECT_EQ(e.events, (Lines{"invisible:0", "visible:2", "closing:0", "opened:2"}))
      << "the first-render event comes once per document";

  e.Clear();
  PostMessageW(e.f.Hwnd(), CPDF_TVPreview::kMsgPageEvents, 0, 0);
  e.f.Settle();
  EXPECT_TRUE(e.actions.runs.empty()) << "an unchanged page fires nothing";
  EXPECT_TRUE(e.events.empty());
}

TEST(PageSlot, CloseScriptsAreSkippedWhileTheContainerGaveTheDocumentAText) {
  EventFixture e(ActionFile("container.pdf", 3));
  e.f.Owner().container_text = 1;
  e.f.ShowFirstPage();
  e.Clear();
  e.f.Window().SetPageAndScroll(1, 1);
  e.f.Settle();
  EXPECT_EQ(e.actions.runs, (Lines{"PI:PI0", "PV:PV1", "O:O1"}));
}

TEST(PageSlot, DeletingTheSlotOfAVisiblePageSendsTheInvisibleNoticeAndRunsPI) {
  EventFixture e(ActionFile("delete.pdf", 3));
  e.f.Window().SetPageAndScroll(1, 1);
  e.f.Settle();
  e.Clear();
  ASSERT_EQ(e.f.Document()->DeletePages(1, 1), 1);
  e.f.Settle();
  ASSERT_GE(e.actions.runs.size(), 1u);
  EXPECT_EQ(e.actions.runs.front(), "PI:PI1");
  ASSERT_GE(e.events.size(), 1u);
  EXPECT_EQ(e.events.front(), "invisible:1");
  EXPECT_EQ(e.f.Window().GetPageCount(), 2);
  EXPECT_EQ(e.f.Engine()->CountPages(), 2);
}

// Closing drops the slots first to last: the current page closes, then the
// visible pages' notices and PI actions come in page order, and each
// listener still finds the page views not dropped yet, the closing one
// first.
TEST(PageSlot, ClosingTheWindowSendsTheInvisibleNoticesInPageOrder) {
  struct ListedAtNotice : CReader_PageViewListener {
    std::vector<std::string> seen;
    void OnPageBecameInvisible(CReader_PageView* pv) override {
      std::string line = std::to_string(pv->GetPageIndex()) + ":";
      if (CReader_DocView* view = pv->GetDocView())
        for (CReader_PageView* listed : view->GetPageViews())
          line += " " + std::to_string(listed->GetPageIndex());
      seen.push_back(line);
    }
  } listed;
  std::vector<std::string> events;
  view_test::RecordingActionHandler actions;
  EventLog log(&events);
  {
    PageWindowFixture f;
    ASSERT_TRUE(f.Open(ActionFile("close.pdf", 5), 400, 300));
    f.App().SetActionHandler(&actions);
    f.App().RegisterPageViewListener(&log);
    f.App().RegisterPageViewListener(&listed);
    f.Window().SetDisplayMode(1);
    f.Window().SetPageAndScroll(1, 1);
    f.Settle();
    f.Window().ScrollBy(0, 150);
    f.Settle();
    actions.runs.clear();
    events.clear();
    f.Close();
    f.App().UnregisterPageViewListener(&log);
    f.App().UnregisterPageViewListener(&listed);
    f.App().SetActionHandler(nullptr);
  }
  EXPECT_EQ(actions.runs, (Lines{"C:C2", "PI:PI1", "PI:PI2"}));
  EXPECT_EQ(events, (Lines{"closing:2", "invisible:1", "invisible:2"}));
  EXPECT_EQ(listed.seen, (Lines{"1: 1 2 3 4", "2: 2 3 4"}));
}

TEST(PageSlot, PageEditsKeepSlotsInStepWithThePages) {
  std::string path = view_test::TempPath("edits.pdf");
  std::vector<PageDesc> pages = view_test::Pages(5);
  for (size_t i = 0; i < pages.size(); ++i) pages[i].width = 200 + 20 * static_cast<float>(i);
  view_test::WritePdf(path, pages);
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.Window().SetDisplayMode(1);
  f.Window().SetPageAndScroll(3, 1);
  f.Settle();
  CReader_Document* doc = f.Document();

  ASSERT_EQ(doc->DeletePages(0, 2), 1);
  f.Settle();
  ASSERT_EQ(f.Window().GetPageCount(), 3);
  EXPECT_EQ(f.Engine()->GetCurrentPage(), 1) << "the page in view stays in view";
  for (int i = 0; i < 3; ++i) {
    CPDF_TVPageSlot* slot = f.Window().GetPageSlot(i);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetPageIndex(), i);
    EXPECT_EQ(slot->GetPage(), doc->GetPage(i));
  }

  ASSERT_EQ(doc->ExchangePages(0, 2), 1);
  f.Settle();
  EXPECT_EQ(f.Window().GetPageSlot(0)->GetPage(), doc->GetPage(0));
  EXPECT_EQ(f.Window().GetPageSlot(2)->GetPage(), doc->GetPage(2));

  // Rotating a page destroys its page object before the layout hears of
  // it; the window must not keep a slot over the old one.
  ASSERT_EQ(doc->SetPageRotation(1, 1), 1);
  f.Settle();
  CPDF_TVPageSlot* rotated = f.Window().GetPageSlot(1);
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->GetPage(), doc->GetPage(1));
  EXPECT_EQ(f.Window().GetPageView(1)->GetPage(), doc->GetPage(1));
}

TEST(PageSlot, InsertingPagesAfterThePageInViewKeepsItInView) {
  std::string path = view_test::TempPath("insert.pdf");
  std::vector<PageDesc> pages = view_test::Pages(4);
  for (size_t i = 0; i < pages.size(); ++i) pages[i].width = 300 + 20 * static_cast<float>(i);
  view_test::WritePdf(path, pages);
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 500, 400));
  f.Window().SetDisplayMode(1);
  f.Window().SetPageAndScroll(1, 1);
  f.Window().SetZoom(1, 1.0);
  f.Window().ScrollByDelta(0, 100, 1);
  f.Settle();
  ASSERT_EQ(f.Engine()->GetCurrentPage(), 1);
  CKL_FloatRect before = f.Window().GetVisiblePageRect(1);
  CKL_DWordArray copy;
  copy.Add(0);
  ASSERT_EQ(f.Document()->InsertPages(3, f.Document(), &copy), 1);
  f.Settle();
  ASSERT_EQ(f.Window().GetPageCount(), 5);
  EXPECT_EQ(f.Engine()->CountPages(), 5);
  // The document shows the inserted page; going back to the page that was
  // in view shows it as before.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(f.Window().GetPageSlot(i));
    EXPECT_EQ(f.Window().GetPageSlot(i)->GetPage(), f.Document()->GetPage(i));
    EXPECT_EQ(f.Window().GetPageSlot(i)->GetPageIndex(), i);
  }
  f.Window().GoToPosition(1, before.left, before.top);
  f.Settle();
  CKL_FloatRect after = f.Window().GetVisiblePageRect(1);
  EXPECT_NEAR(after.top, before.top, 1.0);
  EXPECT_NEAR(after.left, before.left, 1.0);
}

TEST(PageSlot, ConversionsRoundTripAndTheDestinationFollowsTheZoom) {
  std::string path = view_test::TempPath("convert.pdf");
  std::vector<PageDesc> pages = view_test::Pages(3);
  pages[1].rotate = 90;
  view_test::WritePdf(path, pages);
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.Window().SetDisplayMode(1);
  f.Window().SetPageAndScroll(1, 1);
  f.Window().SetZoom(1, 2.0);
  f.Settle();
  CPDF_TVPageSlot* slot = f.Window().GetPageSlot(1);
  ASSERT_TRUE(slot);
  for (auto [x, y] : {std::pair{102.f, 102.f}, std::pair{300.f, 700.f}, std::pair{0.f, 0.f}}) {
    int32_t dx = 0;
    int32_t dy = 0;
    slot->PageToDevicePoint(x, y, &dx, &dy);
    float px = -1;
    float py = -1;
    slot->DeviceToPagePoint(dx, dy, &px, &py);
    EXPECT_NEAR(px, x, 1.0 / 2.0 * 72 / 96 + 0.01) << x << "," << y;
    EXPECT_NEAR(py, y, 1.0 / 2.0 * 72 / 96 + 0.01) << x << "," << y;
    if (slot->HitTest(dx, dy, true)) {
      EXPECT_EQ(f.Window().GetPageAt(dx, dy), 1);
    }
  }
  struct Case {
    int mode;
    int type;
    size_t numbers;
  } cases[] = {{kZoomFitWidth, 3, 1}, {kZoomFitPage, 2, 0}, {1, 1, 3}, {kZoomFitVisible, 7, 1}};
  for (const Case& c : cases) {
    f.Window().SetZoom(c.mode, 1.5);
    f.Settle();
    int32_t type = 0;
    std::vector<float> numbers{42.f};
    EXPECT_EQ(slot->GetCurrentDestination(&type, &numbers), static_cast<int32_t>(c.numbers + 1));
    EXPECT_EQ(type, c.type) << c.mode;
  }
}

TEST(PageSlot, ThePageViewsMatrixIsTheSlotsAtEveryRotationZoomAndScroll) {
  std::string path = view_test::TempPath("matrix.pdf");
  std::vector<PageDesc> pages = view_test::Pages(2);
  pages[1].rotate = 90;
  view_test::WritePdf(path, pages);
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.Window().SetDisplayMode(1);
  struct Case {
    int page;
    int rotation;
    double zoom;
    int scroll_x;
    int scroll_y;
  } cases[] = {{0, 0, 1.0, 0, 0},     {1, 0, 1.0, 0, 0},   {0, 90, 2.0, 40, 90},
               {1, 180, 3.0, 0, 200}, {1, 270, 0.5, 0, 0}, {0, 270, 4.0, 300, 500}};
  for (const Case& c : cases) {
    f.Window().SetRotation(c.rotation);
    f.Window().SetPageAndScroll(c.page, 1);
    f.Window().SetZoom(1, c.zoom);
    f.Window().ScrollByDelta(c.scroll_x, c.scroll_y, 1);
    f.Settle();
    CPDF_TVPageSlot* slot = f.Window().GetPageSlot(c.page);
    CReader_PageView* page_view = f.Window().GetPageView(c.page);
    ASSERT_TRUE(slot && page_view);
    KL_RECT rect{-1, -1, -1, -1};
    ASSERT_TRUE(slot->GetMatrixRect(&rect));
    const KL_RECT page_rect = slot->GetPageRect(1);
    EXPECT_EQ(
        std::vector<int32_t>({rect.left, rect.top, rect.right, rect.bottom}),
        std::vector<int32_t>({page_rect.left, page_rect.top, page_rect.right, page_rect.bottom}));
    CKL_Matrix expected;
    CKL_Matrix got;
    ASSERT_TRUE(slot->GetPageMatrix(expected));
    ASSERT_EQ(page_view->GetPageMatrix(got), 1);
    EXPECT_EQ(std::vector<float>({got.a, got.b, got.c, got.d, got.e, got.f}),
              std::vector<float>(
                  {expected.a, expected.b, expected.c, expected.d, expected.e, expected.f}))
        << "page " << c.page << " rotation " << c.rotation << " zoom " << c.zoom;
  }
}

TEST(PageSlot, GrowingTheHighlightBlendsEachPixelOnce) {
  std::string path = view_test::TempPath("highlight.pdf");
  view_test::WritePdf(path, view_test::Pages(1));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.Window().SetZoom(1, 1.0);
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  CPDF_TVPageSlot* slot = f.Window().GetPageSlot(0);
  ASSERT_TRUE(slot);
  KL_RECT client = f.Window().GetClientRect();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, client.right, client.bottom};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Two page-space rectangles overlapping in the middle.
  slot->UpdateHighlight(dc, {CKL_FloatRect(100, 200, 600, 700)}, 1, 0);
  slot->UpdateHighlight(dc, {CKL_FloatRect(150, 250, 550, 650)}, 1, 0);
  auto at = [&](float x, float y) {
    int32_t dx = 0;
    int32_t dy = 0;
    slot->PageToDevicePoint(x, y, &dx, &dy);
    return GetPixel(dc, dx, dy);
  };
  COLORREF first_only = at(120, 680);
  COLORREF both = at(175, 625);
  COLORREF second_only = at(240, 610);
  EXPECT_NE(first_only, RGB(255, 255, 255));
  EXPECT_EQ(both, first_only);
  EXPECT_EQ(second_only, first_only);
  EXPECT_EQ(at(300, 690), RGB(255, 255, 255));
  // The blend of RGB(0, 100, 160) at 79/255 over white.
  EXPECT_NEAR(GetRValue(first_only), 255 - 255 * 79 / 255, 2);
  EXPECT_NEAR(GetBValue(first_only), 255 - (255 - 160) * 79 / 255, 2);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(PageSlot, TheWindowDrawsOnlyPrintableAnnotationsAndBordersWithoutAppearance) {
  PageDesc desc;
  desc.width = 400;
  desc.height = 200;
  struct Case {
    const char* name;
    view_test::AnnotDesc annot;
    bool inside_black;
    bool border;
  } cases[] = {
      {"printable with appearance", {"Square", 20, 120, 60, 160, 4, true}, true, false},
      {"flags 0", {"Square", 100, 120, 140, 160, 0, true}, false, false},
      {"hidden", {"Square", 180, 120, 220, 160, 6, true}, false, false},
      {"square without appearance", {"Square", 20, 20, 80, 80, 4, false}, false, true},
      {"widget without appearance", {"Widget", 100, 20, 160, 80, 4, false}, false, false},
      {"popup without appearance", {"Popup", 180, 20, 240, 80, 4, false}, false, false},
      // Printable but kept off the screen: NoView, or a layer that is off.
      {"no view", {"Square", 260, 120, 300, 160, 36, true}, false, false},
      {"no view without appearance", {"Square", 260, 20, 300, 80, 36, false}, false, false},
      {"layer off", {"Square", 320, 120, 360, 160, 4, true, true}, false, false},
      {"layer off without appearance", {"Square", 320, 20, 360, 80, 4, false, true}, false, false},
  };
  for (const Case& c : cases) desc.annots.push_back(c.annot);
  std::string path = view_test::TempPath("annots.pdf");
  view_test::WritePdf(path, {desc});
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 700, 400));
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  InvalidateRect(f.Hwnd(), nullptr, FALSE);
  f.Settle();
  CPDF_TVPageSlot* slot = f.Window().GetPageSlot(0);
  ASSERT_TRUE(slot);
  for (const Case& c : cases) {
    const view_test::AnnotDesc& a = c.annot;
    int32_t cx = 0;
    int32_t cy = 0;
    slot->PageToDevicePoint((a.left + a.right) / 2, (a.bottom + a.top) / 2, &cx, &cy);
    COLORREF centre = f.Ui().Pixel(f.Hwnd(), {cx, cy});
    EXPECT_EQ(centre == RGB(0, 0, 0), c.inside_black) << c.name;
    // Any non-white pixel on the edge ring of the box counts as a border.
    int32_t l = 0, t = 0, r = 0, b = 0;
    slot->PageToDevicePoint(a.left, a.top, &l, &t);
    slot->PageToDevicePoint(a.right, a.bottom, &r, &b);
    bool ring = false;
    for (int x = l; x < r; ++x) {
      for (int y : {t, t + 1, b - 2, b - 1}) {
        if (f.Ui().Pixel(f.Hwnd(), {x, y}) != RGB(255, 255, 255)) ring = true;
      }
    }
    if (!c.inside_black) {
      EXPECT_EQ(ring, c.border) << c.name;
    }
  }

  // The peer renderer draws the annotations with appearances that are not
  // hidden, Print flag or not, which shows the fixture's boxes are there to
  // be drawn; it keeps the NoView and layer-off ones off the screen too.
  std::string out = view_test::TempPath("annots_peer");
  if (std::system(("pdftoppm -r 96 -f 1 -l 1 -png " + path + " " + out + " 2>/dev/null").c_str()) !=
      0) {
    GTEST_SKIP() << "pdftoppm is not installed";
  }
  plat::Image peer;
  ASSERT_TRUE(plat::test::UiSession::LoadPng(out + "-1.png", &peer));
  for (const Case& c : cases) {
    if (!c.annot.appearance || (c.annot.flags & 2)) continue;  // hidden ones it skips too
    int x = static_cast<int>((c.annot.left + c.annot.right) / 2 * 96 / 72);
    int y = static_cast<int>((desc.height - (c.annot.bottom + c.annot.top) / 2) * 96 / 72);
    const bool shown = !(c.annot.flags & 32) && !c.annot.off_layer;
    EXPECT_EQ((peer.At(x, y) & 0xFFFFFF) == 0u, shown) << c.name;
  }
}

TEST(PageSlot, LargeDocumentsAreMeasuredOnAWorkerAndTheSizesReachTheLayout) {
  std::vector<PageDesc> pages = view_test::Pages(600);
  for (size_t i = 1; i < pages.size(); i += 2) {
    pages[i].width = 300;
    pages[i].height = 300;
  }
  std::string path = view_test::TempPath("large.pdf");
  view_test::WritePdf(path, pages);
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.Window().SetZoom(1, 1.0);
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  ASSERT_TRUE(f.Ui().RunUntil([&] {
    return !f.Window().IsMeasuring() && f.Engine()->GetPage(1)->GetRect(true).right -
                                                f.Engine()->GetPage(1)->GetRect(true).left ==
                                            400;
  })) << "page 1 takes its measured 300 x 300 points";
}

TEST(PageSlot, EditsAndRotationsWhileMeasuringStopTheWorkerFirst) {
  std::vector<PageDesc> pages = view_test::Pages(600);
  for (size_t i = 0; i < pages.size(); i += 3) pages[i].height = 500;
  std::string path = view_test::TempPath("measure_edits.pdf");
  view_test::WritePdf(path, pages);
  const int runs = std::getenv("PAGORY_LONG_TESTS") ? 50 : 8;
  int caught_running = 0;
  for (int run = 0; run < runs; ++run) {
    PageWindowFixture f;
    ASSERT_TRUE(f.Open(path));
    f.Window().SetPageAndScroll(0, 1);
    // Step the clock until the first frame is done and the worker starts,
    // then edit at once, while it most likely still measures.
    for (int step = 0; step < 500 && !f.Window().IsMeasuring(); ++step) f.Ui().Advance(10);
    if (f.Window().IsMeasuring()) ++caught_running;
    switch (run % 4) {
      case 0:
        f.Window().RotateClockwise();
        break;
      case 1:
        ASSERT_EQ(f.Document()->DeletePages(run % 500, 3), 1);
        break;
      case 2:
        ASSERT_EQ(f.Document()->SetPageRotation(run, 1), 1);
        break;
      default:
        f.Close();  // closing waits for the worker
        continue;
    }
    EXPECT_FALSE(f.Window().IsMeasuring()) << run;
    f.Settle();
  }
  EXPECT_GT(caught_running, 0);
}

}  // namespace
}  // namespace page_slot_test
