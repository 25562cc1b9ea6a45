#include "platform/framework/fw_dialog_bar.h"

#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_module_state.h"

const FwRuntimeClass FwDialogBar::kClass =
    FwRuntimeClassOf<FwDialogBar, FwControlBar>("FwDialogBar");

namespace {

// The dialog's own procedure: the bar object handles everything through
// the framework's procedure in front of it.
INT_PTR DialogBarProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

BOOL FwDialogBar::Create(FwWnd* parent, UINT template_id, UINT style, UINT id) {
  return Create(parent, MAKEINTRESOURCEW(template_id), style, id);
}

BOOL FwDialogBar::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.lpszClass = kFwControlBarClass;
  cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
  return TRUE;
}

BOOL FwDialogBar::Create(FwWnd* parent, LPCWSTR template_name, UINT style, UINT id) {
  if (m_hWnd || !parent || !parent->m_hWnd || !FwRegisterControlBarClass()) return FALSE;
  m_dwStyle = style & CBRS_ALL;
  CREATESTRUCTW cs{};
  cs.hInstance = FwGetResourceHandle();
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));
  cs.hwndParent = parent->m_hWnd;
  cs.style = static_cast<LONG>(style & ~CBRS_ALL);
  if (!PreCreateWindow(cs)) return FALSE;
  plat::SetCreationHook([this](HWND hwnd) {
    if (!Attach(hwnd)) return;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FwWndProc)));
    if (old != &FwWndProc) m_pfnSuper = old;
  });
  const HWND hwnd =
      CreateDialogParamW(cs.hInstance, template_name, parent->m_hWnd, DialogBarProc, 0);
  plat::SetCreationHook(nullptr);
  if (!hwnd) return FALSE;
  SetWindowLongPtrW(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
  const DWORD keep = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & ~WS_VISIBLE;
  SetWindowLongPtrW(hwnd, GWL_STYLE,
                    static_cast<LONG_PTR>(keep | (static_cast<DWORD>(cs.style) & ~WS_VISIBLE) |
                                          WS_CHILD | WS_CLIPSIBLINGS));
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  m_sizeDefault = SIZE{r.right - r.left, r.bottom - r.top};
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return TRUE;
}

SIZE FwDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  // Stretched across its edge, the bar keeps its thickness.
  if (!stretch) return m_sizeDefault;
  return horizontal ? SIZE{32767, m_sizeDefault.cy} : SIZE{m_sizeDefault.cx, 32767};
}

void FwDialogBar::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  for (HWND child = GetTopWindow(m_hWnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = ::GetDlgCtrlID(child);
    if (id <= 0 || id > 0xFFFF) continue;
    FwCmdUI state;
    state.m_nID = static_cast<UINT>(id);
    state.m_pOther = FwWnd::FromHandle(child);
    state.DoUpdate(target, disable_if_no_handler);
  }
}
