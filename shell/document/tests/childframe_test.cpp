// The document child frame in a started reader: the tab title (file name,
// the document's own title when it asks for it, the encryption and change
// marks), the list of frames, the split commands, the reading-progress
// notice of a closing frame, plug-in commands and timers (each fires once,
// only for a client still in the list), the hide timer of a message bar,
// and the main frame's status-bar document elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/docking/ireader_panelcallback.h"
#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_pdfviewhost.h"
#include "app/objects/ui/creader_messagebar.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_scroll_bar.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace childframe_test {
namespace {

using plat::test::UiSession;

// A view standing in for the page views: a laid-out document of ten pages
// showing page index 4.
class ProgressView : public CPDFView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  bool IsLayoutReady() const override { return true; }
  int32_t GetPageCount() const override { return 10; }
  int32_t GetCurrentPageIndex() const override { return 4; }
};
const FwRuntimeClass ProgressView::kClass =
    FwRuntimeClassOf<ProgressView, CPDFView>("ChildFrameTestProgressView");

// A view that records the pane changes it is asked to follow.
class SyncView : public CPDFView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void ApplyPaneSync(CPDFPaneSync kind, const CPDFPaneSyncArgs& args) override {
    applied.push_back({kind, args.a});
  }
  std::vector<std::pair<CPDFPaneSync, int32_t>> applied;
};
const FwRuntimeClass SyncView::kClass =
    FwRuntimeClassOf<SyncView, CPDFView>("ChildFrameTestSyncView");

// A view in its full-screen state.
class FullScreenView : public CPDFView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  bool IsFullScreenActive() const override { return true; }
};
const FwRuntimeClass FullScreenView::kClass =
    FwRuntimeClassOf<FullScreenView, CPDFView>("ChildFrameTestFullScreenView");

// A view that records full-screen preparation and whose page window is a
// window recording the scroll messages it gets.
class RecordingView : public CPDFView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  static inline std::vector<std::pair<HWND, UINT>> scrolls;
  bool IsFullScreenPrepared() const override { return prepared > 0; }
  void PrepareFullScreen() override { ++prepared; }
  void UndoFullScreen() override { ++undone; }
  HWND GetPageWindowHandle() const override {
    if (!page_window_ && m_hWnd)
      page_window_ = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, m_hWnd, nullptr,
                                     nullptr, nullptr);
    if (page_window_ && !subclassed_) {
      subclassed_ = true;
      static_proc_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(page_window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordScroll)));
    }
    return page_window_;
  }
  int prepared = 0;
  int undone = 0;

 private:
  static LRESULT RecordScroll(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_HSCROLL || m == WM_VSCROLL) {
      scrolls.emplace_back(w, m);
      return 0;
    }
    return CallWindowProcW(static_proc_, w, m, wp, lp);
  }
  // Every stand-in page window is a static control of the same procedure.
  static inline WNDPROC static_proc_ = nullptr;
  mutable HWND page_window_ = nullptr;
  mutable bool subclassed_ = false;
};
const FwRuntimeClass RecordingView::kClass =
    FwRuntimeClassOf<RecordingView, CPDFView>("ChildFrameTestRecordingView");

// Document and frame events in the order they came.
class EventLog : public CReader_DocEventHandler {
 public:
  void OnDocumentActivated(IReader_Document* d) override { Add("activated", d); }
  void OnDocumentDeactivated(IReader_Document* d) override { Add("deactivated", d); }
  void OnFrameCreated(intptr_t d, void*) override {
    Add("view in frame", reinterpret_cast<IReader_Document*>(d));
  }
  void OnFrameDestroyed(IReader_Document* d, HWND) override { Add("frame closing", d); }
  void Add(const char* what, IReader_Document* d) { events.emplace_back(what, d); }
  std::vector<std::pair<std::string, IReader_Document*>> events;
};

// A PDF of one page; extra goes into the catalog, info (when given)
// becomes the Info dictionary and metadata the catalog's XMP stream.
std::string MakePdf(const std::string& extra, const std::string& info,
                    const std::string& metadata) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R" + extra +
          (metadata.empty() ? std::string() : std::string(" /Metadata 4 0 R")) + " >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
  if (!metadata.empty())
    objects.push_back("<< /Type /Metadata /Subtype /XML /Length " +
                      std::to_string(metadata.size()) + " >>\nstream\n" + metadata + "\nendstream");
  if (!info.empty()) objects.push_back(info);
  return pdfview_test::WritePdfObjects(
      objects, info.empty() ? std::string() : " /Info " + std::to_string(objects.size()) + " 0 R");
}

std::string XmpWithTitle(const std::string& title) {
  return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         title +
         "</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>"
         "<?xpacket end=\"w\"?>";
}

// The view's share of applying a document's initial view, doing nothing:
// the document reads its ViewerPreferences through it.
class NoViewHost : public IReader_PDFViewHost {
 public:
  int32_t GetCurrentPageIndex() override { return 0; }
  void GoToPage(int32_t, CPDF_Array*) override {}
  void SetDocHidesToolbar(int32_t) override {}
  void SetDocHidesMenuBar(int32_t) override {}
  void HideMainFrameToolbars() override {}
  void HideMainFrameMenuBar() override {}
  void CenterMainFrame() override {}
  void ShowNavigationPanel(const CKL_ByteString&) override {}
  void SetFullScreenRequested() override {}
  void PostCommand(uint32_t) override {}
  void SetLayoutPosition(int32_t, bool) override {}
};

class Client : public CReader_PluginTimerClient {
 public:
  void OnTimer(intptr_t a, intptr_t b, intptr_t c) override {
    ++fired;
    EXPECT_EQ(a | b | c, 0);
  }
  int fired = 0;
};

class ChildFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run-time block (made once per process, with its font) is not a
    // leak of whichever test first reads it.
    Reader_GetRuntimeState();
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(Main(), nullptr);
    ui_->Settle();
    Reader_RegisterDocumentWindowClasses();
    dir_ = std::filesystem::temp_directory_path() /
           ("childframe_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    templates_.clear();
    if (Main() && IsWindow(Main()->m_hWnd)) DestroyWindow(Main()->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
    std::filesystem::remove_all(dir_);
  }
  CMainFrame* Main() const { return app_ ? app_->GetMainFrame() : nullptr; }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Opens path through a PDF template whose views are of view_class; the
  // frame of the new document, or null.
  CPDFChildFrame* Open(const std::string& path, const FwRuntimeClass* view_class = nullptr) {
    templates_.push_back(std::make_unique<CKelstMultiDocTemplate>(
        kReaderPDFTemplateId, &CPDFDoc::kClass, &CPDFChildFrame::kClass,
        view_class ? view_class : &CPDFView::kClass));
    const std::u16string wide(path.begin(), path.end());
    FwDocument* doc = templates_.back()->OpenDocumentFile(
        path.empty() ? nullptr : reinterpret_cast<LPCWSTR>(wide.c_str()), TRUE);
    ui_->RunUntilIdle();
    if (!doc) return nullptr;
    KL_POSITION pos = doc->GetFirstViewPosition();
    FwView* view = pos ? doc->GetNextView(pos) : nullptr;
    return view ? FwDynamicDowncast<CPDFChildFrame>(view->GetParentFrame()) : nullptr;
  }

  // The check mark an update request leaves.
  struct CheckState : FwCmdUI {
    void SetCheck(int value) override { check = value; }
    int check = -1;
  };
  // A new untitled document's frame: for what needs no file.
  CPDFChildFrame* OpenUntitled(const FwRuntimeClass* view_class = nullptr) {
    return Open(std::string(), view_class);
  }

  static int Checked(CPDFChildFrame* frame, UINT id) {
    CheckState state;
    state.m_nID = id;
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state.check;
  }

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  std::vector<std::unique_ptr<CKelstMultiDocTemplate>> templates_;
  std::filesystem::path dir_;
};

TEST_F(ChildFrame, TabTitleTakesTheDocumentTitleOnlyWhenAskedTo) {
  const std::string ask = " /ViewerPreferences << /DisplayDocTitle true >>";
  const std::string info = "<< /Title (Info Title) >>";
  struct Case {
    const char* name;
    std::string extra, info, metadata;
    std::u16string title;
  } cases[] = {
      {"plain.pdf", "", info, "", u"plain.pdf"},
      {"info.pdf", ask, info, "", u"Info Title"},
      {"xmp.pdf", ask, info, XmpWithTitle("XMP Title"), u"XMP Title"},
      {"emptytitle.pdf", ask, "<< /Title () >>", "", u"emptytitle.pdf"},
  };
  for (const Case& c : cases) {
    CPDFChildFrame* frame = Open(Write(c.name, MakePdf(c.extra, c.info, c.metadata)));
    ASSERT_NE(frame, nullptr) << c.name;
    NoViewHost host;
    frame->GetPDFDoc()->GetPDFDoc().ApplyInitialView(&host, 1);
    EXPECT_EQ(frame->GetFrameText(), c.title) << c.name;
    SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
    ui_->RunUntilIdle();
  }
}

TEST_F(ChildFrame, APluginsTitleLookupNamesTheTabWhenItAnswers) {
  // Names the book "The Book"; any other file it leaves to the document.
  // The view asks the same callback for a reading position, without a
  // buffer.
  Reader_GetApp()->SetTitleLookup([](const char16_t* path, intptr_t buffer, intptr_t capacity) {
    const std::u16string text(path);
    if (!buffer) return 0.0;
    EXPECT_EQ(capacity, kTitleLookupCapacity);
    if (text.ends_with(u"book.pdf"))
      std::u16string(u"The Book").copy(reinterpret_cast<char16_t*>(buffer), 8);
    return 0.0;
  });
  CPDFChildFrame* book = Open(Write("book.pdf", MakePdf("", "", "")));
  CPDFChildFrame* other = Open(Write("other.pdf", MakePdf("", "", "")));
  ASSERT_TRUE(book && other);
  EXPECT_EQ(book->GetFrameText(), u"The Book");
  EXPECT_EQ(other->GetFrameText(), u"other.pdf");
  Reader_GetApp()->SetTitleLookup(nullptr);
  EXPECT_EQ(book->GetFrameText(), u"book.pdf");
}

TEST_F(ChildFrame, TabOfAnEncryptedChangedDocumentShowsBothMarks) {
  const std::string plain = Write("plain.pdf", MakePdf("", "", ""));
  const std::string encrypted = (dir_ / "a.pdf").string();
  const std::string command =
      "qpdf --encrypt '' owner 256 -- '" + plain + "' '" + encrypted + "' 2>/dev/null";
  if (std::system("qpdf --version >/dev/null 2>&1") != 0 || std::system(command.c_str()) != 0)
    GTEST_SKIP() << "qpdf is not installed";
  CPDFChildFrame* frame = Open(encrypted);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetFrameText(), u"a.pdf (SECURED)");
  CReader_Document* model = frame->GetPDFDoc()->GetReaderDocument();
  ASSERT_NE(model, nullptr);
  model->SetChangeMark();
  EXPECT_EQ(frame->GetFrameText(), u"a.pdf (SECURED) *");
}

TEST_F(ChildFrame, FramesAreListedInCreationOrderUntilDestroyed) {
  CPDFChildFrame* first = OpenUntitled();
  CPDFChildFrame* second = OpenUntitled();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(CPDFChildFrame::GetFrames(), (std::vector<CPDFChildFrame*>{first, second}));
  EXPECT_FALSE(first->HasOtherFrames());
  SendMessageW(first->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  EXPECT_EQ(CPDFChildFrame::GetFrames(), (std::vector<CPDFChildFrame*>{second}));
}

TEST_F(ChildFrame, SplitTwiceJoinsAndTheFourPaneSplitEndsTheSimpleSplitFirst) {
  CPDFChildFrame* frame = OpenUntitled();
  ASSERT_NE(frame, nullptr);
  CPDFSplitterWnd& split = frame->GetSplitter();
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdSplit, 0);
  EXPECT_EQ(split.GetRowCount(), 2);
  EXPECT_EQ(Checked(frame, kCmdSplit), 1);
  EXPECT_NE(split.GetSharedHorzBar(), nullptr);
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdSplit, 0);
  EXPECT_EQ(split.GetRowCount(), 1);
  EXPECT_EQ(Checked(frame, kCmdSplit), 0);
  EXPECT_EQ(split.GetSharedHorzBar(), nullptr);

  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdSplit, 0);
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdFourPaneSplit, 0);
  EXPECT_TRUE(split.IsFourPaneSplit());
  EXPECT_EQ(split.GetRowCount(), 2);
  EXPECT_EQ(split.GetColumnCount(), 2);
  EXPECT_EQ(split.GetSharedHorzBar(), nullptr);
  EXPECT_EQ(Checked(frame, kCmdFourPaneSplit), 1);
  EXPECT_EQ(Checked(frame, kCmdSplit), 0);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_NE(split.GetPaneView(r, c), nullptr) << r << c;
  // Spl&it while the four panes are on turns them off first.
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdSplit, 0);
  EXPECT_FALSE(split.IsFourPaneSplit());
  EXPECT_EQ(split.GetRowCount(), 1);
}

