#include "plugins/tanvikstore/ui/cmain_view.h"

#include <string>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_module_state.h"
#include "platform/win/win_message.h"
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
  if (!view || !IsWindow(view) || cmain_view::g_current) return nullptr;
  auto* main_view = new CMain_View(view);
  main_view->host_procedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMain_View::Procedure)));
  if (!main_view->host_procedure_) {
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
  HWND window = view->window_;
  // The host frees the library after this: no window may keep a procedure
  // of the plug-in. The view's children are the bookshelf's; the view
  // window itself is the host's and goes back to the host's procedure.
  while (HWND child = IsWindow(window) ? GetWindow(window, GW_CHILD) : nullptr) {
    if (!::DestroyWindow(child)) break;
  }
  if (IsWindow(window) &&
      GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CMain_View::Procedure))
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(view->host_procedure_));
  delete view;
}

CMain_View::~CMain_View() {
  if (cmain_view::g_current == this) cmain_view::g_current = nullptr;
}

LRESULT CMain_View::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CMain_View* view = cmain_view::g_current;
  if (!view || view->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
  // The plug-in's windows run with the plug-in's framework state.
  FwModuleScope scope(
      FwModuleState::ForAddress(reinterpret_cast<const void*>(&CMain_View::Procedure)));
  if (message != WM_NCDESTROY) return view->OnMessage(message, wParam, lParam);
  const WNDPROC host = view->host_procedure_;
  delete view;
  return CallWindowProcW(host, window, message, wParam, lParam);
}

LRESULT CMain_View::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStoreReadingProgressMessage) {
    if (!wParam || !lParam) return -1;
    CLocalBookShelf::Instance()->SetReadingProgress(cmain_view::Text(static_cast<LPARAM>(wParam)),
                                                    cmain_view::Text(lParam));
    return 0;
  }
  return CallWindowProcW(host_procedure_, window_, message, wParam, lParam);
}
