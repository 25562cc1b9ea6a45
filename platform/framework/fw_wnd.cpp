#include "platform/framework/fw_wnd.h"

#include <algorithm>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/internal/fw_thread_state.h"
#include "platform/framework/internal/fw_wrapper_temps.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass FwWnd::kClass = FwRuntimeClassOf<FwWnd, FwCmdTarget>("FwWnd");
const FwCmdMap FwWnd::kCommandMap{&FwCmdTarget::kCommandMap, {}};

namespace {

// Plain per-thread pointers (never destroyed themselves) and a reaper that
// frees the state when the thread ends, so an object destroyed after that
// (a static application at exit) can tell.
// Initial-exec: every message reaches them, and the few bytes fit the
// static block even should the library be loaded late.
[[gnu::tls_model("initial-exec")]] thread_local FwThreadState* t_state = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool t_state_gone = false;

struct ThreadStateReaper {
  ~ThreadStateReaper() {
    delete t_state;
    t_state = nullptr;
    t_state_gone = true;
  }
};

}  // namespace

FwThreadState& FwCurrentThreadState() {
  if (!t_state) {
    if (!t_state_gone) {
      thread_local ThreadStateReaper reaper;
      (void)reaper;
    }
    t_state = new FwThreadState();
  }
  return *t_state;
}

bool FwThreadStateGone() { return t_state_gone; }

namespace {

constexpr plat::PrivateMessage kFrameworkMessages[] = {
    {WM_SIZEPARENT, "WM_SIZEPARENT", plat::PayloadKind::kSendOnly},
    {WM_SETMESSAGESTRING, "WM_SETMESSAGESTRING", plat::PayloadKind::kSendOnly},
    {WM_IDLEUPDATECMDUI, "WM_IDLEUPDATECMDUI", plat::PayloadKind::kNone},
    {WM_INITIALUPDATE, "WM_INITIALUPDATE", plat::PayloadKind::kNone},
    {WM_KICKIDLE, "WM_KICKIDLE", plat::PayloadKind::kNone},
    {WM_RECALCPARENT, "WM_RECALCPARENT", plat::PayloadKind::kNone},
    {WM_FLOATSTATUS, "WM_FLOATSTATUS", plat::PayloadKind::kNone},
    {WM_SIZECHILD, "WM_SIZECHILD", plat::PayloadKind::kSendOnly},
    {WM_DISABLEMODAL, "WM_DISABLEMODAL", plat::PayloadKind::kNone},
    {WM_QUERYCENTERWND, "WM_QUERYCENTERWND", plat::PayloadKind::kNone},
    {WM_ACTIVATETOPLEVEL, "WM_ACTIVATETOPLEVEL", plat::PayloadKind::kSendOnly},
};

// The current-message record of one dispatch, restored on every exit path.
class CurrentMessageScope {
 public:
  explicit CurrentMessageScope(const MSG& msg) : saved_(FwCurrentThreadState().current_message) {
    FwCurrentThreadState().current_message = msg;
  }
  ~CurrentMessageScope() { FwCurrentThreadState().current_message = saved_; }

 private:
  MSG saved_;
};

POINT PointOf(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }
HWND HwndOf(LPARAM lp) { return reinterpret_cast<HWND>(lp); }

}  // namespace

std::span<const plat::PrivateMessage> FwFrameworkMessages() { return kFrameworkMessages; }

// The message table: one cracker per message a handler exists for, sorted
// by number.
struct FwWndDispatch {
  using Cracker = LRESULT (*)(FwWnd& w, WPARAM wp, LPARAM lp);
  struct Row {
    UINT message;
    Cracker crack;
  };
  static const Row* Find(UINT message);
};