TEST_F(ChildFrame, ClosingReportsTheReadingProgressToTheMainFrame) {
  static std::vector<std::pair<std::u16string, std::u16string>> reports;
  static WNDPROC previous = nullptr;
  reports.clear();
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      Main()->m_hWnd, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == kReadingProgressMessage) {
          auto* path = reinterpret_cast<const CKL_WideString*>(wp);
          auto* percent = reinterpret_cast<const CKL_WideString*>(lp);
          reports.emplace_back(std::u16string(static_cast<const char16_t*>(*path)),
                               std::u16string(static_cast<const char16_t*>(*percent)));
        }
        return CallWindowProcW(previous, w, m, wp, lp);
      })));
  const std::string path = (dir_ / "book.pdf").string();
  CPDFChildFrame* frame = OpenUntitled(&ProgressView::kClass);
  ASSERT_NE(frame, nullptr);
  const std::u16string wide(path.begin(), path.end());
  frame->GetActiveDocument()->SetPathName(reinterpret_cast<LPCWSTR>(wide.c_str()), FALSE);
  SendMessageW(frame->m_hWnd, kChildFrameCloseMessage, 5, 0);
  ui_->RunUntilIdle();
  SetWindowLongPtrW(Main()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, std::u16string(path.begin(), path.end()));
  EXPECT_EQ(reports[0].second, u"50.0000000000");
  EXPECT_TRUE(CPDFChildFrame::GetFrames().empty());
}

TEST_F(ChildFrame, PluginCommandsCallEveryMatchingEntry) {
  CPDFChildFrame* frame = OpenUntitled();
  ASSERT_NE(frame, nullptr);
  static std::vector<intptr_t> calls;
  calls.clear();
  auto record = [](void* data) { calls.push_back(reinterpret_cast<intptr_t>(data)); };
  CReader_PluginTimerList& list = Reader_GetApp()->GetPluginTimers();
  list.AddCommand({50007, record, reinterpret_cast<void*>(1)});
  list.AddCommand({50008, record, reinterpret_cast<void*>(2)});
  list.AddCommand({50007, record, reinterpret_cast<void*>(3)});
  SendMessageW(frame->m_hWnd, WM_COMMAND, 50007, 0);
  EXPECT_EQ(calls, (std::vector<intptr_t>{1, 3}));
  list.RemoveCommands(50007);
  list.RemoveCommands(50008);
}

TEST_F(ChildFrame, PluginTimersFireOnceAndOnlyForClientsStillListed) {
  CPDFChildFrame* frame = OpenUntitled();
  ASSERT_NE(frame, nullptr);
  CReader_PluginTimerList& list = Reader_GetApp()->GetPluginTimers();
  Client listed, removed, never;
  auto gone = std::make_unique<Client>();
  list.AddClient(&listed);
  list.AddClient(&removed);
  list.AddClient(gone.get());
  for (Client* client : {&listed, &removed, &never, gone.get()})
    PostMessageW(frame->m_hWnd, kChildFrameTimerMessage, reinterpret_cast<WPARAM>(client), 500);
  // Values that are no client at all start nothing either.
  PostMessageW(frame->m_hWnd, kChildFrameTimerMessage, 0, 500);
  PostMessageW(frame->m_hWnd, kChildFrameTimerMessage, 0x1234, 500);
  ui_->RunUntilIdle();
  list.RemoveClient(&removed);
  // A client that left the list and went before its timer is never
  // reached.
  list.RemoveClient(gone.get());
  gone.reset();
  ui_->Advance(499);
  EXPECT_EQ(listed.fired, 0);
  ui_->Advance(1);
  EXPECT_EQ(listed.fired, 1);
  ui_->Advance(5000);
  EXPECT_EQ(listed.fired, 1);
  EXPECT_EQ(removed.fired, 0);
  EXPECT_EQ(never.fired, 0);
  // A timer id the frame did not start is ignored.
  SendMessageW(frame->m_hWnd, WM_TIMER, 1, 0);
  EXPECT_EQ(listed.fired, 1);
  list.RemoveClient(&listed);
}

TEST_F(ChildFrame, TheHideMessageOfOwnMessageBarHidesItLater) {
  CPDFChildFrame* frame = OpenUntitled();
  ASSERT_NE(frame, nullptr);
  CReader_KitMessageBar bar;
  ASSERT_TRUE(bar.Create(frame->m_hWnd, 1, 1, 0));
  bar.Show(1, 0, 0);
  ui_->RunUntilIdle();
  ASSERT_EQ(bar.IsVisible(), 1);
  // Also a plug-in client at the same address would not be the bar's
  // timer: only the bar goes.
  PostMessageW(frame->m_hWnd, kChildFrameTimerMessage, reinterpret_cast<WPARAM>(&bar), 3000);
  ui_->RunUntilIdle();
  ui_->Advance(2999);
  EXPECT_EQ(bar.IsVisible(), 1);
  ui_->Advance(1);
  EXPECT_EQ(bar.IsVisible(), 0);
}

TEST_F(ChildFrame, StatusBarDocumentElementsFollowTheTabs) {
  CMainFrame* main = Main();
  CRibbonStatusBar& bar = main->GetStatusBarWindow();
  auto shown = [&] {
    int count = 0;
    for (UINT id :
         {kStatusPageDisplayGroup, kStatusZoomPane, kStatusZoomSlider, kStatusNavigationGroup})
      if (KitRibbonElement* element = bar.FindElement(id); element && element->IsVisible()) ++count;
    return count;
  };
  EXPECT_EQ(main->AreDocumentElementsShown(), 0);
  EXPECT_EQ(shown(), 0);
  CPDFChildFrame* frame = OpenUntitled();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(main->AreDocumentElementsShown(), 1);
  EXPECT_EQ(shown(), 4);
  EXPECT_EQ(main->CloseAllDocuments(1), 1);
  ui_->RunUntilIdle();
  EXPECT_EQ(main->CountDocumentTabs(), 0);
  EXPECT_EQ(shown(), 0);
  // The one-shot refresh runs once and is gone.
  ui_->Advance(100);
  ui_->Advance(1000);
  EXPECT_EQ(main->AreDocumentElementsShown(), 0);
}

