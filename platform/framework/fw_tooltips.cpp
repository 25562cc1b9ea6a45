// Tooltips of framework windows: one tooltip control per thread whose only
// tool is the one under the pointer, as the window's hit test names it.
#include <memory>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_control_bar.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_wnd.h"
#include "platform/framework/internal/fw_tooltips.h"
#include "platform/win/win_input.h"

namespace {

struct ThreadTip {
  std::unique_ptr<FwToolTipCtrl> tip;
  HWND owner = nullptr;      // the window whose hit test found the tool
  HWND tool_hwnd = nullptr;  // the tool's record, for removing it
  UINT_PTR tool_id = 0;
  INT_PTR hit = -1;
};

ThreadTip& Tip() {
  thread_local ThreadTip tip;
  return tip;
}

bool IsPointerMessage(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE ||
         (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK);
}

// The nearest window at or above hwnd that shows tooltips: one that enabled
// them, or a control bar with CBRS_TOOLTIPS.
FwWnd* ToolTipWindow(HWND hwnd) {
  for (HWND h = hwnd; h;
       h = (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr) {
    FwWnd* w = FwWnd::FromHandlePermanent(h);
    if (!w) continue;
    if (w->IsToolTipEnabled()) return w;
    auto* bar = FwDynamicDowncast<FwControlBar>(w);
    if (bar && (bar->GetBarStyle() & CBRS_TOOLTIPS)) return w;
  }
  return nullptr;
}

void DropTool(ThreadTip& t) {
  if (t.tip && t.tip->m_hWnd && t.hit != -1) {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = t.tool_hwnd;
    ti.uId = t.tool_id;
    SendMessageW(t.tip->m_hWnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  t.hit = -1;
  t.owner = t.tool_hwnd = nullptr;
  t.tool_id = 0;
}

}  // namespace

BOOL FwWnd::EnableToolTips(BOOL enable) {
  const bool was = tooltips_enabled_;
  tooltips_enabled_ = enable != FALSE;
  if (!enable && Tip().owner == m_hWnd) DropTool(Tip());
  return was ? TRUE : FALSE;
}

INT_PTR FwWnd::ChildToolHitTest(POINT point, TTTOOLINFOW* ti) const {
  HWND found = nullptr;
  HWND parent = m_hWnd;
  POINT at = point;
  // The deepest enabled, visible child under the point.
  while (HWND child = ChildWindowFromPointEx(parent, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED)) {
    if (child == parent) break;
    found = child;
    MapWindowPoints(parent, child, &at, 1);
    parent = child;
  }
  if (!found || ::GetDlgCtrlID(found) == 0) return -1;
  if (ti) {
    ti->hwnd = m_hWnd;
    ti->uId = reinterpret_cast<UINT_PTR>(found);
    ti->uFlags |= TTF_IDISHWND;
    ti->lpszText = LPSTR_TEXTCALLBACKW;
  }
  return ::GetDlgCtrlID(found);
}

void FwFilterToolTipMessage(MSG* msg) {
  if (!msg || !msg->hwnd || !IsPointerMessage(msg->message)) return;
  ThreadTip& t = Tip();
  FwWnd* owner = ToolTipWindow(msg->hwnd);
  if (!owner) {
    if (t.hit != -1) {
      if (t.tip && t.tip->m_hWnd) t.tip->Pop();
      DropTool(t);
    }
    return;
  }
  if (!t.tip) t.tip = std::make_unique<FwToolTipCtrl>();
  if (!t.tip->m_hWnd) {
    FwWnd* top = FwWnd::FromHandle(GetAncestor(owner->m_hWnd, GA_ROOT));
    if (!top || !t.tip->Create(top)) return;
    t.hit = -1;
  }
  POINT point = msg->pt;
  ScreenToClient(owner->m_hWnd, &point);
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  const INT_PTR hit = owner->OnToolHitTest(point, &ti);
  if (hit != t.hit || owner->m_hWnd != t.owner) {
    t.tip->Pop();
    DropTool(t);
    if (hit != -1) {
      if (!ti.hwnd) ti.hwnd = owner->m_hWnd;
      // A bar's tips are the frame's to word. A tool that is a rectangle
      // of the bar (not a child window) stays the bar's: the tooltip finds
      // it by the window under the pointer.
      auto* bar = FwDynamicDowncast<FwControlBar>(owner);
      if (bar && ti.hwnd == bar->m_hWnd && (ti.uFlags & TTF_IDISHWND)) {
        if (FwWnd* frame = bar->GetDockingFrame()) ti.hwnd = frame->m_hWnd;
      }
      if (SendMessageW(t.tip->m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) {
        t.hit = hit;
        t.owner = owner->m_hWnd;
        t.tool_hwnd = ti.hwnd;
        t.tool_id = ti.uId;
        t.tip->Activate(TRUE);
      }
    }
  }
  if (t.hit != -1) t.tip->RelayEvent(msg);
}