namespace {

using W = FwWnd;
constexpr FwWndDispatch::Row kMessageTable[] = {
    {WM_CREATE, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       return w.OnCreate(reinterpret_cast<CREATESTRUCTW*>(lp));
     }},
    {WM_DESTROY, [](W& w, WPARAM, LPARAM) -> LRESULT {
       w.OnDestroy();
       return 0;
     }},
    {WM_MOVE, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       w.OnMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
       return 0;
     }},
    {WM_SIZE, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
       return 0;
     }},
    {WM_ACTIVATE, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnActivate(LOWORD(wp), W::FromHandle(HwndOf(lp)), HIWORD(wp) != 0);
       return 0;
     }},
    {WM_SETFOCUS, [](W& w, WPARAM wp, LPARAM) -> LRESULT {
       w.OnSetFocus(W::FromHandle(reinterpret_cast<HWND>(wp)));
       return 0;
     }},
    {WM_KILLFOCUS, [](W& w, WPARAM wp, LPARAM) -> LRESULT {
       w.OnKillFocus(W::FromHandle(reinterpret_cast<HWND>(wp)));
       return 0;
     }},
    {WM_ENABLE, [](W& w, WPARAM wp, LPARAM) -> LRESULT {
       w.OnEnable(wp != 0);
       return 0;
     }},
    {WM_PAINT, [](W& w, WPARAM, LPARAM) -> LRESULT {
       w.OnPaint();
       return 0;
     }},
    {WM_CLOSE, [](W& w, WPARAM, LPARAM) -> LRESULT {
       w.OnClose();
       return 0;
     }},
    {WM_ERASEBKGND, [](W& w, WPARAM wp, LPARAM) -> LRESULT {
       return w.OnEraseBkgnd(reinterpret_cast<HDC>(wp));
     }},
    {WM_SYSCOLORCHANGE, [](W& w, WPARAM, LPARAM) -> LRESULT {
       w.OnSysColorChange();
       return 0;
     }},
    {WM_SHOWWINDOW, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnShowWindow(wp != 0, static_cast<UINT>(lp));
       return 0;
     }},
    {WM_SETTINGCHANGE, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnSettingChange(static_cast<UINT>(wp), reinterpret_cast<LPCWSTR>(lp));
       return 0;
     }},
    {WM_SETCURSOR, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return w.OnSetCursor(W::FromHandle(reinterpret_cast<HWND>(wp)), LOWORD(lp), HIWORD(lp));
     }},
    {WM_MOUSEACTIVATE, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return w.OnMouseActivate(W::FromHandle(reinterpret_cast<HWND>(wp)), LOWORD(lp), HIWORD(lp));
     }},
    {WM_GETMINMAXINFO, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       w.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
       return 0;
     }},
    {WM_DRAWITEM, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnDrawItem(static_cast<int>(wp), reinterpret_cast<DRAWITEMSTRUCT*>(lp));
       return TRUE;
     }},
    {WM_MEASUREITEM, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnMeasureItem(static_cast<int>(wp), reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
       return TRUE;
     }},
    {WM_DELETEITEM, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnDeleteItem(static_cast<int>(wp), reinterpret_cast<DELETEITEMSTRUCT*>(lp));
       return TRUE;
     }},
    {WM_COMPAREITEM, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return w.OnCompareItem(static_cast<int>(wp), reinterpret_cast<COMPAREITEMSTRUCT*>(lp));
     }},
    {WM_GETOBJECT, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return w.OnGetObject(static_cast<DWORD>(wp), static_cast<LONG>(lp));
     }},
    {WM_WINDOWPOSCHANGING, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       w.OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lp));
       return 0;
     }},
    {WM_WINDOWPOSCHANGED, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       w.OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lp));
       return 0;
     }},
    {WM_COPYDATA, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return w.OnCopyData(W::FromHandle(reinterpret_cast<HWND>(wp)),
                           reinterpret_cast<COPYDATASTRUCT*>(lp));
     }},
    {WM_HELP, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       return w.OnHelpInfo(reinterpret_cast<HELPINFO*>(lp));
     }},
    {WM_CONTEXTMENU, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnContextMenu(W::FromHandle(reinterpret_cast<HWND>(wp)), PointOf(lp));
       return 0;
     }},
    {WM_NCCREATE, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       return w.OnNcCreate(reinterpret_cast<CREATESTRUCTW*>(lp));
     }},
    {WM_NCDESTROY, [](W& w, WPARAM, LPARAM) -> LRESULT {
       w.OnNcDestroy();
       return 0;
     }},
    {WM_NCHITTEST, [](W& w, WPARAM, LPARAM lp) -> LRESULT { return w.OnNcHitTest(PointOf(lp)); }},
    {WM_NCPAINT, [](W& w, WPARAM, LPARAM) -> LRESULT {
       w.OnNcPaint();
       return 0;
     }},
    {WM_KEYDOWN, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnKeyDown(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
       return 0;
     }},
    {WM_KEYUP, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnKeyUp(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
       return 0;
     }},
    {WM_CHAR, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnChar(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
       return 0;
     }},
    {WM_SYSKEYDOWN, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnSysKeyDown(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
       return 0;
     }},
    {WM_SYSCOMMAND, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnSysCommand(static_cast<UINT>(wp), lp);
       return 0;
     }},
    {WM_TIMER, [](W& w, WPARAM wp, LPARAM) -> LRESULT {
       w.OnTimer(static_cast<UINT_PTR>(wp));
       return 0;
     }},
    {WM_HSCROLL, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnHScroll(LOWORD(wp), HIWORD(wp), lp ? W::FromHandle(HwndOf(lp)) : nullptr);
       return 0;
     }},
    {WM_VSCROLL, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnVScroll(LOWORD(wp), HIWORD(wp), lp ? W::FromHandle(HwndOf(lp)) : nullptr);
       return 0;
     }},
    {WM_INITMENUPOPUP, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnInitMenuPopup(reinterpret_cast<HMENU>(wp), LOWORD(lp), HIWORD(lp) != 0);
       return 0;
     }},
    {WM_CTLCOLORMSGBOX, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return reinterpret_cast<LRESULT>(
           w.OnCtlColor(reinterpret_cast<HDC>(wp), W::FromHandle(HwndOf(lp)), CTLCOLOR_MSGBOX));
     }},
    {WM_CTLCOLOREDIT, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return reinterpret_cast<LRESULT>(
           w.OnCtlColor(reinterpret_cast<HDC>(wp), W::FromHandle(HwndOf(lp)), CTLCOLOR_EDIT));
     }},
    {WM_CTLCOLORLISTBOX, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return reinterpret_cast<LRESULT>(
           w.OnCtlColor(reinterpret_cast<HDC>(wp), W::FromHandle(HwndOf(lp)), CTLCOLOR_LISTBOX));
     }},
    {WM_CTLCOLORBTN, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return reinterpret_cast<LRESULT>(
           w.OnCtlColor(reinterpret_cast<HDC>(wp), W::FromHandle(HwndOf(lp)), CTLCOLOR_BTN));
     }},
    {WM_CTLCOLORDLG, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return reinterpret_cast<LRESULT>(
           w.OnCtlColor(reinterpret_cast<HDC>(wp), W::FromHandle(HwndOf(lp)), CTLCOLOR_DLG));
     }},
    {WM_CTLCOLORSCROLLBAR, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return reinterpret_cast<LRESULT>(
           w.OnCtlColor(reinterpret_cast<HDC>(wp), W::FromHandle(HwndOf(lp)), CTLCOLOR_SCROLLBAR));
     }},
    {WM_CTLCOLORSTATIC, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return reinterpret_cast<LRESULT>(
           w.OnCtlColor(reinterpret_cast<HDC>(wp), W::FromHandle(HwndOf(lp)), CTLCOLOR_STATIC));
     }},
    {WM_MOUSEMOVE, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnMouseMove(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_LBUTTONDOWN, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnLButtonDown(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_LBUTTONUP, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnLButtonUp(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_LBUTTONDBLCLK, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnLButtonDblClk(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_RBUTTONDOWN, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnRButtonDown(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_RBUTTONUP, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnRButtonUp(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_RBUTTONDBLCLK, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnRButtonDblClk(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_MBUTTONDOWN, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnMButtonDown(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_MBUTTONUP, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       w.OnMButtonUp(static_cast<UINT>(wp), PointOf(lp));
       return 0;
     }},
    {WM_MOUSEWHEEL, [](W& w, WPARAM wp, LPARAM lp) -> LRESULT {
       return w.OnMouseWheel(LOWORD(wp), GET_WHEEL_DELTA_WPARAM(wp), PointOf(lp));
     }},
    {WM_CAPTURECHANGED, [](W& w, WPARAM, LPARAM lp) -> LRESULT {
       w.OnCaptureChanged(W::FromHandle(HwndOf(lp)));
       return 0;
     }},
    {WM_DROPFILES, [](W& w, WPARAM wp, LPARAM) -> LRESULT {
       w.OnDropFiles(reinterpret_cast<HANDLE>(wp));
       return 0;
     }},
};

constexpr bool TableSorted() {
  for (size_t i = 1; i < std::size(kMessageTable); ++i) {
    if (kMessageTable[i - 1].message >= kMessageTable[i].message) return false;
  }
  return true;
}
static_assert(TableSorted(), "the message table is searched by number");

void EnsureFrameworkMessages() {
  static const bool once = [] {
    plat::RegisterLibraryMessages(kFrameworkMessages);
    return true;
  }();
  (void)once;
}

}  // namespace

const FwWndDispatch::Row* FwWndDispatch::Find(UINT message) {
  auto it = std::lower_bound(std::begin(kMessageTable), std::end(kMessageTable), message,
                             [](const Row& r, UINT m) { return r.message < m; });
  return it != std::end(kMessageTable) && it->message == message ? it : nullptr;
}

LPCWSTR FwDefaultWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = u"FwWnd";
    wc.style |= CS_GLOBALCLASS;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  (void)registered;
  return u"FwWnd";
}

// ---------------------------------------------------------------------------
// Objects and handles.

FwWnd::FwWnd() { EnsureFrameworkMessages(); }

FwWnd::~FwWnd() {
  if (m_hWnd && !temporary_ && plat::GetWindowObject(m_hWnd) == this) {
    // The window outlives no object: destroyed while its object still
    // answers as a plain FwWnd.
    ::DestroyWindow(m_hWnd);
    // A window whose destruction waits for its parent's gets its own
    // procedure back, so that a control still frees its state then.
    if (m_hWnd) UnsubclassWindow();
  }
  DisconnectAccessibility();
}

FwWnd* FwWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto* w = static_cast<FwWnd*>(plat::GetWindowObject(hwnd));
  // Each module sees only its own windows, as if it had its own map.
  return w && w->module_ == FwGetModuleState() ? w : nullptr;
}

FwWnd* FwWnd::FromHandle(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  if (FwWnd* w = FromHandlePermanent(hwnd)) return w;
  auto& temps = FwCurrentThreadState().temporaries;
  auto it = temps.find(hwnd);
  if (it != temps.end() && it->second->module_ == FwGetModuleState()) return it->second.get();
  auto temp = std::make_unique<FwWnd>();
  temp->m_hWnd = hwnd;
  temp->temporary_ = true;
  temp->module_ = FwGetModuleState();
  FwWnd* result = temp.get();
  temps[hwnd] = std::move(temp);
  return result;
}

void FwDeleteTempObjects() {
  auto temps = std::move(FwCurrentThreadState().temporaries);
  FwCurrentThreadState().temporaries.clear();
  for (auto& [hwnd, w] : temps) w->m_hWnd = nullptr;
  FwWrapperTemps::DeleteAll();
}

BOOL FwWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || !IsWindow(hwnd) || plat::GetWindowObject(hwnd)) return FALSE;
  if (!plat::SetWindowObject(hwnd, this)) return FALSE;
  m_hWnd = hwnd;
  module_ = FwGetModuleState();
  // A temporary object of the handle is replaced by this one.
  auto& temps = FwCurrentThreadState().temporaries;
  auto it = temps.find(hwnd);
  if (it != temps.end()) {
    it->second->m_hWnd = nullptr;
    temps.erase(it);
  }
  return TRUE;
}

HWND FwWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd && plat::GetWindowObject(hwnd) == this) plat::SetWindowObject(hwnd, nullptr);
  m_hWnd = nullptr;
  return hwnd;
}