TEST_F(ChildFrame, SystemCommandsWaitWhileTheViewIsInFullScreen) {
  CPDFChildFrame* full = OpenUntitled(&FullScreenView::kClass);
  ASSERT_NE(full, nullptr);
  const HWND full_window = full->m_hWnd;
  for (WPARAM command : {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}) {
    SendMessageW(full_window, WM_SYSCOMMAND, command, 0);
    ui_->RunUntilIdle();
    ASSERT_TRUE(IsWindow(full_window)) << command;
    EXPECT_FALSE(IsIconic(full_window)) << command;
  }
  CPDFChildFrame* normal = OpenUntitled();
  ASSERT_NE(normal, nullptr);
  const HWND normal_window = normal->m_hWnd;
  SendMessageW(normal_window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ui_->RunUntilIdle();
  EXPECT_FALSE(IsWindow(normal_window));
}

TEST_F(ChildFrame, ASecondFrameOfTheDocumentIsAnotherFrame) {
  CPDFChildFrame* first = OpenUntitled();
  ASSERT_NE(first, nullptr);
  FwDocument* doc = first->GetActiveDocument();
  FwFrameWnd* second = templates_.back()->CreateNewFrame(doc, first);
  ASSERT_NE(second, nullptr);
  templates_.back()->InitialUpdateFrame(second, doc, TRUE);
  ui_->RunUntilIdle();
  EXPECT_TRUE(first->HasOtherFrames());
  EXPECT_TRUE(static_cast<CPDFChildFrame*>(second)->HasOtherFrames());
  EXPECT_EQ(CPDFChildFrame::GetFrames().size(), 2u);
  SendMessageW(second->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  EXPECT_FALSE(first->HasOtherFrames());
}

TEST_F(ChildFrame, ActivationAndTheViewTellTheApplicationObject) {
  CReader_App* app = Reader_GetApp();
  ASSERT_NE(app, nullptr);
  EventLog opening;
  app->RegisterDocEventHandler(&opening);
  CPDFChildFrame* a = Open(Write("a.pdf", MakePdf("", "", "")));
  CPDFChildFrame* b = Open(Write("b.pdf", MakePdf("", "", "")));
  app->UnregisterDocEventHandler(&opening);
  ASSERT_TRUE(a && b);
  IReader_Document* doc_a = a->GetPDFDoc()->GetReaderDocument();
  IReader_Document* doc_b = b->GetPDFDoc()->GetReaderDocument();
  ASSERT_TRUE(doc_a && doc_b);
  using Event = std::pair<std::string, IReader_Document*>;
  // The view's initial update announced each document in its frame once;
  // the frame announces no second time.
  EXPECT_EQ(std::count(opening.events.begin(), opening.events.end(), Event("view in frame", doc_a)),
            1);
  EXPECT_EQ(std::count(opening.events.begin(), opening.events.end(), Event("view in frame", doc_b)),
            1);
  EXPECT_FALSE(a->AnnounceView());
  EXPECT_FALSE(b->AnnounceView());
  EXPECT_EQ(app->GetActiveDocument(), doc_b);
  EventLog log;
  app->RegisterDocEventHandler(&log);
  Main()->MDIActivate(a);
  ui_->RunUntilIdle();
  EXPECT_EQ(app->GetActiveDocument(), doc_a);
  EXPECT_FALSE(a->AnnounceView());
  SendMessageW(a->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  app->UnregisterDocEventHandler(&log);
  using Events = std::vector<Event>;
  const Events expected = {{"deactivated", doc_b},
                           {"activated", doc_a},
                           {"frame closing", doc_a},
                           {"deactivated", doc_a},
                           {"activated", doc_b}};
  // The order of the closing events is the window system's; what matters
  // is that each came once.
  ASSERT_EQ(log.events.size(), expected.size());
  EXPECT_EQ(Events(log.events.begin(), log.events.begin() + 2),
            Events(expected.begin(), expected.begin() + 2));
  for (const auto& event : expected)
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), event), 1) << event.first;
  EXPECT_EQ(app->GetActiveDocument(), doc_b);
}

TEST_F(ChildFrame, TheFullScreenLayoutPreparesTheViewOnceAndUndoesIt) {
  CPDFChildFrame* frame = OpenUntitled(&RecordingView::kClass);
  ASSERT_NE(frame, nullptr);
  auto* view = static_cast<RecordingView*>(frame->GetView());
  Reader_GetRuntimeState().bFullScreen = 1;
  frame->OnFullScreenLayout();
  frame->OnFullScreenLayout();
  EXPECT_EQ(frame->GetFullScreenLayoutState(), 1);
  EXPECT_EQ(view->prepared, 1);
  Reader_GetRuntimeState().bFullScreen = 0;
  frame->OnFullScreenLayout();
  EXPECT_EQ(frame->GetFullScreenLayoutState(), 0);
  EXPECT_EQ(view->undone, 1);
  frame->OnFullScreenLayout();
  EXPECT_EQ(view->undone, 1);
}

TEST_F(ChildFrame, ScrollingIsLinkedByRowsAndColumnsOfTheFourPanes) {
  CPDFChildFrame* frame = OpenUntitled(&RecordingView::kClass);
  ASSERT_NE(frame, nullptr);
  CPDFSplitterWnd& split = frame->GetSplitter();
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdFourPaneSplit, 0);
  ASSERT_TRUE(split.IsFourPaneSplit());
  auto page_window = [&](int r, int c) { return split.GetPaneView(r, c)->GetPageWindowHandle(); };
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) ASSERT_NE(page_window(r, c), nullptr);
  auto& scrolls = RecordingView::scrolls;
  scrolls.clear();
  split.SyncScroll(split.GetPaneView(0, 0), SB_HORZ, SB_LINEDOWN, 40);
  split.SyncScroll(split.GetPaneView(0, 0), SB_VERT, SB_LINEDOWN, 40);
  EXPECT_EQ(scrolls, (std::vector<std::pair<HWND, UINT>>{{page_window(1, 0), WM_HSCROLL},
                                                         {page_window(0, 1), WM_VSCROLL}}));
  // The bar of the second column moves both panes of that column.
  scrolls.clear();
  HWND bar = GetDlgItem(split.m_hWnd, kSplitHorzBarFirstId + 1);
  ASSERT_NE(bar, nullptr);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SendMessageW(split.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 12),
               reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(scrolls, (std::vector<std::pair<HWND, UINT>>{{page_window(0, 1), WM_HSCROLL},
                                                         {page_window(1, 1), WM_HSCROLL}}));
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 12);
}

