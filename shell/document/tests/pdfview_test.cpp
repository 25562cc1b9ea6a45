// The document view in a started reader: its two children, pages shown in
// page and text mode, the page-number strings with page labels and the
// typed page, the open parameters (applied once), the reading position and
// rebuilding the strings while the worker runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/chrome/cribbonstatusbar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_widestring.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_clipboard.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/view/cpdf_displaypageview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_textviewer.h"

namespace pdfview_test {
namespace {

using plat::test::UiSession;

using pdfview_test::MakePdf;
using PDFViewTest = PDFViewFixture;

const std::string kLabels = " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D >>] >>";

TEST_F(PDFViewTest, ChildrenCoverTheViewAndPageModeShowsThePageWindow) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  CPDF_DisplayPageView* display = view->GetDisplayPageView();
  CReader_TextViewer* text = view->GetTextViewWnd();
  ASSERT_TRUE(display && display->m_hWnd && text && text->m_hWnd);
  EXPECT_EQ(GetDlgCtrlID(display->m_hWnd), 1012);
  EXPECT_EQ(GetDlgCtrlID(text->m_hWnd), 1011);
  RECT client, child;
  ::GetClientRect(view->m_hWnd, &client);
  ::GetClientRect(display->m_hWnd, &child);
  EXPECT_EQ(child.right, client.right);
  EXPECT_EQ(child.bottom, client.bottom);
  EXPECT_TRUE(IsWindowVisible(display->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(text->m_hWnd));
  ASSERT_NE(view->GetPageWindow(), nullptr);
  EXPECT_EQ(view->GetPageCount(), 3);
  EXPECT_EQ(view->GetDocView()->GetViewHost()->GetPageWindow(), view->GetPageWindow());
}

TEST_F(PDFViewTest, TheZoomOfTheActiveViewReachesTheStatusBar) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Reader_GetActiveView(), view);
  view->SetZoom(1, 1.5);
  ui_->Settle();
  KitRibbonElement* pane = Main()->GetStatusBarWindow().FindElement(kStatusZoomPane);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetText(), u"150.00%");  // the status bar's own format
}

TEST_F(PDFViewTest, GoToPageIgnoresPagesOutsideTheDocument) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  view->GoToPage(2);
  ui_->Settle();
  EXPECT_EQ(view->GetCurrentPageIndex(), 2);
  EXPECT_EQ(view->GetPageWindow()->GetCurrentPageIndex(), 2);
  view->GoToPage(5);
  view->GoToPage(-3);  // a negative page is the first
  ui_->Settle();
  EXPECT_EQ(view->GetCurrentPageIndex(), 0);
}