BOOL FwWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  auto old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FwWndProc)));
  if (!old) {
    Detach();
    return FALSE;
  }
  if (old != &FwWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL FwWnd::SubclassDlgItem(UINT id, FwWnd* parent) {
  if (!parent || !parent->m_hWnd) return FALSE;
  HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return control && SubclassWindow(control);
}

HWND FwWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  if (m_pfnSuper) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  return Detach();
}

// ---------------------------------------------------------------------------
// Creation.

BOOL FwWnd::CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style,
                     const RECT& rect, HWND parent, UINT_PTR id_or_menu, LPVOID param) {
  if (m_hWnd) return FALSE;
  CREATESTRUCTW cs{param,
                   FwGetInstanceHandle(),
                   reinterpret_cast<HMENU>(id_or_menu),
                   parent,
                   rect.bottom - rect.top,
                   rect.right - rect.left,
                   rect.top,
                   rect.left,
                   static_cast<LONG>(style),
                   window_name,
                   class_name,
                   ex_style};
  if (!PreCreateWindow(cs)) return FALSE;
  if (!cs.lpszClass) cs.lpszClass = FwDefaultWindowClass();
  // Attached before the window's first message, so OnGetMinMaxInfo,
  // OnNcCreate and OnCreate reach the object.
  plat::SetCreationHook([this](HWND hwnd) {
    if (!Attach(hwnd)) return;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FwWndProc)));
    if (old != &FwWndProc) m_pfnSuper = old;
  });
  HWND hwnd =
      CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                      cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  plat::SetCreationHook(nullptr);
  // A refused creation has already detached the object (WM_NCDESTROY), and
  // its PostNcDestroy may have deleted it.
  return hwnd != nullptr;
}