TEST_F(ChildFrame, TheSharedBarOfASimpleSplitScrollsBothPanes) {
  CPDFChildFrame* frame = OpenUntitled(&RecordingView::kClass);
  ASSERT_NE(frame, nullptr);
  CPDFSplitterWnd& split = frame->GetSplitter();
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdSplit, 0);
  KitScrollBar* shared = split.GetSharedHorzBar();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(GetDlgCtrlID(shared->m_hWnd), static_cast<int>(kKitSharedHorzScrollBarId));
  const HWND top = split.GetPaneView(0, 0)->GetPageWindowHandle();
  const HWND bottom = split.GetPaneView(1, 0)->GetPageWindowHandle();
  auto& scrolls = RecordingView::scrolls;
  scrolls.clear();
  SendMessageW(split.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
               reinterpret_cast<LPARAM>(shared->m_hWnd));
  EXPECT_EQ(scrolls, (std::vector<std::pair<HWND, UINT>>{{top, WM_HSCROLL}, {bottom, WM_HSCROLL}}));
  // Joining again drops the shared bar; the id is free for a column's bar.
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdSplit, 0);
  EXPECT_EQ(split.GetSharedHorzBar(), nullptr);
  EXPECT_EQ(GetDlgItem(split.m_hWnd, kKitSharedHorzScrollBarId), nullptr);
}

TEST_F(ChildFrame, FourPanesFollowTheChangeOfOnePane) {
  CPDFChildFrame* frame = OpenUntitled(&SyncView::kClass);
  ASSERT_NE(frame, nullptr);
  CPDFSplitterWnd& split = frame->GetSplitter();
  auto pane = [&](int r, int c) { return static_cast<SyncView*>(split.GetPaneView(r, c)); };
  // Outside the four-pane split nothing moves along.
  split.SyncPanes(pane(0, 0), CPDFPaneSync::kZoom, {.a = 1});
  EXPECT_TRUE(pane(0, 0)->applied.empty());
  SendMessageW(frame->m_hWnd, WM_COMMAND, kCmdFourPaneSplit, 0);
  ASSERT_TRUE(split.IsFourPaneSplit());
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) ASSERT_NE(FwDynamicDowncast<SyncView>(pane(r, c)), nullptr);
  split.SyncPanes(pane(1, 0), CPDFPaneSync::kZoom, {.a = 7});
  split.SyncPanes(pane(0, 0), CPDFPaneSync::kHideMarker, {});
  const std::vector<std::pair<CPDFPaneSync, int32_t>> zoom_and_marker = {
      {CPDFPaneSync::kZoom, 7}, {CPDFPaneSync::kHideMarker, 0}};
  EXPECT_EQ(pane(0, 0)->applied, zoom_and_marker);
  EXPECT_EQ(pane(0, 1)->applied, zoom_and_marker);
  EXPECT_EQ(pane(1, 1)->applied, zoom_and_marker);
  // The pane where the change started only hides its marker.
  EXPECT_EQ(pane(1, 0)->applied,
            (std::vector<std::pair<CPDFPaneSync, int32_t>>{{CPDFPaneSync::kHideMarker, 0}}));
}

TEST_F(ChildFrame, PluginPanelsAreDockedRefreshedAndToldTheDocumentGoes) {
  struct Calls {
    HWND window = nullptr;
    int updates = 0;
    int closes = 0;
  };
  static Calls calls;
  calls = {};
  Reader_PluginDocPanelRecord record{};
  record.size = sizeof(record);
  record.get_name = [](void*) { return "TestPanel"; };
  record.create_view = [](void*, void* frame, intptr_t) -> void* {
    calls.window = CreateWindowExW(0, u"STATIC", u"panel", WS_CHILD, 0, 0, 10, 10,
                                   static_cast<HWND>(frame), nullptr, nullptr, nullptr);
    return calls.window;
  };
  record.on_update = [](void*, void*, intptr_t) { ++calls.updates; };
  record.on_document_close = [](void*, void*, void*) -> intptr_t {
    ++calls.closes;
    return 0;
  };
  Reader_GetApp()->AddPluginDocPanelRecord(&record);
  CPDFChildFrame* frame = Open(Write("p.pdf", MakePdf("", "", "")));
  ASSERT_NE(frame, nullptr);
  // The view's initial update built the panels; building again adds none.
  EXPECT_FALSE(frame->BuildPanels(frame->GetPDFDoc()));
  EXPECT_EQ(frame->GetPDFDoc()->GetReaderDocument()->GetPanelObjectCount(), 1);
  ASSERT_NE(calls.window, nullptr);
  KitDockingPane* bar = frame->GetDockLayout()->FindBar("TestPanel");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetParent(calls.window), bar->m_hWnd);
  const int updates = calls.updates;
  frame->RefreshPanels(frame->GetPDFDoc());
  EXPECT_EQ(calls.updates, updates + 1);
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  EXPECT_EQ(calls.closes, 1);
}

// A navigation panel that logs its calls; its views own a STATIC window in
// the page window, unless it refuses views. One made on demand looks its
// promised views up at each entry point, as the built-in panels do. One
// view a document refuses a second one, as the Comments panel does.
class LogPanel : public CReader_NavPanel {
 public:
  struct View : CReader_NavPanelView, IReader_PanelCallback {
    View(LogPanel* p, CPDF_Document* d, HWND w) : panel(p), document(d), page_window(w) {
      window = CreateWindowExW(0, u"STATIC", u"nav", WS_CHILD, 0, 0, 10, 10, w,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(p->view_id)), nullptr,
                               nullptr);
    }
    ~View() override {
      if (window && IsWindow(window)) DestroyWindow(window);
    }
    int32_t SyncToPage(int32_t page) override {
      panel->log.push_back("sync " + std::to_string(page));
      return 1;
    }
    void SetRotation(int32_t rotation) override {
      panel->log.push_back("rotate " + std::to_string(rotation));
    }
    void OnPanelActivated() override { panel->log.push_back("shown"); }
    HWND GetWindow() override { return window; }
    LogPanel* panel;
    CPDF_Document* document;
    HWND page_window;
    HWND window = nullptr;
  };
  LogPanel(const char* name, bool refuse, bool on_demand = false, bool one_a_document = false)
      : name_(name), refuse_(refuse), on_demand_(on_demand), one_a_document_(one_a_document) {}
  bool MakesViewsOnDemand() override { return on_demand_; }
  UINT ViewControlId() const override { return view_id; }
  bool WouldMakeViewOf(CPDF_Document* document) override {
    return !one_a_document_ || (!HasViewOf(document) && !HasDeferredViewOf(document));
  }
  CKL_ByteString GetCommandName() override { return name_.c_str(); }
  CKL_WideString GetTitle() override { return u"Title"; }
  CKL_WideString GetMenuText() override { return {}; }
  CKL_WideString GetTooltip() override { return {}; }
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) override {
    log.push_back("create");
    if (refuse_ || (one_a_document_ && HasViewOf(document))) return nullptr;
    views.push_back(std::make_unique<View>(this, document, page_window));
    return views.back().get();
  }
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) override {
    log.push_back("find");
    MakeDeferredView(document, page_window);
    for (auto& view : views)
      if (view->document == document && view->page_window == page_window) return view.get();
    return nullptr;
  }
  void RemovePanelView(CPDF_Document* document, HWND page_window) override {
    log.push_back("remove");
    DropDeferredView(document, page_window);
    std::erase_if(views, [&](const std::unique_ptr<View>& view) {
      return view->document == document && view->page_window == page_window;
    });
  }
  void ActivatePanelView(CPDF_Document*, HWND) override { log.push_back("activate"); }
  CReader_NavPanelView* LookupPanelView(CPDF_Document* document) override {
    log.push_back("lookup");
    MakeDeferredViews(document);
    for (auto& view : views)
      if (view->document == document) return view.get();
    return nullptr;
  }
  std::vector<std::string> log;
  std::vector<std::unique_ptr<View>> views;
  // The control id of the views' windows.
  UINT view_id = 0;

 private:
  bool HasViewOf(CPDF_Document* document) const {
    return std::any_of(views.begin(), views.end(), [&](const std::unique_ptr<View>& view) {
      return view->document == document;
    });
  }
  std::string name_;
  bool refuse_;
  bool on_demand_;
  bool one_a_document_;
};

