#include "plugins/tanvikstore/ui/cmain_view.h"

#include <algorithm>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_module_state.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/cframeshow_view.h"
#include "plugins/tanvikstore/ui/cmybookshelfviewtoolbarcwnd.h"
#include "plugins/tanvikstore/ui/ctopmenu_view.h"
#include "plugins/tanvikstore/ui/store_messages.h"

namespace cmain_view {

CMain_View* g_current = nullptr;

// Posted to the view when it is attached: the bookshelf's windows are made
// after the start has presented its first picture. Registered, as the view
// window is the host's.
UINT MakeChildrenMessage() {
  static const UINT message = RegisterWindowMessageW(u"TanvikStoreMakeBookshelf");
  return message;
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
  // The windows are made in the module of the caller that attached the
  // view, as they were when made here: their procedures run in it.
  main_view->children_module_ = FwGetModuleState();
  PostMessageW(view, cmain_view::MakeChildrenMessage(), 0, 0);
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

CMain_View::CMain_View(HWND window)
    : window_(window),
      top_menu_(std::make_unique<CTopMenu_View>()),
      frame_(std::make_unique<CFrameShow_View>()) {}

CTopMenu_View* CMain_View::TopMenu() {
  EnsureChildren();
  return top_menu_.get();
}

CFrameShow_View* CMain_View::Frame() {
  EnsureChildren();
  return frame_.get();
}

void CMain_View::EnsureChildren() {
  if (children_made_) return;
  children_made_ = true;
  FwModuleScope scope(children_module_);
  CreateChildren();
}

// A paint that finds the windows not yet made makes them and paints them in
// the same pass, after the view's own paint as a pass does: the paint that
// made them had listed the view's children before.
LRESULT CMain_View::PaintWithChildren(WPARAM wParam, LPARAM lParam) {
  EnsureChildren();
  const LRESULT result = CallWindowProcW(host_procedure_, window_, WM_PAINT, wParam, lParam);
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    UpdateWindow(child);
  return result;
}

void CMain_View::CreateChildren() {
  RECT client{};
  GetClientRect(window_, &client);
  top_menu_->CreateChild(window_, 5000, RECT{0, 0, client.right, 63});
  frame_->CreateChild(window_, 5001, RECT{0, 63, client.right, std::max<LONG>(client.bottom, 63)});
  top_menu_->SetFrame(frame_.get());
}

void CMain_View::LayoutChildren() {
  RECT client{};
  GetClientRect(window_, &client);
  if (top_menu_->m_hWnd) top_menu_->MoveWindow(0, 0, client.right, 63);
  if (frame_->m_hWnd) frame_->MoveWindow(0, 63, client.right, client.bottom - 63);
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
  if (message == cmain_view::MakeChildrenMessage()) {
    EnsureChildren();
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      if (children_made_) return CallWindowProcW(host_procedure_, window_, message, wParam, lParam);
      return PaintWithChildren(wParam, lParam);
    case WM_SIZE: {
      const LRESULT result = CallWindowProcW(host_procedure_, window_, message, wParam, lParam);
      LayoutChildren();
      return result;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_CONTEXTMENU:
      return 0;
    case kStoreAccountChangedMessage: {
      EnsureChildren();
      parameters_.RemoveAll();
      CKL_WideString previous;
      if (lParam == -1 && wParam) previous = *reinterpret_cast<const CKL_WideString*>(wParam);
      CKL_WideString code;
      code.Format(u"%ld", static_cast<long>(lParam));
      parameters_.Add(previous);
      parameters_.Add(code);
      if (frame_->m_hWnd)
        SendMessageW(frame_->m_hWnd, kStoreFrameMessage, kCodeAccount,
                     reinterpret_cast<LPARAM>(&parameters_));
      return 0;
    }
    case kStoreReadingProgressMessage: {
      if (!wParam || !lParam) return -1;
      EnsureChildren();
      parameters_.RemoveAll();
      parameters_.Add(*reinterpret_cast<const CKL_WideString*>(wParam));
      parameters_.Add(*reinterpret_cast<const CKL_WideString*>(lParam));
      if (frame_->m_hWnd)
        SendMessageW(frame_->m_hWnd, kStoreFrameMessage, kCodeProgress,
                     reinterpret_cast<LPARAM>(&parameters_));
      return 0;
    }
    default:
      return CallWindowProcW(host_procedure_, window_, message, wParam, lParam);
  }
}