// ---------------------------------------------------------------------------
// Dispatch.

LRESULT FwWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* w = static_cast<FwWnd*>(plat::GetWindowObject(hwnd));
  if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The object's module is current while its procedure runs, so a
  // plug-in's windows load the plug-in's resources whoever dispatches.
  FwModuleScope scope(w->module_);
  MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  const DWORD pos = GetMessagePos();
  msg.pt = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  LRESULT result;
  {
    CurrentMessageScope current(msg);
    ++w->dispatch_depth_;
    struct DepthGuard {
      FwWnd* w;
      ~DepthGuard() { --w->dispatch_depth_; }
    } guard{w};
    result = w->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY && w->m_hWnd == hwnd) {
      w->DisconnectAccessibility();
      w->Detach();
      w->m_pfnSuper = nullptr;
      w->post_nc_destroy_pending_ = true;
    }
  }
  // An object whose window died inside one of its own handlers stays valid
  // until the outermost handler returns.
  if (w->post_nc_destroy_pending_ && w->dispatch_depth_ == 0) {
    w->post_nc_destroy_pending_ = false;
    w->PostNcDestroy();
  }
  return result;
}

BOOL FwWnd::CrackMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT ignored = 0;
  if (!result) result = &ignored;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
    *result = r;
    return TRUE;
  }
  if (const FwWndDispatch::Row* row = FwWndDispatch::Find(message)) {
    *result = row->crack(*this, wParam, lParam);
    return TRUE;
  }
  return OnMessage(message, wParam, lParam, result);
}