TEST_F(PDFViewTest, TextModeShowsThePageTextAndPageModeComesBack) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  view->ToggleTextViewer();
  ui_->Settle();
  EXPECT_EQ(CPDFView::GetViewMode(), 1);
  CReader_TextViewer* text = view->GetTextViewWnd();
  EXPECT_TRUE(IsWindowVisible(text->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(view->GetDisplayPageView()->m_hWnd));
  char16_t buffer[256] = {};
  GetWindowTextW(text->GetEditCtrl(), reinterpret_cast<LPWSTR>(buffer), 256);
  EXPECT_NE(std::u16string(buffer).find(u"Page 1"), std::u16string::npos);
  view->GoToPage(1);
  GetWindowTextW(text->GetEditCtrl(), reinterpret_cast<LPWSTR>(buffer), 256);
  EXPECT_NE(std::u16string(buffer).find(u"Page 2"), std::u16string::npos);
  // Zoom in text mode steps through the page window's presets.
  view->ZoomIn();
  EXPECT_DOUBLE_EQ(text->GetZoomFactor(), 1.25);
  view->ZoomOut();
  view->ZoomOut();
  EXPECT_DOUBLE_EQ(text->GetZoomFactor(), 0.75);
  view->SetZoom(3, 0.5);  // a fit kind keeps the factor 1
  EXPECT_DOUBLE_EQ(text->GetZoomFactor(), 1.0);
  view->ToggleTextViewer();
  ui_->Settle();
  EXPECT_EQ(CPDFView::GetViewMode(), 0);
  EXPECT_TRUE(IsWindowVisible(view->GetDisplayPageView()->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(text->m_hWnd));
}

TEST_F(PDFViewTest, ActivationLeavesTextModeWhenTheDocumentForbidsExtraction) {
  const std::string plain = Write("plain.pdf", MakePdf(3));
  const std::string locked = (dir_ / "locked.pdf").string();
  const std::string command =
      "qpdf --encrypt '' owner 256 --extract=n -- '" + plain + "' '" + locked + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "qpdf is not available";
  Start();
  CPDFView* open = Open(plain);
  CPDFView* view = Open(locked);
  ASSERT_TRUE(open && view);
  open->ToggleTextViewer();
  EXPECT_EQ(CPDFView::GetViewMode(), 1);
  open->OnActivateView(TRUE, open, nullptr);  // the plain one may show text
  EXPECT_EQ(CPDFView::GetViewMode(), 1);
  view->OnActivateView(TRUE, view, open);
  EXPECT_EQ(CPDFView::GetViewMode(), 0);
  EXPECT_TRUE(IsWindowVisible(view->GetDisplayPageView()->m_hWnd));
}

TEST_F(PDFViewTest, PageLabelsNameThePagesAndTypedLabelsFindThem) {
  Start();
  CPDFView* view = Open(Write("labels.pdf", MakePdf(3, kLabels)));
  ASSERT_NE(view, nullptr);
  WaitForPageList(view);
  EXPECT_EQ(Strings(view),
            (std::vector<std::u16string>{u"i (1 / 3)", u"ii (2 / 3)", u"1 (3 / 3)"}));
  const struct {
    const char16_t* typed;
    int32_t number;
  } kCases[] = {
      {u"ii", 2}, {u"1", 3}, {u"ii (2 / 3)", 2}, {u" i ", 1}, {u"2", 2}, {u"9", 9}, {u"abc", -1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(view->ParsePageNumberText(CKL_WideString(c.typed)), c.number)
        << std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed));

  view->GoToTypedPage(u"1");
  EXPECT_EQ(view->GetCurrentPageIndex(), 2);
  plat::test::AnswerMessageBox(*ui_, {.class_name = u"#32770"}, IDOK);
  view->GoToTypedPage(u"9");
  std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(*ui_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The page number '9' you inputted is not found in this document.");
  EXPECT_EQ(view->GetCurrentPageIndex(), 2);
}

TEST_F(PDFViewTest, WithoutLabelsThePageTextStandsAlone) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  WaitForPageList(view);
  EXPECT_EQ(Strings(view), (std::vector<std::u16string>{u"1 / 3", u"2 / 3", u"3 / 3"}));
  EXPECT_EQ(view->ParsePageNumberText(u"ii"), -1);
}

// Whatever the page-number box holds when its list is given again (the
// rebuild and the toolbar update each give it), it ends listing the pages
// and showing the current one: a box already so is left as it is, one
// showing only the first page's entry gets the rest, and any other is
// filled again.
TEST_F(PDFViewTest, TheRefilledPageBoxListsThePagesAndShowsTheCurrentOne) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  WaitForPageList(view);
  view->GoToPage(1);
  ui_->Settle();
  HWND box = Main()->GetPageComboBox();
  ASSERT_TRUE(box);
  auto hold = [box](std::vector<std::u16string> entries, int selected) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& entry : entries)
      SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  };
  const std::vector<std::u16string> pages = {u"1 / 3", u"2 / 3", u"3 / 3"};
  const struct {
    const char* state;
    std::function<void()> make;
  } kStates[] = {
      {"as shown", [&] { hold(pages, 1); }},
      {"typed over",
       [&] {
         hold(pages, 1);
         SetWindowTextW(box, u"7");
       }},
      {"another page shown", [&] { hold(pages, 2); }},
      {"the first entry alone", [&] { hold({u"1 / 3"}, 0); }},
      {"the current entry alone", [&] { hold({u"2 / 3"}, 0); }},
      {"the first entry typed over",
       [&] {
         hold({u"1 / 3"}, 0);
         SetWindowTextW(box, u"1");
       }},
      {"empty", [&] { hold({}, -1); }},
      // Changed in place after an update found it listing the pages.
      {"an entry replaced in place",
       [&] {
         hold(pages, 1);
         view->UpdateToolbarBoxes();
         SendMessageW(box, CB_DELETESTRING, 2, 0);
         SendMessageW(box, CB_INSERTSTRING, 2, reinterpret_cast<LPARAM>(u"3 / 9"));
       }},
      {"an entry added",
       [&] {
         hold(pages, 1);
         view->UpdateToolbarBoxes();
         SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"4 / 3"));
       }},
      {"the last entry deleted",
       [&] {
         hold(pages, 1);
         view->UpdateToolbarBoxes();
         SendMessageW(box, CB_DELETESTRING, 2, 0);
       }},
      {"emptied and filled with a wrong entry",
       [&] {
         hold(pages, 1);
         view->UpdateToolbarBoxes();
         hold({u"1 / 3", u"2 / 9", u"3 / 3"}, 1);
         SetWindowTextW(box, u"2 / 3");
       }},
  };
  for (const bool rebuild : {false, true}) {
    for (const auto& c : kStates) {
      SCOPED_TRACE(std::string(c.state) + (rebuild ? ", rebuilt" : ", updated"));
      c.make();
      if (rebuild)
        view->RebuildPageNumberBox();
      else
        view->UpdateToolbarBoxes();
      std::vector<std::u16string> listed;
      char16_t text[64] = {};
      for (LRESULT i = 0; i < SendMessageW(box, CB_GETCOUNT, 0, 0); ++i) {
        SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        listed.emplace_back(text);
      }
      EXPECT_EQ(listed, pages);
      EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 1);
      GetWindowTextW(box, reinterpret_cast<LPWSTR>(text), 64);
      EXPECT_EQ(std::u16string(text), u"2 / 3");
    }
  }
}

