// The thumbnail panel over a document of the object model: panel views per
// document and page window, the active one per document, what the windows
// hand the document and the view and take back when they go, the
// "Thumbnail" selection handler, and the visible-area sync's page rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pageorganizerservice.h"
#include "app/objects/application/creader_thumbnailpaintlistener.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/page/cpdf_page.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/thumbnails/cqv_thumbnailview.h"
#include "tools/panels/thumbnails/creader_thumbnailpanel.h"

namespace thumbnail_panel_test {
namespace {

// A PDF of `pages` empty letter pages with a correct cross-reference table.
std::string MakePdf(int pages) {
  std::vector<std::string> objects;
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  for (int i = 0; i < pages; ++i)
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  return pdf_fuzz::PdfFromObjects(objects);
}

class NoViewHost : public IReader_ViewHost {
 public:
  void GoToPage(int32_t page, CPDF_Array*) override { pages.push_back(page); }
  IReader_PageWindow* GetPageWindow() override { return nullptr; }
  void NotifyFrame() override {}
  int32_t GoesToPageBeforeCentring() override { return 0; }
  HWND GetWindowHandle() override { return nullptr; }
  std::vector<int32_t> pages;
};

// An owner whose permission bits the test sets (all by default).
class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return {}; }
  uint32_t GetPermissions() override { return permissions; }
  void SetPermissions(uint32_t bits) override { permissions = bits; }
  uint32_t CheckPermission(uint32_t mask) override { return mask & permissions; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
  uint32_t permissions = 0xFFFFFFFFu;
};

class CountingOrganizer : public CReader_PageOrganizerService {
 public:
  int32_t InsertFromFiles(IReader_Document*, int32_t) override { return 1; }
  int32_t InsertFromScanner(IReader_Document*, int32_t) override { return 1; }
  int32_t InsertBlankPage(IReader_Document*, int32_t) override { return 1; }
  int32_t DeletePages(IReader_Document*, const std::vector<int32_t>& pages, int32_t) override {
    deleted = pages;
    return 1;
  }
  int32_t ExtractPages(IReader_Document*, const std::vector<int32_t>&) override { return 1; }
  int32_t ReplacePages(IReader_Document*, const std::vector<int32_t>&) override { return 1; }
  int32_t DuplicatePages(IReader_Document*, const std::vector<int32_t>&, int32_t,
                         int32_t) override {
    return 1;
  }
  int32_t MovePages(IReader_Document*, const std::vector<int32_t>&, int32_t, int32_t) override {
    return 1;
  }
  int32_t CropPages(IReader_Document*, const std::vector<int32_t>&) override { return 1; }
  int32_t RotatePages(IReader_Document*, const std::vector<int32_t>&) override { return 1; }
  int32_t SwapPages(IReader_Document*, int32_t, int32_t, int32_t) override { return 1; }
  int32_t SplitDocument(IReader_Document*) override { return 1; }
  std::vector<int32_t> deleted;
};

struct PanelFixture : app_test::AppFixture {
  explicit PanelFixture(int pages) {
    plat::RegisterSystemControls();
    const std::string path = dir.Path("t.pdf");
    {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      const std::string bytes = MakePdf(pages);
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    parser = pdftest::Open(path);
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser ? parser->GetDocument() : nullptr);
    app.AddDocument(document.get());
    view = std::make_unique<CReader_DocView>(&view_host);
    document->AddView(view.get());
    document->SetCurrentView(view.get());
    app.SetActiveDocument(document.get());
    for (HWND& parent : parents)
      parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 600,
                                 nullptr, nullptr, nullptr, nullptr);
    app.RegisterToolWithCommand(&panel);  // Init at once
  }
  ~PanelFixture() {
    while (panel.CountPanelViews() > 0) {
      CReader_ThumbnailPanelView* first = panel.GetPanelView(0);
      panel.RemovePanelView(first->GetDocument(), first->GetParentWindow());
    }
    for (HWND parent : parents) ::DestroyWindow(parent);
    app.SetActiveDocument(nullptr);
    app.RemoveDocument(document.get());
    view.reset();
    document.reset();
  }
  CPDF_Document* Core() { return document->GetPDFDocument(); }
  CQV_ThumbnailView* WindowOf(CReader_NavPanelView* view) {
    return view ? static_cast<CReader_ThumbnailPanelView*>(view)->GetView() : nullptr;
  }
  intptr_t Site(CQV_ThumbnailView* window) {
    return reinterpret_cast<intptr_t>(static_cast<CReader_ThumbnailSite*>(window));
  }