LRESULT FwWnd::Default() {
  const MSG& m = FwCurrentThreadState().current_message;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* FwWnd::GetCurrentMessage() { return &FwCurrentThreadState().current_message; }

void FwWnd::SetCurrentMessage(const MSG& msg) { FwCurrentThreadState().current_message = msg; }

// ---------------------------------------------------------------------------
// Notifications and reflection.

BOOL FwWnd::ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  FwWnd* control = FromHandlePermanent(child);
  return control && control != this && control->OnChildNotify(message, wParam, lParam, result);
}

BOOL FwWnd::DispatchChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) return DispatchReflected(HIWORD(wParam), nullptr, result, false);
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    return header && DispatchReflected(header->code, header, result, true);
  }
  return FALSE;
}

BOOL FwWnd::RouteCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  int code = HIWORD(wParam);
  if (!control) {
    code = CN_COMMAND;  // a menu (0) or an accelerator (1)
  } else if (ReflectChildNotify(control, WM_COMMAND, wParam, lParam, nullptr)) {
    return TRUE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL FwWnd::RouteNotify(LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  if (header->hwndFrom && ReflectChildNotify(header->hwndFrom, WM_NOTIFY, 0, lParam, result)) {
    return TRUE;
  }
  FwNotifyInfo notify{header, result};
  return OnCmdMsg(static_cast<UINT>(header->idFrom), FwNotifyCode(header->code), &notify, nullptr);
}

HBRUSH FwWnd::ReflectCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  if (control && control != this && !control->temporary_) {
    if (HBRUSH brush = control->CtlColor(dc, ctl_type)) return brush;
  }
  return reinterpret_cast<HBRUSH>(Default());
}

