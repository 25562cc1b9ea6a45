#include "plugins/tanvikstore/ui/cmain_view.h"

#include <string>

#include "base/ckl_widestring.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"

namespace cmain_view {

CMain_View* g_current = nullptr;

std::u16string Text(LPARAM address) {
  const auto* text = reinterpret_cast<const CKL_WideString*>(address);
  return std::u16string(static_cast<const char16_t*>(*text),
                        static_cast<size_t>(text->GetLength()));
}

}  // namespace cmain_view

CMain_View* CMain_View::AttachToHostView(HWND view) {
  if (!view || cmain_view::g_current) return nullptr;
  auto* main_view = new CMain_View();
  if (!main_view->SubclassWindow(view)) {
    delete main_view;
    return nullptr;
  }
  cmain_view::g_current = main_view;
  return main_view;
}

CMain_View* CMain_View::Current() { return cmain_view::g_current; }

void CMain_View::DetachFromHost() {
  CMain_View* view = cmain_view::g_current;
  if (!view) return;
  HWND window = view->m_hWnd;
  // The host frees the library after this: no window may keep a procedure
  // or an object of the plug-in. The view's own children are the
  // bookshelf's; the view window itself is the host's.
  while (HWND child = window ? GetWindow(window, GW_CHILD) : nullptr) {
    if (!::DestroyWindow(child)) break;
  }
  if (window && IsWindow(window)) view->UnsubclassWindow();
  delete view;
}

CMain_View::~CMain_View() {
  if (cmain_view::g_current == this) cmain_view::g_current = nullptr;
}

BOOL CMain_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != kStoreReadingProgressMessage)
    return FwWnd::OnMessage(message, wParam, lParam, result);
  if (!wParam || !lParam) {
    *result = -1;
    return TRUE;
  }
  CLocalBookShelf::Instance()->SetReadingProgress(cmain_view::Text(static_cast<LPARAM>(wParam)),
                                                  cmain_view::Text(lParam));
  *result = 0;
  return TRUE;
}

void CMain_View::PostNcDestroy() { delete this; }
