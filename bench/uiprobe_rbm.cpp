#include "bench/uiprobe_rbm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creadercaptiontitle.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "tools/panels/readingbookmarks/creader_flaticonbutton.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkitemwnd.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarktoolbar.h"
#include "tools/panels/readingbookmarks/ctvbm_view.h"

namespace uiprobe_rbm {

constexpr int kMissing = 4;

CReader_ReadingBookmarkPanel* Panel(CReader_App* app) {
  return static_cast<CReader_ReadingBookmarkPanel*>(
      app ? app->FindToolByName(kReadingBookmarkPanelName) : nullptr);
}

int PrintRows(CReader_App* app) {
  CReader_ReadingBookmarkPanel* panel = Panel(app);
  CReader_ReadingBookmarkPanelView* view = panel ? panel->ActiveViewOfCurrentDocument() : nullptr;
  CTVBM_DataView* list = view ? view->GetDataView() : nullptr;
  if (!list || !list->GetStore()) return kMissing;
  int row = 0;
  for (CReader_ReadingBookmark* record : list->GetStore()->GetShown()) {
    const CKL_ByteString time = record->GetCreateTime().UTF8Encode();
    const CKL_ByteString text = record->GetContent().UTF8Encode();
    std::printf("row %d: page %d \"%s\" \"%s\"%s\n", row++, record->GetLocation() + 1,
                static_cast<const char*>(time), static_cast<const char*>(text),
                record == list->GetSelected() ? " selected" : "");
  }
  return 0;
}

int PrintMarkers(CReader_App* app, HWND main) {
  CReader_ReadingBookmarkPanel* panel = Panel(app);
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  HWND window = view ? view->GetPageWindowHandle() : nullptr;
  if (!panel || !window) return kMissing;
  RECT frame{};
  ::GetWindowRect(main, &frame);
  const int32_t count = view->GetVisiblePageViewCount();
  for (int32_t i = 0; i < count; ++i) {
    CReader_PageView* page_view = view->GetVisiblePageView(i);
    if (!page_view) continue;
    const KL_RECT rect = panel->MarkerRectOf(page_view);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) {
      ::ClientToScreen(window, &corner);
      corner.x -= frame.left;
      corner.y -= frame.top;
    }
    std::printf("marker %d: %ld %ld %ld %ld %s\n", page_view->GetPageIndex() + 1,
                static_cast<long>(corners[0].x), static_cast<long>(corners[0].y),
                static_cast<long>(corners[1].x), static_cast<long>(corners[1].y),
                panel->IsPageMarked(page_view) ? "marked" : "unmarked");
  }
  return 0;
}

// A window's rectangle in main-window coordinates, "L T R B".
void PrintRect(HWND window, HWND main) {
  RECT rect{};
  RECT frame{};
  ::GetWindowRect(window, &rect);
  ::GetWindowRect(main, &frame);
  std::printf("%ld %ld %ld %ld", static_cast<long>(rect.left - frame.left),
              static_cast<long>(rect.top - frame.top), static_cast<long>(rect.right - frame.left),
              static_cast<long>(rect.bottom - frame.top));
}

int PrintRects(CReader_App* app, HWND main) {
  CReader_ReadingBookmarkPanel* panel = Panel(app);
  CReader_ReadingBookmarkPanelView* view = panel ? panel->ActiveViewOfCurrentDocument() : nullptr;
  CTVBM_DataView* list = view ? view->GetDataView() : nullptr;
  if (!list || !list->GetStore() || !::IsWindowVisible(list->m_hWnd)) return kMissing;
  auto* window = static_cast<CTVBM_View*>(FwWnd::FromHandlePermanent(view->GetWindow()));
  CReader_ReadingBookmarkToolbar* toolbar = window ? window->GetToolbar() : nullptr;
  if (toolbar && toolbar->GetDeleteButton()) {
    HWND button = toolbar->GetDeleteButton()->m_hWnd;
    std::printf("delete: ");
    PrintRect(button, main);
    std::printf(" %s\n", ::IsWindowEnabled(button) ? "enabled" : "disabled");
  }
  int row = 0;
  for (CReader_ReadingBookmark* record : list->GetStore()->GetShown()) {
    CReader_ReadingBookmarkItemWnd* item = list->RowOf(record);
    if (item) {
      std::printf("rowrect %d: ", row);
      PrintRect(item->m_hWnd, main);
      std::printf("\n");
    }
    ++row;
  }
  return 0;
}

// Sets or clears the main frame's account, then tells the panels as the
// sign-in does.
int SignIn(HWND main, const CKL_WideString& account, const CKL_WideString& token) {
  auto* frame = dynamic_cast<CMainFrame*>(FwWnd::FromHandlePermanent(main));
  if (!frame) return kMissing;
  frame->SetSignedInAccount(account);
  frame->GetAccountFields()->token = token;
  ::SendMessageW(main, kReaderCoverMessage, 0, 0);
  IReader_ChromeHost* host = Reader_GetChromeHost();
  if (HWND view = host ? host->GetStoreViewWindow() : nullptr)
    ::PostMessageW(view, kCaptionStoreViewAccountMessage, 0, account.IsEmpty() ? 0 : 1);
  return 0;
}

// Runs the session until a visible window with that control id exists.
int WaitForWindow(plat::test::UiSession& ui, int id, int seconds) {
  const auto shown = [&ui, id] {
    for (const plat::test::WindowNode& node : ui.Tree())
      if (node.id == id && (node.style & WS_VISIBLE) && ::IsWindowVisible(node.hwnd)) return true;
    return false;
  };
  return ui.RunUntil(shown, std::chrono::seconds(seconds)) ? 0 : kMissing;
}

}  // namespace uiprobe_rbm

bool UiProbe_IsReadingBookmarkCommand(const std::string& word) {
  return word == "rbm" || word == "rbmrects" || word == "markers" || word == "signin" ||
         word == "signout" || word == "waitwin";
}

bool UiProbe_ReadingBookmarkCommand(const std::string& cmd, const std::vector<std::string>& words,
                                    size_t& i, CReader_App* app, HWND main,
                                    plat::test::UiSession& ui,
                                    bool (*is_command)(const std::string&), int* rc) {
  if (cmd == "signin") {
    if (i >= words.size()) return *rc = 2, true;
    const CKL_WideString name = CKL_WideString::FromUTF8(words[i++].c_str());
    CKL_WideString token;
    if (i < words.size() && !is_command(words[i]))
      token = CKL_WideString::FromUTF8(words[i++].c_str());
    *rc = uiprobe_rbm::SignIn(main, name, token);
  } else if (cmd == "signout") {
    *rc = uiprobe_rbm::SignIn(main, CKL_WideString(), CKL_WideString());
  } else if (cmd == "waitwin") {
    if (i + 1 >= words.size()) return *rc = 2, true;
    const int id = std::atoi(words[i].c_str());
    const int seconds = std::atoi(words[i + 1].c_str());
    i += 2;
    *rc = uiprobe_rbm::WaitForWindow(ui, id, seconds);
  } else if (cmd == "rbm") {
    *rc = uiprobe_rbm::PrintRows(app);
  } else if (cmd == "rbmrects") {
    *rc = uiprobe_rbm::PrintRects(app, main);
  } else if (cmd == "markers") {
    *rc = uiprobe_rbm::PrintMarkers(app, main);
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}
