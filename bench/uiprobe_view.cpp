#include "bench/uiprobe_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_image.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_scrollbar.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/view/cpdf_tvpreview.h"

namespace uiprobe_view {

constexpr int kUsage = 2, kMissing = 4;

bool ParseNumber(const std::string& word, double* value) {
  char* end = nullptr;
  *value = std::strtod(word.c_str(), &end);
  return !word.empty() && !*end;
}

bool ParseInt(const std::string& word, int* value) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end) return false;
  *value = static_cast<int>(v);
  return true;
}

CPDFView* ActiveView() { return FwDynamicDowncast<CPDFView>(Reader_GetActiveView()); }

// Points of these commands are main-window points as `shot` saves them:
// from the top-left corner of the whole window.
POINT ToMain(CPDF_TVPreview* window, HWND main, POINT point) {
  ClientToScreen(window->m_hWnd, &point);
  RECT frame{};
  GetWindowRect(main, &frame);
  return POINT{point.x - frame.left, point.y - frame.top};
}

POINT FromMain(CPDF_TVPreview* window, HWND main, POINT point) {
  RECT frame{};
  GetWindowRect(main, &frame);
  POINT screen{point.x + frame.left, point.y + frame.top};
  ScreenToClient(window->m_hWnd, &screen);
  return screen;
}

// The zoom words and the kinds they stand for.
struct ZoomWord {
  const char* word;
  int32_t kind;
};
constexpr ZoomWord kZoomWords[] = {
    {"actual", 2}, {"fitpage", 3}, {"fitwidth", 4}, {"fitheight", 5}, {"fitvisible", 7}};

// The name of the current cursor: "annotN" for entry N of the annotation
// handler manager's cursor table, the IDC_ name of a system cursor, else
// "other".
std::string CursorName() {
  HCURSOR current = GetCursor();
  if (!current) return "none";
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(Reader_GetApp())) {
    for (int32_t i = 0; i < 12; ++i)
      if (manager->GetCursor(i) == current) return "annot" + std::to_string(i);
  }
  struct System {
    LPCWSTR id;
    const char* name;
  };
  const System systems[] = {{IDC_ARROW, "IDC_ARROW"},
                            {IDC_IBEAM, "IDC_IBEAM"},
                            {IDC_WAIT, "IDC_WAIT"},
                            {IDC_CROSS, "IDC_CROSS"},
                            {IDC_UPARROW, "IDC_UPARROW"},
                            {IDC_SIZENWSE, "IDC_SIZENWSE"},
                            {IDC_SIZENESW, "IDC_SIZENESW"},
                            {IDC_SIZEWE, "IDC_SIZEWE"},
                            {IDC_SIZENS, "IDC_SIZENS"},
                            {IDC_SIZEALL, "IDC_SIZEALL"},
                            {IDC_NO, "IDC_NO"},
                            {IDC_HAND, "IDC_HAND"},
                            {IDC_APPSTARTING, "IDC_APPSTARTING"},
                            {IDC_HELP, "IDC_HELP"}};
  for (const System& system : systems)
    if (LoadCursorW(nullptr, system.id) == current) return system.name;
  return "other";
}

}  // namespace uiprobe_view

bool UiProbe_IsViewCommand(const std::string& word) {
  static const char* const kCommands[] = {"page",  "zoom",      "scroll", "rect",
                                          "state", "pagepoint", "pageat", "annots"};
  for (const char* c : kCommands)
    if (word == c) return true;
  return false;
}