// Each toolbar update (at every scroll-bar and zoom change) gives the box
// its list again. From the list's arrival on, updates read no entry back,
// however long the list, until the box changes.
TEST_F(PDFViewTest, UpdatesOfAnUnchangedPageBoxReadNoEntryBack) {
  Start();
  static int reads = 0;
  static WNDPROC next = nullptr;
  const WNDPROC counting = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CB_GETLBTEXT || message == CB_GETLBTEXTLEN) ++reads;
    return CallWindowProcW(next, hwnd, message, wParam, lParam);
  };
  const struct {
    const char* name;
    std::string extra;
  } kCases[] = {{"numbers", ""}, {"labels", kLabels}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CPDFView* view = Open(Write("thousand.pdf", MakePdf(1000, c.extra)));
    ASSERT_NE(view, nullptr);
    HWND box = Main()->GetPageComboBox();
    ASSERT_TRUE(box);
    next = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting)));
    reads = 0;
    WaitForPageList(view);
    for (int update = 0; update < 3; ++update) view->UpdateToolbarBoxes();
    ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 1000);
    EXPECT_LE(reads, 2);  // the first page's entry, checked as the list arrives
    // Changed: the next update reads it and puts the list back.
    SendMessageW(box, CB_DELETESTRING, 999, 0);
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"1000 / 9999"));
    reads = 0;
    view->UpdateToolbarBoxes();
    EXPECT_GT(reads, 0);
    char16_t text[32] = {};
    SendMessageW(box, CB_GETLBTEXT, 999, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text),
              static_cast<const char16_t*>((*view->GetPageNumberStrings())[999]));
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
    view->GetDocument()->OnCloseDocument();
    ui_->Settle();
  }
}