TEST_F(ChildFrame, NavigationPanelsGetAPageOnceAndHearPagesUntilTheFrameGoes) {
  // Static: the application calls Exit on them at its end, after the test.
  static LogPanel shown("ShowHideShown", false), refused("ShowHideRefused", true);
  shown.log.clear();
  refused.log.clear();
  Reader_GetApp()->RegisterToolWithCommand(&shown);
  Reader_GetApp()->RegisterToolWithCommand(&refused);
  CPDFChildFrame* frame = Open(Write("n.pdf", MakePdf("", "", "")));
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->BuildPanels(frame->GetPDFDoc()));  // built once
  ASSERT_EQ(shown.views.size(), 1u);
  EXPECT_EQ(refused.log, (std::vector<std::string>{"create"}));  // no page for it
  EXPECT_EQ(frame->GetDockLayout()->FindBar("ShowHideRefused"), nullptr);
  KitDockingPane* bar = frame->GetDockLayout()->FindBar("ShowHideShown");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetParent(shown.views[0]->window), bar->m_hWnd);
  EXPECT_EQ(shown.views[0]->page_window, bar->m_hWnd);
  ASSERT_GE(shown.log.size(), 2u);
  EXPECT_EQ(shown.log[0], "create");
  EXPECT_EQ(shown.log[1], "activate");
  int shown_pages = 0, refused_pages = 0;
  for (const CPDFChildFrame::NavPanelPage& page : frame->GetNavPanelPages()) {
    shown_pages += page.Panel() == &shown;
    refused_pages += page.Panel() == &refused;
  }
  EXPECT_EQ(shown_pages, 1);
  EXPECT_EQ(refused_pages, 0);

  shown.log.clear();
  refused.log.clear();
  frame->AnnouncePageToPanels(3);
  EXPECT_EQ(shown.log, (std::vector<std::string>{"find", "sync 3"}));
  EXPECT_TRUE(refused.log.empty());

  shown.log.clear();
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  EXPECT_NE(std::find(shown.log.begin(), shown.log.end(), "remove"), shown.log.end());
  EXPECT_TRUE(shown.views.empty());
  EXPECT_TRUE(refused.log.empty());
}

// The calls a view made on demand gets, from its making on: made,
// activated, told the page and rotation its frame announced, and, when its
// tab was shown, that showing.
const std::vector<std::string> kMadeAfterPageAndRotation = {"create", "activate", "find", "sync 6",
                                                            "rotate 90"};

TEST_F(ChildFrame, AViewMadeOnDemandWaitsForItsTabAndThenHearsWhatItMissed) {
  static LogPanel lazy("ShowHideLazyShown", false, true);
  lazy.log.clear();
  Reader_GetApp()->RegisterToolWithCommand(&lazy);
  CPDFChildFrame* frame = Open(Write("l.pdf", MakePdf("", "", "")));
  ASSERT_NE(frame, nullptr);
  CPDF_Document* core = frame->GetPDFDoc()->GetPDFDocument();
  CReader_DockLayout* layout = frame->GetDockLayout();
  KitDockingPane* bar = layout->FindBar("ShowHideLazyShown");
  ASSERT_NE(bar, nullptr);
  // The pane and its page are there, collapsed to their tab; no view.
  EXPECT_TRUE(lazy.views.empty());
  EXPECT_TRUE(lazy.IsViewDeferred(core, bar->m_hWnd));
  int pages = 0;
  for (const CPDFChildFrame::NavPanelPage& page : frame->GetNavPanelPages())
    pages += page.Panel() == &lazy && page.page_window == bar->m_hWnd;
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(std::count(lazy.log.begin(), lazy.log.end(), "create"), 0);

  // What the frame tells while the view is not made reaches no panel call.
  frame->AnnouncePageToPanels(2);
  frame->AnnouncePageToPanels(6);
  frame->AnnounceRotationToPanels(90);
  SendMessageW(frame->m_hWnd, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(frame->m_hWnd));
  ui_->RunUntilIdle();
  EXPECT_TRUE(lazy.views.empty());

  lazy.log.clear();
  ASSERT_TRUE(layout->ShowBar("ShowHideLazyShown", true));
  ui_->RunUntilIdle();
  ASSERT_EQ(lazy.views.size(), 1u);
  // (Then the frame's own page view reports its page, which it hears.)
  std::vector<std::string> expected = kMadeAfterPageAndRotation;
  expected.push_back("shown");
  ASSERT_GE(lazy.log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lazy.log.begin(), lazy.log.begin() + expected.size()),
            expected);
  EXPECT_FALSE(lazy.IsViewDeferred(core, bar->m_hWnd));
  LogPanel::View& view = *lazy.views[0];
  EXPECT_EQ(view.page_window, bar->m_hWnd);
  EXPECT_EQ(GetParent(view.window), bar->m_hWnd);
  EXPECT_TRUE(IsWindowVisible(view.window));
  // The view fills the pane it was made for, as one made with the pane.
  RECT client{}, placed{};
  GetClientRect(bar->m_hWnd, &client);
  GetWindowRect(view.window, &placed);
  EXPECT_EQ(placed.right - placed.left, client.right - client.left);
  EXPECT_EQ(placed.bottom - placed.top, client.bottom - client.top);

  // From now on it hears announcements as a view made with the pane.
  lazy.log.clear();
  frame->AnnouncePageToPanels(1);
  EXPECT_EQ(lazy.log, (std::vector<std::string>{"find", "sync 1"}));
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  EXPECT_TRUE(lazy.views.empty());
}

