#include "app/chrome/views/creader_wnd.h"

#include "app/chrome/chrome_runtime_class.h"
#include "platform/win/win_scrollbar.h"

READER_RUNTIME_CLASS(CReader_Wnd, FwWnd);

FwWnd* CReader_Wnd::GetScrollBarCtrl(int bar) const {
  if (bar == SB_VERT) return vertical_ctrl_;
  if (bar == SB_HORZ) return horizontal_ctrl_;
  return nullptr;
}

void CReader_Wnd::SetScrollBarCtrls(FwWnd* horizontal, FwWnd* vertical) {
  horizontal_ctrl_ = horizontal;
  vertical_ctrl_ = vertical;
}

HWND CReader_Wnd::ControlOf(int bar) const {
  FwWnd* control = GetScrollBarCtrl(bar);
  return control ? control->GetSafeHwnd() : nullptr;
}

BOOL CReader_Wnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  if (HWND control = ControlOf(bar)) return ::GetScrollInfo(control, SB_CTL, info);
  return ::GetScrollInfo(m_hWnd, bar, info);
}

BOOL CReader_Wnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) {
  info->cbSize = sizeof(SCROLLINFO);
  if (HWND control = ControlOf(bar)) return ::SetScrollInfo(control, SB_CTL, info, redraw) != 0;
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  return TRUE;
}

void CReader_Wnd::GetScrollRange(int bar, int* min, int* max) {
  if (HWND control = ControlOf(bar)) {
    ::GetScrollRange(control, SB_CTL, min, max);
    return;
  }
  ::GetScrollRange(m_hWnd, bar, min, max);
}

void CReader_Wnd::SetScrollRange(int bar, int min, int max, BOOL redraw) {
  if (HWND control = ControlOf(bar)) {
    ::SetScrollRange(control, SB_CTL, min, max, redraw);
    return;
  }
  ::SetScrollRange(m_hWnd, bar, min, max, redraw);
}

int CReader_Wnd::GetScrollPos(int bar) {
  if (HWND control = ControlOf(bar)) return ::GetScrollPos(control, SB_CTL);
  return ::GetScrollPos(m_hWnd, bar);
}

int CReader_Wnd::SetScrollPos(int bar, int pos, BOOL redraw) {
  if (HWND control = ControlOf(bar)) return ::SetScrollPos(control, SB_CTL, pos, redraw);
  return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}

BOOL CReader_Wnd::EnableScrollBar(int bar, UINT arrows) {
  if (HWND control = ControlOf(bar)) {
    return static_cast<BOOL>(::SendMessageW(control, SBM_ENABLE_ARROWS, arrows, 0));
  }
  return ::EnableScrollBar(m_hWnd, bar, arrows);
}

void CReader_Wnd::ShowScrollBar(UINT bar, BOOL show) {
  for (int one : {SB_HORZ, SB_VERT}) {
    if (bar != SB_BOTH && static_cast<int>(bar) != one) continue;
    if (HWND control = ControlOf(one)) {
      ::ShowScrollBar(control, SB_CTL, show);
    } else {
      ::ShowScrollBar(m_hWnd, one, show);
    }
  }
}