// The page-number box is widened to its widest entry, measured from the
// strings the box was just given: the width must be the one measured from
// what the box holds, for the list's arrival and for a refill, whether the
// box stays at its own width or grows for long labels, and for a label cut
// at a NUL (the box keeps it up to there).
TEST_F(PDFViewTest, ThePageBoxIsAsWideAsItsEntriesReadBackFromIt) {
  Start();
  const struct {
    const char* name;
    int pages;
    std::string extra;
    bool wider = false;  // than the box's own width
  } kCases[] = {
      {"one", 1, ""},
      {"two", 2, ""},
      {"thousand", 1000, ""},
      {"labels", 3, kLabels},
      {"long labels", 3,
       " /PageLabels << /Nums [0 << /S /D /P (Appendix with a rather long name, part ) >>] >>",
       true},
      {"label with a NUL", 3,
       " /PageLabels << /Nums [0 << /S /D /P (A\\000 very long tail after the NUL ) >>] >>"},
  };
  auto* element = FwDynamicDowncast<KitRibbonComboBox>(
      Main()->GetStatusBarWindow().FindElement(kStatusPageNumberBox));
  ASSERT_NE(element, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CPDFView* view = Open(Write(std::string(c.name) + ".pdf", MakePdf(c.pages, c.extra)));
    ASSERT_NE(view, nullptr);
    HWND box = Main()->GetPageComboBox();
    ASSERT_TRUE(box);
    for (const bool rebuild : {false, true}) {
      if (rebuild)
        view->RebuildPageNumberBox();
      else
        WaitForPageList(view);
      ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), c.pages);
      const int width = element->GetWidth();
      Main()->FitPageComboBox(nullptr, nullptr, 0);  // read back from the box
      EXPECT_EQ(element->GetWidth(), width) << (rebuild ? "rebuilt" : "arrived");
    }
    if (c.wider) EXPECT_GT(element->GetWidth(), kStatusPageNumberBoxWidth);
    view->GetDocument()->OnCloseDocument();
    ui_->Settle();
  }
}

// Regression: the worker's page list came while the user typed in the
// page-number box, and filling the box took the field from under the keys:
// the digits typed went, and a caret left at the end came back as the
// whole text selected, which Shift+Home then made a caret at the start, so
// that "42" went in front of "5 / 60". Wherever among the keys the list
// comes, the field keeps what it holds and Enter goes to the page typed;
// Escape still puts the current page back.
TEST_F(PDFViewTest, ThePageListArrivingWhileTheUserTypesLeavesTheFieldAsItWas) {
  Start();
  ASSERT_NE(Open(Write("one.pdf", MakePdf(1))), nullptr);  // lays the status bar out
  HWND box = Main()->GetPageComboBox();
  ASSERT_TRUE(box);
  HWND field = GetWindow(box, GW_CHILD);
  ASSERT_TRUE(field);
  const std::string sixty = Write("sixty.pdf", MakePdf(60));
  const std::function<void()> kKeys[] = {
      [&] { ui_->Key(VK_END); },
      [&] { ui_->Key(VK_HOME, UiSession::kShift); },
      [&] { ui_->Type(u"4"); },
      [&] { ui_->Type(u"2"); },
  };
  const struct {
    size_t before;  // keys pressed before the list comes
    bool escape;    // Escape after the keys, not Enter
  } kCases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {3, true}, {4, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("the list after key " + std::to_string(c.before) + (c.escape ? ", escape" : ""));
    templates_.push_back(std::make_unique<CKelstMultiDocTemplate>(
        kReaderPDFTemplateId, &CPDFDoc::kClass, &CPDFChildFrame::kClass, &CPDFView::kClass));
    const std::u16string wide(sixty.begin(), sixty.end());
    FwDocument* doc =
        templates_.back()->OpenDocumentFile(reinterpret_cast<LPCWSTR>(wide.c_str()), TRUE);
    ASSERT_NE(doc, nullptr);
    KL_POSITION pos = doc->GetFirstViewPosition();
    CPDFView* view = FwDynamicDowncast<CPDFView>(doc->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    // The worker's notice is held back until the keys before it are in;
    // the opening finishes first, as it does before any key of the user's.
    MSG list{};
    for (int i = 0; i < 500 && !PeekMessageW(&list, view->m_hWnd, kViewMsgPageListDone,
                                             kViewMsgPageListDone, PM_REMOVE);
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(list.message, kViewMsgPageListDone);
    ui_->Settle();
    view->GoToPage(4);
    ui_->Settle();
    ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 1);
    SetFocus(field);
    for (size_t k = 0; k < c.before; ++k) kKeys[k]();
    char16_t text[64] = {};
    GetWindowTextW(field, reinterpret_cast<LPWSTR>(text), 64);
    const std::u16string typed = text;
    DWORD start = 0, end = 0, now_start = 0, now_end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    DispatchMessageW(&list);
    ui_->RunUntilIdle();
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 60);
    GetWindowTextW(field, reinterpret_cast<LPWSTR>(text), 64);
    EXPECT_EQ(std::u16string(text), typed);
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&now_start),
                 reinterpret_cast<LPARAM>(&now_end));
    EXPECT_EQ(now_start, start);
    EXPECT_EQ(now_end, end);
    for (size_t k = c.before; k < std::size(kKeys); ++k) kKeys[k]();
    if (c.escape) {
      ui_->Key(VK_ESCAPE);
      GetWindowTextW(field, reinterpret_cast<LPWSTR>(text), 64);
      EXPECT_EQ(std::u16string(text), u"5 / 60");
      EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 4);
      EXPECT_EQ(view->GetCurrentPageIndex(), 4);
    } else {
      const size_t boxes = plat::test::MessageBoxes(*ui_).size();
      plat::test::AnswerMessageBox(*ui_, {}, IDOK);  // a "not found" would stop here
      ui_->Key(VK_RETURN);
      EXPECT_EQ(view->GetCurrentPageIndex(), 41);
      const std::vector<plat::MessageBoxRecord> shown = plat::test::MessageBoxes(*ui_);
      EXPECT_EQ(shown.size(), boxes) << plat::test::MessageBoxText(shown.back());
    }
    doc->OnCloseDocument();
    ui_->Settle();
  }
}

