// The main frame's commands and the status bar on a book: the command
// filter's states and actions with and without a current book, the zoom
// limits, the slider's mapping both ways, the slider and page box through
// the status-bar handler, and the texts the two dialogs accept.
#include <gtest/gtest.h>

#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_epubmodule.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/module/cepub_commandfilter.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/module/cepub_panemanager.h"
#include "epub/module/cepub_statusbarhandler.h"
#include "epub/tests/epub_module_fixture.h"
#include "epub/view/cepub_gotopagedialog.h"
#include "epub/view/cepub_zoomtodialog.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/controls_session.h"

namespace epub_commandrouting_test {
namespace {

using epub_module_fixture::StateProbe;

TEST(EpubStatusBar, SliderPositionsAndZoomsMapByPieces) {
  const struct {
    int32_t position;
    double percent;
  } toZoom[] = {{0, 8},     {1, 8.33},   {100, 100},  {130, 202},
                {150, 800}, {170, 1600}, {200, 6400}, {201, 0}};
  for (const auto& c : toZoom)
    EXPECT_NEAR(EPUB_SliderToPercent(c.position), c.percent, 1e-9) << c.position;
  const struct {
    double percent;
    int32_t position;
  } toSlider[] = {{100, 100}, {175, 129}, {6400, 200}, {50, 45},
                  {8.33, 1},  {172, 121}, {202, 130},  {7000, 0}};
  for (const auto& c : toSlider)
    EXPECT_EQ(EPUB_PercentToSlider(c.percent), c.position) << c.percent;
}

TEST(EpubDialogs, TypedZoomsAndPagesAreReadAsTheDialogsAcceptThem) {
  int32_t kind = 0;
  double zoom = 0;
  ASSERT_TRUE(CEPUB_ZoomToDialog::ReadTypedZoom(u"150", &kind, &zoom));
  EXPECT_EQ(kind, 1);
  EXPECT_DOUBLE_EQ(zoom, 1.5);
  ASSERT_TRUE(CEPUB_ZoomToDialog::ReadTypedZoom(u"12.5%", &kind, &zoom));
  EXPECT_DOUBLE_EQ(zoom, 0.125);
  ASSERT_TRUE(CEPUB_ZoomToDialog::ReadTypedZoom(u"Fit Page", &kind, &zoom));
  EXPECT_EQ(kind, 3);
  ASSERT_TRUE(CEPUB_ZoomToDialog::ReadTypedZoom(u"Actual Size", &kind, &zoom));
  EXPECT_EQ(kind, 2);

  const struct {
    const char16_t* text;
    int32_t page;
  } pages[] = {{u"10", 10},
               {u"1", 1},
               {u"0", 0},
               {u"11", 0},
               {u"", 0},
               {u"3a", 0},
               {u"99999999999999999999", 0},
               {u"007", 7}};
  for (const auto& c : pages)
    EXPECT_EQ(CEPUB_GoToPageDialog::ReadPage(c.text, 10), c.page)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

class EpubCommands : public epub_module_fixture::EpubBooks {
 protected:
  StateProbe State(const char* name) {
    StateProbe probe;
    answered = module_->GetCommandFilter()->Filter(CKL_ByteString(name), 0, -1, &probe);
    return probe;
  }
  int32_t Run(const char* name) {
    return module_->GetCommandFilter()->Filter(CKL_ByteString(name), 0, 0, nullptr);
  }
  int32_t answered = 0;
};

TEST_F(EpubCommands, WithoutACurrentBookEveryCommandGoesOnToTheMainFrame) {
  MakeModule();
  for (const char* name : {"SaveAs", "CloseAll", "NextPage", "FullScreen"}) {
    State(name);
    EXPECT_EQ(answered, 0) << name;
    EXPECT_EQ(Run(name), 0) << name;
  }
  CEPUB_StatusBarHandler* bar = module_->GetStatusBarHandler();
  EXPECT_EQ(bar->OnZoomSlider(100), 0);
  EXPECT_EQ(bar->OnZoomText(u"2"), 0);
  EXPECT_EQ(bar->GoToNextPage(), 0);
  StateProbe probe;
  EXPECT_EQ(bar->UpdateSinglePage(&probe), 0);
}

TEST_F(EpubCommands, AOnePageBookStaysSinglePageAndTheFrameKeepsCloseAll) {
  epub_fake::Get().pages = {1};
  MakeModule();
  EPUB_BookRecord* book = OpenBook("one.epub", 400, 300);
  ASSERT_NE(book, nullptr);
  module_->GetBooks()->SetCurrent(book->document.get());

  StateProbe single = State("SinglePage");
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(single.enabled);
  EXPECT_EQ(single.check, 1) << "a one-page book shows single page whatever its mode";
  for (const char* name : {"OneColumn", "TwoPages", "TwoColumns", "FirstPage", "PrevPage",
                           "NextPage", "LastPage", "SaveAs", "Find Next", "GoBack"}) {
    StateProbe probe = State(name);
    EXPECT_EQ(answered, 1) << name;
    EXPECT_FALSE(probe.enabled) << name;
  }
  for (const char* name : {"CloseAll", "GoToPage", "ZoomViewTo", "RotateCW", "FullScreen"}) {
    StateProbe probe = State(name);
    EXPECT_EQ(answered, 1) << name;
    EXPECT_TRUE(probe.enabled) << name;
  }
  StateProbe fit = State("FitWidth");
  EXPECT_EQ(fit.check, 1) << "books open at fit width";
  // Without a pane in the active frame the panel command is off.
  EXPECT_FALSE(State("EPUBShowOrHidePanel").enabled);
  State("Print");
  EXPECT_EQ(answered, 0) << "a command the filter does not know";

  // "SaveAs" does nothing on a book, but is taken; "CloseAll" is the
  // main frame's.
  EXPECT_EQ(Run("SaveAs"), 1);
  EXPECT_EQ(Run("GeneralPrefs"), 1);
  EXPECT_EQ(Run("CloseAll"), 0);
  EXPECT_EQ(Run("Print"), 0);
}

TEST_F(EpubCommands, ZoomAndPageCommandsActOnTheCurrentBookWithinTheLimits) {
  MakeModule();
  EPUB_BookRecord* book = OpenBook("seven.epub", 400, 300);
  ASSERT_NE(book, nullptr);
  module_->GetBooks()->SetCurrent(book->document.get());
  CEPUB_ModuleService* service = module_->GetService();
  CEPUB_LayoutEngine* engine = book->view->GetEngine();

  EXPECT_EQ(Run("NextPage"), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 1);
  EXPECT_EQ(Run("LastPage"), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 6);
  EXPECT_FALSE(State("NextPage").enabled);
  EXPECT_TRUE(State("PrevPage").enabled);
  EXPECT_EQ(Run("TwoPages"), 1);
  EXPECT_EQ(service->GetPageMode(), 2);
  EXPECT_EQ(State("TwoPages").check, 1);
  EXPECT_FALSE(State("FitVisible").enabled) << "no fit visible in the facing modes";
  EXPECT_EQ(Run("SinglePage"), 1);

  service->SetZoom(1, 64.0);
  EXPECT_EQ(service->AtMaxZoom(), 1);
  EXPECT_FALSE(State("ZoomViewIn").enabled);
  EXPECT_EQ(Run("ZoomViewIn"), 1);
  EXPECT_DOUBLE_EQ(service->GetZoom(), 64.0);
  service->SetZoom(1, 0.0833);
  EXPECT_EQ(service->AtMinZoom(), 1);
  EXPECT_FALSE(State("ZoomViewOut").enabled);
  EXPECT_TRUE(State("ZoomViewIn").enabled);
  service->SetZoom(1, 0.1);
  EXPECT_EQ(Run("ZoomViewOut"), 1);
  EXPECT_DOUBLE_EQ(service->GetZoom(), 0.0833);
  EXPECT_EQ(Run("ActualSize"), 1);
  EXPECT_EQ(State("ActualSize").check, 1);

  // The status bar: the slider sets a custom zoom and answers 0 so that
  // the frame goes on; the page box counts from 1.
  CEPUB_StatusBarHandler* bar = module_->GetStatusBarHandler();
  EXPECT_EQ(bar->OnZoomSlider(130), 0);
  EXPECT_EQ(service->GetZoomKind(), 1);
  EXPECT_NEAR(service->GetZoom(), 2.02, 1e-9);
  EXPECT_EQ(bar->OnZoomText(u"3"), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 2);
  EXPECT_EQ(bar->OnZoomText(u"99"), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 6) << "past the end: the last page";
  // Regression: numbers past 32 bits wrapped ("4294967298" went to page 2).
  for (const char16_t* typed : {u"4294967298", u"99999999999999999999", u"2147483648"}) {
    EXPECT_EQ(bar->OnZoomText(u"3"), 1);
    EXPECT_EQ(bar->OnZoomText(typed), 1);
    EXPECT_EQ(engine->GetCurrentPage(), 6) << "past the end: the last page";
  }
  EXPECT_EQ(bar->OnZoomText(u"-4294967295"), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 0) << "before the start: the first page";
  EXPECT_EQ(bar->OnZoomText(u"x"), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  EXPECT_EQ(bar->GoToFirstPage(), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  StateProbe mode;
  EXPECT_EQ(bar->UpdateSinglePage(&mode), 1);
  EXPECT_EQ(mode.check, 1);
  bar->RunZoomCommand(32806, nullptr);
  EXPECT_EQ(service->GetZoomKind(), 4);
  bar->RunZoomCommand(32799, nullptr);
  EXPECT_EQ(service->GetZoomKind(), 1);
  EXPECT_DOUBLE_EQ(service->GetZoom(), 0.5);
}

// Counts the panels it is asked for, per pane.
class CountingProvider : public IEPUB_PanelProvider {
 public:
  int32_t CreatePanel(CReader_DockLayout* pane) override {
    panes.push_back(pane);
    return 1;
  }
  std::vector<CReader_DockLayout*> panes;
};

// The program's UI manager, installed before the application is made and
// taken out after it.
struct UiManagerFirst {
  UiManagerFirst() {
    Reader_ResetCommandIds();
    Reader_InstallUIManager();
  }
  ~UiManagerFirst() {
    Reader_SetUIManagerHooks({});
    Reader_ResetCommandIds();
  }
};

class EpubPanes : public UiManagerFirst, public EpubCommands {
 protected:
  void TearDown() override {
    EpubCommands::TearDown();
    module_ = nullptr;
    // The menus' pictures went into the kit's shared lists; the next test
    // starts without them.
    KitToolbarImages::ReleaseShared();
  }
};

TEST_F(EpubPanes, EachFrameGetsOnePaneWithTheProvidersPanelsAndKeepsIt) {
  CountingProvider pages, marks;
  app_.SetEPUBPagesPanelProvider(&pages);
  app_.SetEPUBBookmarkPanelProvider(&marks);
  MakeModule();
  EPUB_BookRecord* book = OpenBook("pane.epub", 400, 300);
  ASSERT_NE(book, nullptr);
  HWND frame = parent_;
  CEPUB_PaneManager* panes = module_->GetPanes();
  EXPECT_EQ(panes->FindPane(frame), nullptr);
  CReader_DockLayout* pane = panes->ShowPane(frame);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetFrameWindow(), frame);
  EXPECT_EQ(panes->ShowPane(frame), pane) << "once per frame";
  EXPECT_EQ(pages.panes, std::vector<CReader_DockLayout*>{pane});
  EXPECT_EQ(marks.panes, std::vector<CReader_DockLayout*>{pane});
  EXPECT_EQ(app_.GetUIManager()->GetFrameLayout(frame), pane);
  EXPECT_EQ(panes->ShowPane(nullptr), nullptr);
  // Without a bar nothing is shown: the reset item's condition.
  EXPECT_EQ(pane->AreAllHidden(), 1);
  panes->DestroyAll();
  EXPECT_EQ(panes->FindPane(frame), nullptr);
  EXPECT_EQ(app_.GetUIManager()->GetFrameLayout(frame), nullptr);
  app_.SetEPUBPagesPanelProvider(nullptr);
  app_.SetEPUBBookmarkPanelProvider(nullptr);
}

}  // namespace
}  // namespace epub_commandrouting_test
