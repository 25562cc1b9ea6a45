#include "tools/text/select/creader_internetsearch.h"

#include <new>
#include <string>

#include "app/chrome/controls/reader_shellopen.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_urlencoder.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "tools/text/select/creader_internetsearchprefs.h"
#include "tools/text/select/creader_quicksearchbar.h"

namespace internetsearch {

constexpr uint32_t kSearchCopyPermission = 16;
constexpr int32_t kOffset = 5;
using SetLayeredProc = BOOL (*)(HWND, COLORREF, BYTE, DWORD);

RECT PlaceOnce(int32_t x, int32_t y, int32_t corner, int32_t width, int32_t height) {
  switch (corner) {
    case 1:
      return RECT{x + kOffset, y - height - kOffset, x + width + kOffset, y - kOffset};
    case 2:
      return RECT{x - width - kOffset, y + kOffset, x - kOffset, y + height + kOffset};
    case 3:
      return RECT{x - width - kOffset, y - height - kOffset, x - kOffset, y - kOffset};
    default:
      return RECT{x + kOffset, y + kOffset, x + width + kOffset, y + height + kOffset};
  }
}

void ShowInitError(HWND window, const char16_t* text) {
  MessageBoxW(window, reinterpret_cast<LPCWSTR>(text), reinterpret_cast<LPCWSTR>(u"Failed to init"),
              MB_OK | MB_ICONERROR);
}

int32_t InterfaceLanguage(IReader_App* app) {
  int32_t active = 0;
  int32_t id = 0;
  if (app) app->GetUILanguage(&active, &id);
  return active ? id : 0;
}

}  // namespace internetsearch

using namespace internetsearch;

RECT Reader_PlaceSearchBar(int32_t x, int32_t y, int32_t corner, int32_t width, int32_t height,
                           const RECT& work_area) {
  RECT rect = PlaceOnce(x, y, corner, width, height);
  const int32_t dx = rect.right > work_area.right ? work_area.right - rect.right
                     : rect.left < work_area.left ? work_area.left - rect.left
                                                  : 0;
  const int32_t dy = rect.bottom > work_area.bottom ? work_area.bottom - rect.bottom
                     : rect.top < work_area.top     ? work_area.top - rect.top
                                                    : 0;
  // One more placement from the moved point is inside unless the bar is
  // larger than the work area; it is not repeated.
  if (dx || dy) rect = PlaceOnce(x + dx, y + dy, corner, width, height);
  return rect;
}

bool Reader_ToggleLayeredWindow(HWND window, int32_t flag) {
  HMODULE user32 = LoadLibraryW(reinterpret_cast<LPCWSTR>(u"User32.DLL"));
  if (!user32) {
    ShowInitError(window, u"Failed to load User32.DLL.");
    return false;
  }
  auto proc =
      reinterpret_cast<SetLayeredProc>(GetProcAddress(user32, "SetLayeredWindowAttributes"));
  if (!proc) {
    ShowInitError(window, u"Invalid User32.DLL, cannot find SetLayeredWindowAttributes.");
    FreeLibrary(user32);
    return false;
  }
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, style ^ WS_EX_LAYERED);
  proc(window, flag ? 0xFFFFFF : 0, 128, LWA_ALPHA);
  FreeLibrary(user32);
  return true;
}

CKL_WideString Reader_SearchURL(const CKL_WideString& prefix, const CKL_WideString& text,
                                bool system_code_page) {
  int32_t length = text.GetLength();
  if (length > CReader_InternetSearch::kMaxQuery) {
    length = CReader_InternetSearch::kMaxQuery;
    // Half a surrogate pair is no character: the cut moves before it.
    const char16_t last = text[length - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --length;
  }
  const CKL_WideString query = text.Left(length);
  CKL_ByteString bytes;
  if (system_code_page) {
    const auto* units = reinterpret_cast<LPCWSTR>(static_cast<const char16_t*>(query));
    const int size = WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      std::string buffer(static_cast<size_t>(size), '\0');
      WideCharToMultiByte(CP_ACP, 0, units, length, buffer.data(), size, nullptr, nullptr);
      bytes = CKL_ByteString(buffer.data(), static_cast<int32_t>(buffer.size()));
    }
  } else {
    bytes = query.UTF8Encode();
  }
  const CKL_ByteString escaped = CKL_URLEncoder::Encode(bytes);
  return prefix + CKL_WideString::FromUTF8(static_cast<const char*>(escaped), escaped.GetLength());
}