TEST_F(PDFViewTest, RebuildingWhileTheWorkerRunsStopsItFirst) {
  Start();
  CPDFView* view = Open(Write("many.pdf", MakePdf(1200, kLabels)));
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 20; ++i) {
    view->RebuildPageNumberBox();
    EXPECT_FALSE(view->IsPageListWorkerRunning());
    ASSERT_EQ(Strings(view).size(), 1200u);
    SendMessageW(view->m_hWnd, kViewMsgStartPageList, 0, 0);  // no new worker: complete list
  }
  EXPECT_EQ(Strings(view)[1199], u"1198 (1200 / 1200)");
}

TEST_F(PDFViewTest, PagesDeletedWhileTheWorkerRunsGetFreshStrings) {
  Start();
  const std::string path = Write("many.pdf", MakePdf(1200, kLabels));
  // 50 runs for the sanitizer builds' long runs; a few catch the common case.
  const int runs = std::getenv("PAGORY_LONG_TESTS") ? 50 : 8;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE(run);
    templates_.push_back(std::make_unique<CKelstMultiDocTemplate>(
        kReaderPDFTemplateId, &CPDFDoc::kClass, &CPDFChildFrame::kClass, &CPDFView::kClass));
    const std::u16string wide(path.begin(), path.end());
    // No settling before the deletion: the worker of the new view is running.
    FwDocument* doc =
        templates_.back()->OpenDocumentFile(reinterpret_cast<LPCWSTR>(wide.c_str()), TRUE);
    ASSERT_NE(doc, nullptr);
    KL_POSITION pos = doc->GetFirstViewPosition();
    CPDFView* view = FwDynamicDowncast<CPDFView>(doc->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    CReader_Document* document = view->GetAppDocument();
    ASSERT_EQ(document->DeletePages(3, 2), 1);
    EXPECT_FALSE(view->IsPageListWorkerRunning());
    WaitForPageList(view);
    const std::vector<std::u16string> strings = Strings(view);
    ASSERT_EQ(strings.size(), 1198u);
    // The pages kept keep their labels (i, ii, 1, 4, 5 ...); the counts
    // are the new ones.
    EXPECT_EQ(strings[3], u"4 (4 / 1198)");
    EXPECT_EQ(strings[1197], u"1198 (1198 / 1198)");
    doc->OnCloseDocument();
    ui_->Settle();
  }
}