TEST_F(ChildFrame, APaneWaitingForItsViewCarriesTheViewsControlId) {
  // The pane's id goes into the saved layout: it is the same whether the
  // view was ever made or not.
  static LogPanel lazy("ShowHideLazyId", false, true);
  lazy.view_id = 4321;
  lazy.log.clear();
  Reader_GetApp()->RegisterToolWithCommand(&lazy);
  CPDFChildFrame* frame = Open(Write("i.pdf", MakePdf("", "", "")));
  ASSERT_NE(frame, nullptr);
  KitDockingPane* bar = frame->GetDockLayout()->FindBar("ShowHideLazyId");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(lazy.views.empty());
  EXPECT_EQ(GetDlgCtrlID(bar->m_hWnd), 4321);
  ASSERT_TRUE(frame->GetDockLayout()->ShowBar("ShowHideLazyId", true));
  ui_->RunUntilIdle();
  ASSERT_EQ(lazy.views.size(), 1u);
  EXPECT_EQ(GetDlgCtrlID(lazy.views[0]->window), 4321);
  EXPECT_EQ(GetDlgCtrlID(bar->m_hWnd), 4321);
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
}

TEST_F(ChildFrame, AViewMadeOnDemandIsMadeForWhoeverAsksForItFirst) {
  // Each asker gets, before the pane was ever shown, the view it would
  // have had if the view had been made with the pane.
  static LogPanel lazy("ShowHideLazyAsked", false, true);
  Reader_GetApp()->RegisterToolWithCommand(&lazy);
  const struct {
    const char* asker;
    bool by_page;
  } kAskers[] = {{"the frame's page", true}, {"the document", false}};
  for (const auto& asker : kAskers) {
    SCOPED_TRACE(asker.asker);
    lazy.log.clear();
    CPDFChildFrame* frame = Open(Write("a.pdf", MakePdf("", "", "")));
    ASSERT_NE(frame, nullptr);
    CPDF_Document* core = frame->GetPDFDoc()->GetPDFDocument();
    KitDockingPane* bar = frame->GetDockLayout()->FindBar("ShowHideLazyAsked");
    ASSERT_NE(bar, nullptr);
    frame->AnnouncePageToPanels(6);
    frame->AnnounceRotationToPanels(90);
    ASSERT_TRUE(lazy.views.empty());
    lazy.log.clear();
    CReader_NavPanelView* found =
        asker.by_page ? lazy.FindPanelView(core, bar->m_hWnd) : lazy.LookupPanelView(core);
    ASSERT_EQ(lazy.views.size(), 1u);
    EXPECT_EQ(found, lazy.views[0].get());
    std::vector<std::string> expected = {asker.by_page ? "find" : "lookup"};
    expected.insert(expected.end(), kMadeAfterPageAndRotation.begin(),
                    kMadeAfterPageAndRotation.end());
    EXPECT_EQ(lazy.log, expected);
    // Asked again, the same view; its pane's showing tells it once.
    EXPECT_EQ(lazy.FindPanelView(core, bar->m_hWnd), found);
    lazy.log.clear();
    ASSERT_TRUE(frame->GetDockLayout()->ShowBar("ShowHideLazyAsked", true));
    ui_->RunUntilIdle();
    EXPECT_EQ(std::count(lazy.log.begin(), lazy.log.end(), "create"), 0);
    EXPECT_EQ(std::count(lazy.log.begin(), lazy.log.end(), "shown"), 1);
    SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
    ui_->RunUntilIdle();
    EXPECT_TRUE(lazy.views.empty());
  }
}

TEST_F(ChildFrame, AViewNeverNeededIsNeverMadeAndItsPromiseGoesWithTheFrame) {
  static LogPanel lazy("ShowHideLazyUnused", false, true);
  lazy.log.clear();
  Reader_GetApp()->RegisterToolWithCommand(&lazy);
  CPDFChildFrame* frame = Open(Write("u.pdf", MakePdf("", "", "")));
  ASSERT_NE(frame, nullptr);
  CPDF_Document* core = frame->GetPDFDoc()->GetPDFDocument();
  const HWND page_window = frame->GetDockLayout()->FindBar("ShowHideLazyUnused")->m_hWnd;
  frame->AnnouncePageToPanels(3);
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  EXPECT_EQ(std::count(lazy.log.begin(), lazy.log.end(), "create"), 0);
  EXPECT_FALSE(lazy.IsViewDeferred(core, page_window));
  // A late lookup of the gone frame's document makes nothing.
  EXPECT_EQ(lazy.LookupPanelView(core), nullptr);
  EXPECT_TRUE(lazy.views.empty());
}

TEST_F(ChildFrame, AViewMadeOnDemandThatCannotBeMadeLeavesItsPage) {
  static LogPanel refused("ShowHideLazyRefused", true, true);
  refused.log.clear();
  Reader_GetApp()->RegisterToolWithCommand(&refused);
  CPDFChildFrame* frame = Open(Write("r.pdf", MakePdf("", "", "")));
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->GetDockLayout()->ShowBar("ShowHideLazyRefused", true));
  ui_->RunUntilIdle();
  EXPECT_EQ(std::count(refused.log.begin(), refused.log.end(), "create"), 1);
  for (const CPDFChildFrame::NavPanelPage& page : frame->GetNavPanelPages())
    EXPECT_NE(page.Panel(), &refused);
  refused.log.clear();
  frame->AnnouncePageToPanels(2);
  EXPECT_TRUE(refused.log.empty());
}