bool UiProbe_ViewCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         plat::test::UiSession& ui, HWND main, int* rc) {
  using namespace uiprobe_view;
  if (cmd == "cursor") {
    std::printf("cursor: %s\n", CursorName().c_str());
    return true;
  }
  if (cmd == "cursorcount") {
    // The display count, left as it was: shown while it is 0 or more.
    const int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    std::printf("cursorcount: %d\n", count);
    return true;
  }
  if (!UiProbe_IsViewCommand(cmd)) return false;
  auto take_ints = [&](std::initializer_list<int*> out) {
    if (i + out.size() > words.size()) return false;
    for (int* v : out)
      if (!ParseInt(words[i++], v)) return false;
    return true;
  };
  int page = 0, x = 0, y = 0;
  double px = 0, py = 0;
  // Arguments first, so that a bad command line is a usage error whatever
  // is open.
  if (cmd == "page" || cmd == "rect" || cmd == "annots") {
    if (!take_ints({&page})) return *rc = kUsage, true;
  } else if (cmd == "scroll" || cmd == "pageat") {
    if (!take_ints({&x, &y})) return *rc = kUsage, true;
  } else if (cmd == "pagepoint") {
    if (!take_ints({&page}) || i + 2 > words.size() || !ParseNumber(words[i], &px) ||
        !ParseNumber(words[i + 1], &py))
      return *rc = kUsage, true;
    i += 2;
  } else if (cmd == "zoom" && i >= words.size()) {
    return *rc = kUsage, true;
  }

  CPDFView* view = ActiveView();
  CPDF_TVPreview* window = view ? view->GetPageWindow() : nullptr;
  if (!view || !window || !window->m_hWnd) {
    std::fprintf(stderr, "uiprobe: %s needs an open document\n", cmd.c_str());
    if (cmd == "zoom") ++i;
    return *rc = kMissing, true;
  }
  const int32_t count = view->GetPageCount();
  const bool page_command = cmd == "page" || cmd == "rect" || cmd == "annots" || cmd == "pagepoint";
  if (page_command && (page < 1 || page > count)) {
    std::fprintf(stderr, "uiprobe: no page %d\n", page);
    return *rc = kMissing, true;
  }

  if (cmd == "page") {
    view->GoToPage(page - 1);
    ui.Settle();
  } else if (cmd == "zoom") {
    const std::string word = words[i++];
    int32_t kind = 1;
    double factor = 1.0;
    bool known = false;
    for (const ZoomWord& z : kZoomWords)
      if (word == z.word) kind = z.kind, known = true;
    if (!known && (!ParseNumber(word, &factor) || factor <= 0)) return *rc = kUsage, true;
    view->SetZoom(kind, known ? 1.0 : factor / 100);
    ui.Settle();
  } else if (cmd == "scroll") {
    window->ScrollByDelta(x, y, 1);
    ui.Settle();
  } else if (cmd == "rect") {
    const KL_RECT rect = window->GetPageRect(page - 1);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return *rc = kMissing, true;
    const POINT a = ToMain(window, main, POINT{rect.left, rect.top});
    const POINT b = ToMain(window, main, POINT{rect.right, rect.bottom});
    std::printf("rect %d: %ld %ld %ld %ld\n", page, static_cast<long>(a.x), static_cast<long>(a.y),
                static_cast<long>(b.x), static_cast<long>(b.y));
  } else if (cmd == "state") {
    std::printf("view: %s\npage: %d\npages: %d\nzoom: %g\nkind: %d\nlayout: %d\nrotation: %d\n",
                CPDFView::GetViewMode() ? "text" : "page", view->GetCurrentPageIndex() + 1, count,
                window->GetZoom(), window->GetZoomMode(), window->GetPageLayout(),
                window->GetRotation());
    // Whether the document frame shows its panels, the page window's client
    // size, the layout's scroll position and what the scroll bars hold.
    std::printf("panels: %d\n", view->ArePanelsShown());
    RECT client{};
    GetClientRect(window->m_hWnd, &client);
    CReader_CompactDocView* engine = window->GetEngine();
    std::printf("client: %ld %ld\nscroll: %d %d\n", static_cast<long>(client.right),
                static_cast<long>(client.bottom), engine ? engine->GetScrollX() : 0,
                engine ? engine->GetScrollY() : 0);
    for (const int bar : {SB_HORZ, SB_VERT}) {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_ALL;
      window->GetScrollInfo(bar, &info);
      // Each arrow: 1 while it takes presses.
      SCROLLBARINFO arrows{};
      arrows.cbSize = sizeof(arrows);
      if (FwWnd* control = window->GetScrollBarCtrl(bar))
        SendMessageW(control->m_hWnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(&arrows));
      auto usable = [&](int part) {
        return (arrows.rgstate[part] & STATE_SYSTEM_UNAVAILABLE) ? 0 : 1;
      };
      std::printf("%s: %d %d %u %d arrows %d %d\n", bar == SB_HORZ ? "hbar" : "vbar", info.nMin,
                  info.nMax, info.nPage, info.nPos, usable(1), usable(5));
    }
  } else if (cmd == "pagepoint") {
    CReader_PageView* page_view = window->GetPageView(page - 1);
    if (!page_view) return *rc = kMissing, true;
    int32_t dx = 0, dy = 0;
    page_view->PageToDevice(static_cast<float>(px), static_cast<float>(py), &dx, &dy);
    const POINT p = ToMain(window, main, POINT{dx, dy});
    std::printf("point %d: %ld %ld\n", page, static_cast<long>(p.x), static_cast<long>(p.y));
  } else if (cmd == "pageat") {
    const POINT p = FromMain(window, main, POINT{x, y});
    const int32_t index = window->GetPageAt(p.x, p.y);
    CReader_PageView* page_view = index >= 0 ? window->GetPageView(index) : nullptr;
    if (!page_view) {
      std::printf("at: none\n");
    } else {
      float fx = 0, fy = 0;
      page_view->DeviceToPage(p.x, p.y, &fx, &fy);
      std::printf("at: %d %.2f %.2f\n", index + 1, static_cast<double>(fx),
                  static_cast<double>(fy));
    }
  } else if (cmd == "annots") {
    // The annotation objects exist only through the annotation framework's
    // router; without it a page has none to list.
    CReader_App* app = Reader_GetApp();
    CReader_Document* document = view->GetAppDocument();
    CReader_PageView* page_view = window->GetPageView(page - 1);
    if (!app || !app->GetAnnotEventRouter() || !document || !page_view) return true;
    CReader_Page* reader_page = page_view->GetPage();
    if (!reader_page) return true;
    reader_page->LoadAnnots();
    CReader_AnnotIterator iterator(reader_page, 0, 1, 0);
    int32_t position = -1;
    for (int32_t n = iterator.GetCount(); n > 0; --n) {
      CReader_Annot* annot = iterator.GetNext(&position);
      if (!annot) break;
      KL_RECT box{};
      if (CPDF_Annotation* core = annot->GetCoreAnnot()) {
        page_view->PageRectToDevice(core->GetRect(), &box);
      } else {
        // An XFA widget has no PDF rectangle: its handler's box.
        const RECT view_box = static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter())
                                  ->GetViewBBox(page_view, annot);
        box = KL_RECT{view_box.left, view_box.top, view_box.right, view_box.bottom};
      }
      const POINT a = ToMain(window, main, POINT{box.left, box.top});
      const POINT b = ToMain(window, main, POINT{box.right, box.bottom});
      std::printf("%s %ld %ld %ld %ld selected=%d focused=%d\n",
                  static_cast<const char*>(annot->GetSubtype()), static_cast<long>(a.x),
                  static_cast<long>(a.y), static_cast<long>(b.x), static_cast<long>(b.y),
                  annot->IsSelected() ? 1 : 0, document->GetFocusAnnot() == annot ? 1 : 0);
    }
  }
  return true;
}