int32_t Reader_SearchInternet(IReader_App* app, const CKL_WideString& text) {
  const int32_t language = InterfaceLanguage(app);
  const CKL_WideString prefix =
      CReader_InternetSearchPrefs::SearchPrefix(app ? app->GetSettingsStore() : nullptr, language);
  if (prefix.IsEmpty() || text.IsEmpty()) return 0;
  const CKL_WideString url =
      Reader_SearchURL(prefix, text, language == CReader_InternetSearchPrefs::kChineseSimplified);
  HWND owner = app ? app->GetFrameWindowHandle() : nullptr;
  return Reader_ShellOpen(owner, static_cast<const char16_t*>(url), SW_SHOWNORMAL) > 32 ? 1 : 0;
}

CReader_InternetSearch* Reader_GetInternetSearch(IReader_App* app) {
  void* slot = app ? app->GetTransientWindow() : nullptr;
  return slot ? dynamic_cast<CReader_InternetSearch*>(static_cast<IReader_SelectionPopup*>(slot))
              : nullptr;
}

CReader_InternetSearch::CReader_InternetSearch(IReader_App* app, CReader_InternetSearchPrefs* prefs,
                                               CReader_ResourcePack* pack)
    : app_(app), prefs_(prefs), pack_(pack) {}

CReader_InternetSearch::~CReader_InternetSearch() = default;

CKL_WideString CReader_InternetSearch::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

HWND CReader_InternetSearch::GetBarWindow() const { return bar_ ? bar_->GetWindow() : nullptr; }

void CReader_InternetSearch::ShowBar(CReader_PageView* pv, const CKL_WideString& text, int32_t x,
                                     int32_t y, int32_t corner) {
  if ((prefs_ && prefs_->hide_quick_search_bar == 1) || bar_ || !pv || text.IsEmpty()) return;
  // The bar sends the text out of the program: only where the document
  // lets its text be copied.
  CReader_Page* page = pv->GetPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document || !document->CheckPermission(kSearchCopyPermission)) return;
  HWND owner = pv->GetWindowHandle();
  auto bar =
      std::unique_ptr<CReader_QuickSearchBar>(new (std::nothrow) CReader_QuickSearchBar(this));
  if (!bar || !bar->Create(owner, text)) return;
  POINT screen{x, y};
  if (owner) ClientToScreen(owner, &screen);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT place = Reader_PlaceSearchBar(screen.x, screen.y, corner, kBarWidth, kBarHeight, work);
  SetWindowPos(bar->GetWindow(), nullptr, place.left, place.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(bar->GetWindow(), SW_SHOWNOACTIVATE);
  bar_ = std::move(bar);
}

void CReader_InternetSearch::HideBar() { bar_.reset(); }

void CReader_InternetSearch::AcceptText(const CKL_WideString& text) {
  Reader_SearchInternet(app_, text);
  HideBar();
}

int32_t CReader_InternetSearch::CanAcceptText() {
  return prefs_ && prefs_->disabled_quick_search == 1 ? 0 : 1;
}

void CReader_InternetSearch::Show(const CKL_WideString& text, int32_t direction) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  HWND window = view ? view->GetPageWindowHandle() : nullptr;
  if (!window) return;
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  CReader_PageView* pv = view->GetPageViewAtPoint(point.x, point.y);
  if (!pv) pv = view->GetCurrentPageView();
  ShowBar(pv, text, point.x, point.y, direction);
}