TEST_F(PDFViewTest, OpenParametersApplyOnceInOrder) {
  const std::string chap2 = " /Names << /Dests << /Names [(chap2) [7 0 R /Fit]] >> >>";
  const struct {
    std::vector<const char*> args;
    int32_t page;
    double zoom;  // 0: not checked
    std::string extra;
  } kCases[] = {
      {{"/A", "page=3", "zoom=150"}, 2, 1.5, ""},
      {{"/A", "page=0"}, 0, 0, ""},
      {{"/A", "page=-3"}, 0, 0, ""},
      {{"/A", "page=99"}, 0, 0, ""},
      {{"/A", "zoom"}, 0, 0, ""},
      {{"/A", "nameddest=chap2"}, 2, 0, chap2},
      {{"/A", "nameddest=none", "page=2"}, 1, 0, chap2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[1]);
    Start(c.args);
    CPDFView* view = Open(Write("three.pdf", MakePdf(3, c.extra)));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCurrentPageIndex(), c.page);
    if (c.zoom > 0) {
      EXPECT_EQ(view->GetPageWindow()->GetZoomMode(), 1);
      EXPECT_DOUBLE_EQ(view->GetPageWindow()->GetZoom(), c.zoom);
    }
    EXPECT_FALSE(app_->GetCommandLine().GetSwitchParser().HasSwitch(u"A"));
    // A second document does not take them again.
    CPDFView* second = Open(Write("second.pdf", MakePdf(3)));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetCurrentPageIndex(), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(PDFViewTest, CopiedTextReachesTheClipboardAndThePageSizeIsNamed) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->CopyTextToClipboard(CKL_WideString()));
  ASSERT_TRUE(view->CopyTextToClipboard(u"Page 1 text"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const char16_t* text = data ? static_cast<const char16_t*>(GlobalLock(data)) : nullptr;
  EXPECT_EQ(std::u16string(text ? text : u""), u"Page 1 text");
  if (data) GlobalUnlock(data);
  CloseClipboard();

  // 612 x 792 points in the default unit, inches.
  Reader_GetPreferences().nUnit = 1;
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(view->GetPageSizeText())),
            u"Size: [8.50 * 11.00 inch]");
  Reader_GetPreferences().nUnit = 2;
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(view->GetPageSizeText())),
            u"Size: [21.59 * 27.94 cm]");
  // The status bar's pane 1022 asks the view for it.
  struct TextState : FwCmdUI {
    void SetText(const char16_t* text) override { shown = text; }
    std::u16string shown;
  } pane;
  pane.m_nID = 1022;
  EXPECT_TRUE(view->OnCmdMsg(1022, CN_UPDATE_COMMAND_UI, &pane, nullptr));
  EXPECT_EQ(pane.shown, u"Size: [21.59 * 27.94 cm]");
  Reader_GetPreferences().nUnit = 1;
}

TEST_F(PDFViewTest, FullScreenAskedForByTheDocumentWaitsForTheUsersYes) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  Reader_GetPreferences().bAlertFullScreen = 1;
  view->SetFullScreenRequestedByDocument(1);
  std::vector<std::u16string> captions;
  ui_->OnModal({.class_name = u"#32770"}, [&](UiSession& s, HWND box) {
    char16_t caption[64] = {};
    GetWindowTextW(box, reinterpret_cast<LPWSTR>(caption), 64);
    captions.emplace_back(caption);
    plat::test::EndWith(IDNO)(s, box);
  });
  view->OnFullScreen();
  ui_->Settle();
  EXPECT_EQ(captions, std::vector<std::u16string>{u"Full Screen"});
  EXPECT_FALSE(view->IsFullScreenActive());
  EXPECT_FALSE(Main()->IsFullScreen());

  // The command itself enters and leaves without a question.
  view->OnFullScreen();
  ui_->Settle();
  EXPECT_TRUE(view->IsFullScreenActive());
  EXPECT_TRUE(Main()->IsFullScreen());
  view->OnFullScreen();
  ui_->Settle();
  EXPECT_FALSE(view->IsFullScreenActive());
  EXPECT_FALSE(Main()->IsFullScreen());
  EXPECT_EQ(captions.size(), 1u);
}