void FwWnd::ReflectDrawItem(DRAWITEMSTRUCT* item) {
  if (item && item->CtlType == ODT_MENU && FwWrapperTemps::MenuDrawItem(item)) return;
  if (item && item->CtlType != ODT_MENU) {
    if (FwWnd* control = FromHandlePermanent(item->hwndItem)) {
      control->DrawItem(item);
      return;
    }
  }
  Default();
}

void FwWnd::ReflectMeasureItem(MEASUREITEMSTRUCT* item) {
  if (item && item->CtlType == ODT_MENU && FwWrapperTemps::MenuMeasureItem(item)) return;
  if (item && item->CtlType != ODT_MENU) {
    if (FwWnd* control = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID)))) {
      control->MeasureItem(item);
      return;
    }
  }
  Default();
}

int FwWnd::ReflectCompareItem(COMPAREITEMSTRUCT* item) {
  if (item) {
    if (FwWnd* control = FromHandlePermanent(item->hwndItem)) return control->CompareItem(item);
  }
  return static_cast<int>(Default());
}

void FwWnd::ReflectDeleteItem(DELETEITEMSTRUCT* item) {
  if (item) {
    if (FwWnd* control = FromHandlePermanent(item->hwndItem)) {
      control->DeleteItem(item);
      return;
    }
  }
  Default();
}

// ---------------------------------------------------------------------------
// Tree and forwards.

FwWnd* FwWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

FwWnd* FwWnd::GetTopLevelParent() const {
  HWND top = GetAncestor(m_hWnd, GA_ROOT);
  return top && top != m_hWnd ? FromHandle(top) : nullptr;
}

FwWnd* FwWnd::GetOwner() const {
  HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (!owner && (GetStyle() & WS_CHILD)) owner = ::GetParent(m_hWnd);
  return FromHandle(owner);
}

FwWnd* FwWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

namespace {
void SendToDescendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  for (HWND child = GetWindow(hwnd, GW_CHILD); child;) {
    // The next sibling first: a child may destroy itself on the message.
    HWND next = GetWindow(child, GW_HWNDNEXT);
    SendMessageW(child, message, wParam, lParam);
    if (deep && IsWindow(child)) SendToDescendants(child, message, wParam, lParam, deep);
    child = next;
  }
}
}  // namespace

void FwWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  if (m_hWnd) SendToDescendants(m_hWnd, message, wParam, lParam, deep);
}

void FwWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

void FwWnd::ScreenToClient(RECT* rect) const {
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  ::ScreenToClient(m_hWnd, &corners[0]);
  ::ScreenToClient(m_hWnd, &corners[1]);
  *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void FwWnd::ClientToScreen(RECT* rect) const {
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  ::ClientToScreen(m_hWnd, &corners[0]);
  ::ClientToScreen(m_hWnd, &corners[1]);
  *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

BOOL FwWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD old = GetStyle();
  const DWORD now = (old & ~remove) | add;
  if (now == old) return FALSE;
  SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(now));
  if (flags) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}
BOOL FwWnd::UpdateWindow() { return ::UpdateWindow(m_hWnd); }

// ---------------------------------------------------------------------------
// Dialog routing.

BOOL FwRouteDialogCommand(FwWnd* dialog, UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (!dialog || id == 0) return FALSE;
  if (dialog->FwCmdTarget::OnCmdMsg(id, code, extra, info)) return TRUE;
  // Only commands and update requests go on: a control's notification is
  // the dialog's business alone.
  if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) return FALSE;
  if (FwWnd* owner = dialog->GetOwner()) {
    if (owner != dialog && FwWnd::FromHandlePermanent(owner->m_hWnd) &&
        owner->OnCmdMsg(id, code, extra, info)) {
      return TRUE;
    }
  }
  FwApp* app = FwGetApp();
  return app && app->OnCmdMsg(id, code, extra, info);
}
