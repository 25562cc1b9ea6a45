#include "app/chrome/bars/cautohidebar.h"

#include "app/chrome/chrome_runtime_class.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CAutoHideBar, KitRibbonPanelMenu);

BOOL CAutoHideBar::Create(FwWnd* owner, int x, int y, HMENU menu, BOOL locked, BOOL own_message) {
  if (!KitRibbonPanelMenu::Create(owner, x, y, menu, locked, own_message)) return FALSE;
  if (!m_hWnd) return TRUE;  // the kit's creation ended with the window gone
  // The window stays an owned, never-activated popup: on this window layer
  // only top-level windows carry a layered opacity, so the bar cannot be a
  // child window and still fade.
  ShowWindow(SW_HIDE);
  const LONG ex_style = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
  SetWindowLongW(m_hWnd, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
  owner_ = owner;
  if (GetActiveMenu() == this) SetActiveMenu(nullptr);
  return TRUE;
}

void CAutoHideBar::ApplyAlpha() {
  SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(alpha_step_), LWA_ALPHA);
}

void CAutoHideBar::MoveTo(POINT screen) {
  at_ = screen;
  RecalcLayout();
}

void CAutoHideBar::ShowBar() {
  if (!m_hWnd) return;
  SetTimer(kAutoHideBarTimer, static_cast<UINT>(fade_in_interval_), nullptr);
  showing_ = 1;
  ShowWindow(SW_SHOWNA);
}

void CAutoHideBar::StartHide() {
  if (!m_hWnd) return;
  countdown_ = hide_delay_;
  if (KitPopupMenu* active = GetActiveMenu()) {
    if (active != this) return;
    SetActiveMenu(nullptr);
  }
  SetTimer(kAutoHideBarTimer, static_cast<UINT>(fade_out_interval_), nullptr);
  showing_ = 0;
}

void CAutoHideBar::OnTimer(UINT_PTR id) {
  if (id != kAutoHideBarTimer) {
    KitRibbonPanelMenu::OnTimer(id);
    return;
  }
  // A bar already at full opacity, or hidden while waiting, has nothing
  // left to fade: the timer stops rather than tick on.
  if (showing_) {
    if (alpha_step_ > kAutoHideBarAlphaHigh) {
      KillTimer(kAutoHideBarTimer);
      return;
    }
    ApplyAlpha();
    alpha_step_ += kAutoHideBarAlphaStep;
    if (alpha_step_ > kAutoHideBarAlphaHigh) KillTimer(kAutoHideBarTimer);
    return;
  }
  if (!IsWindowVisible()) {
    KillTimer(kAutoHideBarTimer);
    return;
  }
  countdown_ -= fade_out_interval_;
  if (countdown_ >= fade_out_interval_) return;
  ApplyAlpha();
  if (alpha_step_ >= kAutoHideBarAlphaLow) {
    alpha_step_ -= kAutoHideBarAlphaStep;
  } else {
    alpha_step_ = kAutoHideBarAlphaLow;
    KillTimer(kAutoHideBarTimer);
    ShowWindow(SW_HIDE);
  }
  countdown_ = 0;
}

void CAutoHideBar::OnKeyDown(UINT, UINT, UINT) {}

BOOL CAutoHideBar::OnMouseWheel(UINT, short, POINT) { return FALSE; }