TEST_F(PDFViewTest, ReopeningAfterASaveKeepsThePageAndZoom) {
  Start();
  const std::string path = Write("three.pdf", MakePdf(3));
  CPDFView* view = Open(path);
  ASSERT_NE(view, nullptr);
  view->GoToPage(2);
  view->SetZoom(1, 1.25);
  ui_->Settle();
  const std::u16string wide(path.begin(), path.end());
  // The view owns the heap string from here on.
  PostMessageW(view->m_hWnd, kViewMsgReopenAfterSave, 0,
               reinterpret_cast<LPARAM>(new CKL_WideString(wide.c_str())));
  ui_->Settle();
  CPDFView* reopened = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(reopened->GetPageWindow(), nullptr);
  EXPECT_EQ(reopened->GetPageWindow()->GetCurrentPageIndex(), 2);
  EXPECT_DOUBLE_EQ(reopened->GetPageWindow()->GetZoom(), 1.25);
}

TEST_F(PDFViewTest, KeysTheViewDoesNotUseGoToTheAccelerators) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->TranslateViewKey(VK_END));  // Last Page, no modifiers
  ui_->Settle();
  EXPECT_FALSE(view->TranslateViewKey('Q'));  // no command on the key
  // Ctrl+Insert is Copy of the view, not of the accelerators.
  ui_->InjectKey(VK_CONTROL, true);
  ui_->RunUntilIdle();
  EXPECT_FALSE(view->TranslateViewKey(VK_INSERT));
  ui_->InjectKey(VK_CONTROL, false);
  ui_->Settle();
}

// The enabled state an update request leaves.
struct EnableState : FwCmdUI {
  void Enable(BOOL on = TRUE) override { enabled = on ? 1 : 0; }
  int enabled = -1;
};

int g_plugin_enabled = 0;
int PluginItemEnabled(void*) { return g_plugin_enabled; }

TEST_F(PDFViewTest, PluginItemsWithAnUpdateCallbackDecideTheirState) {
  Start();
  CPDFView* view = Open(Write("three.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  CReader_UIManager* ui = Reader_GetApp()->GetUIManager();
  ASSERT_NE(ui, nullptr);
  constexpr UINT kCommand = 48777;
  CReader_CommandDesc desc;
  desc.name = "ViewTestItem";
  desc.caption = u"View Test";
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 0);
  item->SetCommandId(kCommand);
  item->SetComputeEnabledProc(&PluginItemEnabled);
  ui->AddMenuItemToList(item);
  for (int value : {1, 0}) {
    g_plugin_enabled = value;
    EnableState state;
    state.m_nID = kCommand;
    EXPECT_TRUE(view->OnCmdMsg(kCommand, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_EQ(state.enabled, value);
  }
  ui->RemoveMenuItemFromList(item);
  ui->DeleteMenuItem(item);
}

TEST_F(PDFViewTest, TheReadingPositionCallbackChoosesThePageShown) {
  Start();
  Reader_GetApp()->SetTitleLookup([](const char16_t*, intptr_t buffer, intptr_t) {
    return buffer ? 0.0 : 50.0;  // titles: none; reading position: half way
  });
  CPDFView* view = Open(Write("ten.pdf", MakePdf(10)));
  Reader_GetApp()->SetTitleLookup(nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCurrentPageIndex(), 4);
  EXPECT_EQ(view->GetPageWindow()->GetCurrentPageIndex(), 4);
}

TEST_F(PDFViewTest, ReadingPositionPercentToPage) {
  const struct {
    double percent;
    int32_t count, page;
  } kCases[] = {
      {50, 10, 4}, {0, 10, 0}, {100, 10, 9}, {250, 10, 9}, {-20, 10, 0}, {1e300, 3, 2}, {33, 3, 0},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Reader_ReadingPositionPage(c.percent, c.count), c.page) << c.percent;
}

}  // namespace
}  // namespace pdfview_test
