// The status bar's three modes (shown, auto-hidden, hidden) and the
// auto-hide popup that stands in for the bar near the bottom edge.
#include "app/chrome/bars/cautohidebar.h"
#include "app/core/config/creader_preferences.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfview.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_statusmodes {

// The pointer's distance from the client bottom that calls up the popup,
// and the read-mode toolbar's.
constexpr int kPopupZone = 60;
constexpr int kReadModeZone = 70;
// Watches for the pointer leaving the window (the frame's timer handler
// hides the popup then).
constexpr UINT_PTR kPointerWatchTimer = 3;
constexpr UINT kPointerWatchPeriod = 100;

CPDFView* ActivePDFView() { return FwDynamicDowncast<CPDFView>(Reader_GetActiveView()); }

bool IsDocumentChild(FwFrameWnd* child) {
  return FwDynamicDowncast<CPDFChildFrame>(child) != nullptr ||
         FwDynamicDowncast<CReader_PluginChildFrame>(child) != nullptr;
}

}  // namespace cmainframe_statusmodes

void CMainFrame::RefreshStatusControls(bool popup) {
  if (CPDFView* view = cmainframe_statusmodes::ActivePDFView()) {
    view->UpdateToolbarBoxes();
    // The view shows its current page again in the controls now in use.
    ::SendMessageW(view->m_hWnd, kViewMsgCurrentPage,
                   static_cast<WPARAM>(view->GetCurrentPageIndex()), 0);
  } else if (popup) {
    CopyZoomControlsToPopup();
  } else {
    CopyZoomControlsToStatusBar();
  }
}

void CMainFrame::OnShowStatusBar() {
  if (read_mode_ && !full_screen_) LeaveReadMode();
  if (CAutoHideBar* popup = GetStatusPopup()) popup->ShowWindow(SW_HIDE);
  if (status_bar_.m_hWnd && !status_bar_.IsWindowVisible()) {
    ShowControlBar(&status_bar_, TRUE, FALSE);
    status_bar_wanted_ = 1;
  }
  Reader_GetPreferences().bAutoHideStauts = 0;
  RefreshStatusControls(false);
}

void CMainFrame::OnAutoHideStatusBar() {
  if (read_mode_ && !full_screen_) LeaveReadMode();
  Reader_GetPreferences().bAutoHideStauts = 1;
  if (status_bar_.m_hWnd && status_bar_.IsWindowVisible())
    ShowControlBar(&status_bar_, FALSE, FALSE);
  status_bar_wanted_ = 1;
  RefreshStatusControls(true);
}

void CMainFrame::OnHideStatusBar() {
  if (status_bar_.m_hWnd) ShowControlBar(&status_bar_, FALSE, FALSE);
  status_bar_wanted_ = 0;
}

void CMainFrame::OnUpdateShowStatusBar(FwCmdUI* state) {
  state->SetCheck(status_bar_.m_hWnd && status_bar_.IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnUpdateAutoHideStatusBar(FwCmdUI* state) {
  const bool on = Reader_GetPreferences().bAutoHideStauts && status_bar_wanted_ &&
                  (!read_mode_ || full_screen_);
  state->SetCheck(on ? 1 : 0);
}

void CMainFrame::OnUpdateHideStatusBar(FwCmdUI* state) {
  const bool visible = status_bar_.m_hWnd && status_bar_.IsWindowVisible();
  const bool off = !status_bar_wanted_ || (read_mode_ && !KitMDIFrameWnd::IsFullScreen());
  state->SetCheck(off && !visible ? 1 : 0);
}

void CMainFrame::ShowAutoHideStatusPopup(int show) {
  using namespace cmainframe_statusmodes;
  CAutoHideBar* popup = GetStatusPopup();
  if (!show) {
    if (popup && popup->IsWindowVisible()) popup->StartHide();
    return;
  }
  if (!Reader_GetPreferences().bAutoHideStauts || !status_bar_wanted_) return;
  if (popup && popup->IsWindowVisible() && popup->IsShowing()) return;
  FwFrameWnd* child = Reader_GetActiveChildFrame();
  if (!IsDocumentChild(child)) return;
  if (full_screen_ ? !KitMDIFrameWnd::IsFullScreen() : KitMDIFrameWnd::IsFullScreen()) return;

  if (!popup) {
    if (!status_bar_.m_hWnd) return;
    status_bar_.RecalcLayout();
    // A copy of the bar's elements, placed once its size is known.
    auto* made = new CAutoHideBar(&status_bar_);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    POINT origin{client.left, client.bottom};
    ::ClientToScreen(m_hWnd, &origin);
    if (!made->Create(this, origin.x, origin.y) || !made->m_hWnd) {
      if (!made->m_hWnd) delete made;
      return;
    }
    status_popup_ = made;
    status_popup_window_ = made->m_hWnd;
    popup = made;
  }
  // The copy lays its elements out as the bar does; its window has the
  // size they take.
  RECT own = {};
  ::GetWindowRect(popup->m_hWnd, &own);
  status_popup_size_ = {own.right - own.left, own.bottom - own.top};

  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  const int width = client.right - client.left;
  if (width < status_popup_size_.cx) return;
  int top = client.bottom - ::GetSystemMetrics(SM_CXFRAME) - status_popup_size_.cy;
  if (child && (::GetWindowLongW(child->m_hWnd, GWL_STYLE) & WS_HSCROLL))
    top -= ::GetSystemMetrics(SM_CYHSCROLL);
  POINT place{client.left + (width - status_popup_size_.cx) / 2, top};
  ::ClientToScreen(m_hWnd, &place);
  ::SetWindowPos(popup->m_hWnd, nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  popup->ShowBar();
}

KitRibbonElement* CMainFrame::FindStatusBarElement(UINT id) {
  CAutoHideBar* popup = GetStatusPopup();
  if (popup && Reader_GetPreferences().bAutoHideStauts && (!read_mode_ || full_screen_))
    return popup->FindElement(id);
  return status_bar_.FindElement(id);
}

void CMainFrame::TrackStatusPopupPointer(int x, int y) {
  using namespace cmainframe_statusmodes;
  // No in-place frame ever runs on this platform, so that condition holds.
  if (!Reader_GetPreferences().bAutoHideStauts || KitPopupMenu::GetActiveMenu()) return;
  if (!FwDynamicDowncast<CPDFChildFrame>(Reader_GetActiveChildFrame())) return;
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  POINT top_left{client.left, client.top};
  POINT bottom_right{client.right, client.bottom};
  ::ClientToScreen(m_hWnd, &top_left);
  ::ClientToScreen(m_hWnd, &bottom_right);
  const bool inside_x = x >= top_left.x && x < bottom_right.x;
  const bool read_mode_bar = read_mode_ && !full_screen_;
  const int zone = read_mode_bar ? kReadModeZone : kPopupZone;
  const bool near_bottom =
      inside_x && y < bottom_right.y && y >= bottom_right.y - zone && y >= top_left.y;
  if (read_mode_bar) {
    if (read_mode_bar_) read_mode_bar_->Show(near_bottom);
  } else if (near_bottom) {
    ShowAutoHideStatusPopup(1);
  } else {
    ShowAutoHideStatusPopup(0);
  }
  if (!near_bottom) KillTimer(kPointerWatchTimer);
  SetTimer(kPointerWatchTimer, kPointerWatchPeriod, nullptr);
}