  plat::test::UiSession ui;
  pdftest::TempDir dir;
  std::unique_ptr<CPDF_Parser> parser;
  Owner owner;
  std::unique_ptr<CReader_Document> document;
  NoViewHost view_host;
  std::unique_ptr<CReader_DocView> view;
  HWND parents[2] = {};
  CReader_ThumbnailPanel panel;
};

TEST(ThumbnailPanel, WindowsHandOutTheirSelectionAndSiteAndTakeThemBackWhenTheyGo) {
  PanelFixture f(5);
  // Without the "PropertyBox" module there are no page properties.
  EXPECT_EQ(f.panel.GetTabOrderPage(), nullptr);
  CReader_NavPanelView* first = f.panel.CreatePanelView(f.Core(), f.parents[0]);
  CReader_NavPanelView* second = f.panel.CreatePanelView(f.Core(), f.parents[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(f.panel.FindPanelView(f.Core(), f.parents[1]), second);
  EXPECT_EQ(f.panel.FindPanelView(f.Core(), nullptr), nullptr);
  CQV_ThumbnailView* one = f.WindowOf(first);
  CQV_ThumbnailView* two = f.WindowOf(second);
  EXPECT_EQ(::GetParent(one->m_hWnd), f.parents[0]);
  EXPECT_EQ(::GetDlgCtrlID(one->m_hWnd), kThumbWindowId);
  // The last made handed out its addresses; activation hands them again.
  EXPECT_EQ(f.document->GetStoredThumbnailSelection(), &two->GetSelection());
  EXPECT_EQ(f.view->GetStoredValue(), f.Site(two));
  EXPECT_EQ(f.panel.LookupPanelView(f.Core()), nullptr);
  f.panel.ActivatePanelView(f.Core(), f.parents[0]);
  EXPECT_EQ(f.panel.LookupPanelView(f.Core()), first);
  EXPECT_EQ(f.document->GetStoredThumbnailSelection(), &one->GetSelection());
  EXPECT_DOUBLE_EQ(one->GetZoom(), 0.125) << "the first activation lays the pages out";

  // The selection the document reads is the active window's.
  one->SelectAll();
  CKL_DWordArray selected;
  ASSERT_EQ(f.document->GetThumbnailSelection(&selected), 1);
  EXPECT_EQ(selected.GetSize(), 5);

  // The window that goes takes back what still points at it; the other
  // window's site stays in the view until it goes too.
  f.panel.RemovePanelView(f.Core(), f.parents[0]);
  EXPECT_EQ(f.document->GetStoredThumbnailSelection(), nullptr);
  EXPECT_EQ(f.document->GetThumbnailSelection(&selected), 0);
  EXPECT_EQ(f.panel.LookupPanelView(f.Core()), nullptr) << "removed while another view stays";
  EXPECT_EQ(f.view->GetStoredValue(), f.Site(two));
  f.panel.ActivatePanelView(f.Core(), f.parents[1]);
  EXPECT_EQ(f.document->GetStoredThumbnailSelection(), &two->GetSelection());
  f.panel.RemovePanelView(f.Core(), f.parents[1]);
  EXPECT_EQ(f.document->GetStoredThumbnailSelection(), nullptr);
  EXPECT_EQ(f.view->GetStoredValue(), 0);
  EXPECT_EQ(f.panel.CountPanelViews(), 0);
}

TEST(ThumbnailPanel, TheSelectionHandlerSelectsClearsAndAsksTheOrganizer) {
  PanelFixture f(3);
  CReader_NavPanelView* view = f.panel.CreatePanelView(f.Core(), f.parents[0]);
  ASSERT_NE(view, nullptr);
  f.panel.ActivatePanelView(f.Core(), f.parents[0]);
  CQV_ThumbnailView* window = f.WindowOf(view);
  CReader_SelectionHandler* handler = f.app.FindSelectionHandler(kThumbnailSelectionName);
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->CanSelectAll(f.document.get(), nullptr), 1);
  handler->SelectAll(f.document.get(), nullptr);
  EXPECT_EQ(window->GetSelection().GetSize(), 3);
  handler->OnDeselect(f.document.get(), nullptr, 1);
  EXPECT_EQ(window->GetSelection().GetSize(), 0);
  handler->SelectAll(f.document.get(), nullptr);
  handler->DeselectAll(f.document.get(), nullptr);
  EXPECT_EQ(window->GetSelection().GetSize(), 0);
  EXPECT_EQ(handler->CanPaste(f.document.get()), 0);
  EXPECT_EQ(handler->CanDeselectAll(f.document.get(), nullptr), 1);

  // Delete is offered only with an organizer and at least two pages.
  EXPECT_EQ(handler->CanDelete(f.document.get(), nullptr), 0);
  CountingOrganizer organizer;
  f.app.SetPageOrganizer(&organizer);
  EXPECT_EQ(handler->CanDelete(f.document.get(), nullptr), 1);
  EXPECT_EQ(window->DeletePages(0), 0) << "nothing selected";
  handler->SelectAll(f.document.get(), nullptr);
  EXPECT_EQ(window->DeletePages(0), 1);
  EXPECT_EQ(organizer.deleted, (std::vector<int32_t>{0, 1, 2}));
  // Assembling alone allows delete and rotate, not replace; extract and
  // split need no permission.
  f.owner.permissions = 1024;
  EXPECT_EQ(handler->CanDelete(f.document.get(), nullptr), 1);
  EXPECT_TRUE(window->PageCommandAllowed(3));
  EXPECT_TRUE(window->PageCommandAllowed(11));
  EXPECT_FALSE(window->PageCommandAllowed(5));
  EXPECT_TRUE(window->PageCommandAllowed(9));
  f.owner.permissions = 0;
  EXPECT_EQ(handler->CanDelete(f.document.get(), nullptr), 0);
  EXPECT_FALSE(window->PageCommandAllowed(3));
  EXPECT_TRUE(window->PageCommandAllowed(4));
  f.app.SetPageOrganizer(nullptr);

  // No focus page: no current object.
  EXPECT_EQ(f.panel.GetCurrentObject(), 0);
  EXPECT_EQ(f.panel.FocusPageOfCurrentDocument(), -1);
}

TEST(ThumbnailPanel, SyncOutsideThePagesActsOnTheFirstPage) {
  PanelFixture f(4);
  CReader_NavPanelView* view = f.panel.CreatePanelView(f.Core(), f.parents[0]);
  ASSERT_NE(view, nullptr);
  f.panel.ActivatePanelView(f.Core(), f.parents[0]);
  CQV_ThumbnailView* window = f.WindowOf(view);
  ::MoveWindow(window->m_hWnd, 0, 0, 180, 500, TRUE);
  EXPECT_EQ(view->SyncToPage(2), 1);
  EXPECT_EQ(window->GetCurrentPage(), 2);
  for (int32_t outside : {-1, 4, 99}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(view->SyncToPage(2), 1);
    EXPECT_EQ(view->SyncToPage(outside), 1);
    EXPECT_EQ(window->GetCurrentPage(), 0);
  }
  // Only while the window's document is the active one.
  f.app.SetActiveDocument(nullptr);
  EXPECT_EQ(view->SyncToPage(3), 0);
  EXPECT_EQ(window->GetCurrentPage(), 0);
}

// A document shown in two frames: pages deleted through either leave both
// windows with the pages that remain, where the window not active kept
// showing, selecting and handing on pages past the end.
TEST(ThumbnailPanel, PagesDeletedElsewhereLeaveEveryWindowOfTheDocument) {
  PanelFixture f(5);
  CReader_NavPanelView* first = f.panel.CreatePanelView(f.Core(), f.parents[0]);
  CReader_NavPanelView* second = f.panel.CreatePanelView(f.Core(), f.parents[1]);
  ASSERT_TRUE(first && second);
  CQV_ThumbnailView* one = f.WindowOf(first);
  CQV_ThumbnailView* two = f.WindowOf(second);
  f.panel.ActivatePanelView(f.Core(), f.parents[1]);
  two->SelectAll();
  f.panel.ActivatePanelView(f.Core(), f.parents[0]);
  CReader_ThumbnailAnnotListener listener(&f.app, &f.panel);
  f.app.RegisterDocChangeListener(&listener);
  ASSERT_EQ(f.document->DeletePages(3, 2), 1);
  for (CQV_ThumbnailView* window : {one, two}) {
    EXPECT_EQ(window->CountItems(), 3);
    EXPECT_EQ(window->PageCount(), 3);
  }
  EXPECT_EQ(two->SortedSelection(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(f.document->GetStoredThumbnailSelection(), &one->GetSelection())
      << "the active window's selection stays the document's";
  f.panel.ActivatePanelView(f.Core(), f.parents[1]);
  EXPECT_EQ(two->CountItems(), 3);
  f.app.UnregisterDocChangeListener(&listener);
}

// The pages that finished rendering in the current frame.
int FinishedPages(CQV_ThumbnailView* window) {
  int finished = 0;
  CReader_CompactDocView* engine = window->GetEngine();
  for (int32_t i = 0; engine && i < engine->CountPages(); ++i)
    if (CReader_CompactPage* page = engine->GetPage(i); page && page->IsVisible())
      finished += page->RenderState() == 2;
  return finished;
}

TEST(ThumbnailPanel, RenderingEndsWithItsActivityMarkAndTheTimerStopped) {
  PanelFixture f(4);
  CReader_NavPanelView* view = f.panel.CreatePanelView(f.Core(), f.parents[0]);
  ASSERT_NE(view, nullptr);
  CQV_ThumbnailView* window = f.WindowOf(view);
  ::MoveWindow(window->m_hWnd, 0, 0, 180, 900, TRUE);
  f.panel.ActivatePanelView(f.Core(), f.parents[0]);
  ::InvalidateRect(window->m_hWnd, nullptr, FALSE);
  ::UpdateWindow(window->m_hWnd);
  f.ui.Settle();
  EXPECT_FALSE(window->IsRenderTimerRunning());
  EXPECT_EQ(FinishedPages(window), 4);
  EXPECT_EQ(f.document->AreStatesClearBelow(5), 1) << "activity 4 ends with the rendering";
}

// The pages scrolled out of sight give their parsed content back, where
// every page ever shown stayed parsed: paging through a long document kept
// all of its pages' objects.
TEST(ThumbnailPanel, PagesOutOfSightGiveTheirParsedContentBack) {
  PanelFixture f(60);
  CReader_NavPanelView* view = f.panel.CreatePanelView(f.Core(), f.parents[0]);
  ASSERT_NE(view, nullptr);
  CQV_ThumbnailView* window = f.WindowOf(view);
  ::MoveWindow(window->m_hWnd, 0, 0, 180, 500, TRUE);
  f.panel.ActivatePanelView(f.Core(), f.parents[0]);
  f.ui.Settle();
  CReader_CompactDocSource* source = window->GetEngine()->Source();
  ASSERT_TRUE(source && source->GetPDFPage(0) && source->GetPDFPage(59));
  EXPECT_TRUE(source->GetPDFPage(0)->IsParsed());
  EXPECT_FALSE(source->GetPDFPage(59)->IsParsed());
  EXPECT_EQ(view->SyncToPage(59), 1);
  f.ui.Settle();
  EXPECT_TRUE(source->GetPDFPage(59)->IsParsed());
  EXPECT_FALSE(source->GetPDFPage(0)->IsParsed());
  // Back in sight, it is read again.
  EXPECT_EQ(view->SyncToPage(0), 1);
  f.ui.Settle();
  EXPECT_TRUE(source->GetPDFPage(0)->IsParsed());
  EXPECT_EQ(FinishedPages(window), window->CountItemsInView());
}

// Counts the thumbnail paints it hears.
class PaintCounter : public CReader_ThumbnailPaintListener {
 public:
  void OnBeginThumbnailPaint(CReader_ThumbnailSite*, HDC) override { ++begun; }
  void OnEndThumbnailPaint(CReader_ThumbnailSite*, HDC) override { ++ended; }
  int begun = 0, ended = 0;
};

TEST(ThumbnailPanel, ADocumentChangeRelaysTheWindowOut50MillisecondsLater) {
  PanelFixture f(3);
  CReader_NavPanelView* view = f.panel.CreatePanelView(f.Core(), f.parents[0]);
  ASSERT_NE(view, nullptr);
  CQV_ThumbnailView* window = f.WindowOf(view);
  ::MoveWindow(window->m_hWnd, 0, 0, 180, 600, TRUE);
  f.panel.ActivatePanelView(f.Core(), f.parents[0]);
  PaintCounter counter;
  f.app.RegisterThumbnailPaintListener(&counter);
  CReader_ThumbnailDocListener listener(&f.app, &f.panel);
  f.app.RegisterDocEventHandler(&listener);
  f.ui.Settle();
  const int settled = counter.begun;
  EXPECT_GT(settled, 0);
  EXPECT_EQ(counter.ended, counter.begun);

  f.document->SetChangeMark();  // the document is marked modified
  f.ui.RunUntilIdle();
  f.ui.Advance(40);
  EXPECT_EQ(counter.begun, settled) << "not yet";
  f.ui.Advance(20);
  EXPECT_GT(counter.begun, settled);
  f.app.UnregisterDocEventHandler(&listener);
  f.app.UnregisterThumbnailPaintListener(&counter);
}

}  // namespace
}  // namespace thumbnail_panel_test