TEST_F(ChildFrame, APanelOfOneViewADocumentGivesASecondFrameOfItNoPane) {
  // As when the view was made with the first frame's pane: the second
  // frame has no pane for it, and the first frame's pane keeps the view,
  // whichever frame is shown or asks first.
  static LogPanel single("ShowHideLazySingle", false, true, true);
  Reader_GetApp()->RegisterToolWithCommand(&single);
  const struct {
    const char* first_need;
    bool by_lookup;
  } kNeeds[] = {{"the first frame's pane shown", false}, {"a lookup from the second", true}};
  for (const auto& need : kNeeds) {
    SCOPED_TRACE(need.first_need);
    single.log.clear();
    CPDFChildFrame* first = Open(Write("s.pdf", MakePdf("", "", "")));
    ASSERT_NE(first, nullptr);
    FwDocument* doc = first->GetActiveDocument();
    auto* second = static_cast<CPDFChildFrame*>(templates_.back()->CreateNewFrame(doc, first));
    ASSERT_NE(second, nullptr);
    templates_.back()->InitialUpdateFrame(second, doc, TRUE);
    ui_->RunUntilIdle();
    ASSERT_EQ(CPDFChildFrame::GetFrames().size(), 2u);
    KitDockingPane* bar = first->GetDockLayout()->FindBar("ShowHideLazySingle");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(second->GetDockLayout()->FindBar("ShowHideLazySingle"), nullptr);
    for (const CPDFChildFrame::NavPanelPage& page : second->GetNavPanelPages())
      EXPECT_NE(page.Panel(), &single);
    CPDF_Document* core = first->GetPDFDoc()->GetPDFDocument();
    if (need.by_lookup) {
      SendMessageW(second->m_hWnd, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(second->m_hWnd));
      ui_->RunUntilIdle();
      ASSERT_NE(single.LookupPanelView(core), nullptr);
    } else {
      ASSERT_TRUE(first->GetDockLayout()->ShowBar("ShowHideLazySingle", true));
      ui_->RunUntilIdle();
    }
    ASSERT_EQ(single.views.size(), 1u);
    EXPECT_EQ(single.views[0]->page_window, bar->m_hWnd);
    EXPECT_EQ(GetParent(single.views[0]->window), bar->m_hWnd);
    SendMessageW(second->m_hWnd, WM_CLOSE, 0, 0);
    ui_->RunUntilIdle();
    EXPECT_EQ(single.views.size(), 1u);
    SendMessageW(first->m_hWnd, WM_CLOSE, 0, 0);
    ui_->RunUntilIdle();
    EXPECT_TRUE(single.views.empty());
  }
}

TEST_F(ChildFrame, APaneInNoTabGroupHasItsViewWhenShown) {
  // A second frame of a document without the one-a-document panel's page
  // has one pane fewer than the saved layout; its last pane still goes to
  // the left group. Shown for the first time, there or taken out of every
  // group (where no tab tells it), it gets its view once, synced to the
  // page.
  static LogPanel single("ShowHideLazySingleBefore", false, true, true);
  static LogPanel lazy("ShowHideLazyOwnPane", false, true);
  Reader_GetApp()->RegisterToolWithCommand(&single);
  Reader_GetApp()->RegisterToolWithCommand(&lazy);
  CPDFChildFrame* first = Open(Write("o.pdf", MakePdf("", "", "")));
  ASSERT_NE(first, nullptr);
  FwDocument* doc = first->GetActiveDocument();
  for (const bool out_of_its_group : {false, true}) {
    SCOPED_TRACE(out_of_its_group ? "out of every group" : "in the left group");
    lazy.log.clear();
    auto* second = static_cast<CPDFChildFrame*>(templates_.back()->CreateNewFrame(doc, first));
    ASSERT_NE(second, nullptr);
    templates_.back()->InitialUpdateFrame(second, doc, TRUE);
    ui_->RunUntilIdle();
    second->AnnouncePageToPanels(4);
    KitDockingPane* bar = second->GetDockLayout()->FindBar("ShowHideLazyOwnPane");
    ASSERT_NE(bar, nullptr);
    KitTabbedPane* group = bar->GetParentTabbedPane();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCurrentAlignment() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    if (out_of_its_group) {
      ASSERT_TRUE(group->RemovePane(bar));
      ASSERT_EQ(bar->GetParentTabbedPane(), nullptr);
    }
    ASSERT_TRUE(lazy.views.empty());
    ASSERT_TRUE(second->GetDockLayout()->ShowBar("ShowHideLazyOwnPane", true));
    ui_->RunUntilIdle();
    ASSERT_EQ(lazy.views.size(), 1u);
    EXPECT_EQ(lazy.views[0]->page_window, bar->m_hWnd);
    EXPECT_TRUE(IsWindowVisible(lazy.views[0]->window));
    EXPECT_NE(std::find(lazy.log.begin(), lazy.log.end(), "sync 4"), lazy.log.end());
    EXPECT_EQ(std::count(lazy.log.begin(), lazy.log.end(), "create"), 1);
    SendMessageW(second->m_hWnd, WM_CLOSE, 0, 0);
    ui_->RunUntilIdle();
    ASSERT_TRUE(lazy.views.empty());
  }
}

TEST_F(ChildFrame, APaneRestoredOpenHasItsViewInTheFirstFrame) {
  // With the history on, a document opened again gets the panes it was
  // closed with.
  CReader_Preferences& prefs = Reader_GetPreferences();
  const auto saved = std::make_pair(prefs.bUseHistoryOpening, prefs.nSaveMaxSize);
  prefs.bUseHistoryOpening = 1;
  prefs.nSaveMaxSize = 10;
  static LogPanel lazy("ShowHideLazyRestored", false, true);
  Reader_GetApp()->RegisterToolWithCommand(&lazy);
  const std::string path = Write("f.pdf", MakePdf("", "", ""));
  CPDFChildFrame* first = Open(path);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->GetDockLayout()->ShowBar("ShowHideLazyRestored", true));
  ui_->RunUntilIdle();
  ASSERT_EQ(lazy.views.size(), 1u);
  // The document's entry keeps the panes as they are now.
  first->GetDockLayout()->SaveLayout(1);
  CReader_DockingState docking;
  for (const auto& record : first->GetDockLayout()->GetSavedStates())
    docking.panels.push_back(*record);
  CReader_ViewState state;
  state.path = CKL_WideString::FromUTF8(path.c_str());
  app_->GetFileHistory()->Remember(state, &docking);
  SendMessageW(first->m_hWnd, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  ASSERT_TRUE(lazy.views.empty());
  lazy.log.clear();
  CPDFChildFrame* again = Open(path);
  prefs.bUseHistoryOpening = saved.first;
  prefs.nSaveMaxSize = saved.second;
  ASSERT_NE(again, nullptr);
  KitDockingPane* bar = again->GetDockLayout()->FindBar("ShowHideLazyRestored");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(again->GetDockLayout()->IsPanelHidden("ShowHideLazyRestored"), 0);
  ASSERT_EQ(lazy.views.size(), 1u);
  EXPECT_EQ(lazy.views[0]->page_window, bar->m_hWnd);
  EXPECT_EQ(std::count(lazy.log.begin(), lazy.log.end(), "create"), 1);
  EXPECT_EQ(std::count(lazy.log.begin(), lazy.log.end(), "shown"), 1);
}

}  // namespace
}  // namespace childframe_test
