#include "platform/kit/kit_auto_hide_bar.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitAutoHideBar::kClass =
    FwRuntimeClassOf<KitAutoHideBar, FwControlBar>("KitAutoHideBar");

BOOL KitAutoHideBar::CreateBar(FwFrameWnd* frame, DWORD alignment) {
  if (!frame || !frame->m_hWnd) return FALSE;
  alignment_ = alignment & CBRS_ALIGN_ANY;
  m_dwStyle = alignment_;
  m_bAutoDelete = TRUE;
  return FwRegisterControlBarClass() &&
         CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 0, 0},
                  frame->m_hWnd, 0);
}

void KitAutoHideBar::AddPane(KitDockingPane* pane) {
  if (!pane || ButtonOf(pane)) return;
  KitAutoHideButton button;
  button.pane = pane;
  buttons_.push_back(button);
  LayoutButtons();
  ShowWindow(SW_SHOWNOACTIVATE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitAutoHideBar::RemovePane(KitDockingPane* pane) {
  buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                [pane](const KitAutoHideButton& b) { return b.pane == pane; }),
                 buttons_.end());
  LayoutButtons();
  if (buttons_.empty() && m_hWnd) ShowWindow(SW_HIDE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

const KitAutoHideButton* KitAutoHideBar::ButtonOf(const KitDockingPane* pane) const {
  for (const KitAutoHideButton& button : buttons_)
    if (button.pane == pane) return &button;
  return nullptr;
}

void KitAutoHideBar::LayoutButtons() {
  const bool horizontal = (alignment_ & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
  LONG at = 0;
  for (KitAutoHideButton& button : buttons_) {
    button.rect = horizontal ? RECT{at, 0, at + kButtonLength, kThickness}
                             : RECT{0, at, kThickness, at + kButtonLength};
    at += kButtonLength + 2;
  }
}

int KitAutoHideBar::ButtonAt(POINT client) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (PtInRect(&buttons_[i].rect, client)) return static_cast<int>(i);
  return -1;
}

LRESULT KitAutoHideBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<FwSizeParentParams*>(lParam);
  if (!layout || buttons_.empty()) return 0;
  RECT& r = layout->rect;
  RECT strip = r;
  switch (alignment_) {
    case CBRS_ALIGN_LEFT:
      strip.right = r.left = std::min(r.right, r.left + kThickness);
      break;
    case CBRS_ALIGN_RIGHT:
      strip.left = r.right = std::max(r.left, r.right - kThickness);
      break;
    case CBRS_ALIGN_TOP:
      strip.bottom = r.top = std::min(r.bottom, r.top + kThickness);
      break;
    default:
      strip.top = r.bottom = std::max(r.top, r.bottom - kThickness);
      break;
  }
  if (layout->hdwp)
    layout->hdwp = DeferWindowPos(layout->hdwp, m_hWnd, nullptr, strip.left, strip.top,
                                  strip.right - strip.left, strip.bottom - strip.top,
                                  SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

void KitAutoHideBar::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnFillBarBackground(dc, nullptr, client);
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (KitAutoHideButton& button : buttons_) {
    look->OnFillAutoHideButtonBackground(dc, button.rect, &button);
    look->OnDrawAutoHideButtonBorder(dc, button.rect, &button);
    if (!button.pane || !button.pane->m_hWnd) continue;
    std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(button.pane->m_hWnd)) + 1,
                        u'\0');
    ::GetWindowTextW(button.pane->m_hWnd, text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    SetTextColor(dc, look->GetAutoHideButtonTextColor(&button));
    RECT r = button.rect;
    InflateRect(&r, -3, -1);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
  SelectObject(dc, old_font);
  EndPaint(m_hWnd, &ps);
}

void KitAutoHideBar::OnMouseMove(UINT flags, POINT point) {
  const int at = ButtonAt(point);
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].highlighted = static_cast<int>(i) == at;
  // The layer tells us when the pointer rests on the strip.
  TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, kHoverMs};
  TrackMouseEvent(&track);
  FwControlBar::OnMouseMove(flags, point);
}

void KitAutoHideBar::OnLButtonDown(UINT, POINT point) {
  const int at = ButtonAt(point);
  if (at >= 0 && buttons_[at].pane) buttons_[at].pane->Slide(!buttons_[at].pane->IsSlidOut());
}

BOOL KitAutoHideBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSEHOVER) {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const int at = ButtonAt(point);
    if (at >= 0) {
      KitDockingPane* pane = buttons_[at].pane;
      // One pane out at a time.
      for (const KitAutoHideButton& other : buttons_)
        if (other.pane != pane && other.pane->IsSlidOut()) other.pane->Slide(FALSE, FALSE);
      if (!pane->IsSlidOut()) pane->Slide(TRUE);
    }
    *result = 0;
    return TRUE;
  }
  if (message == WM_MOUSELEAVE) {
    for (KitAutoHideButton& button : buttons_) {
      button.highlighted = FALSE;
      // A pane that is out goes back unless the pointer went into it.
      if (button.pane && button.pane->IsSlidOut()) button.pane->SendMessage(WM_MOUSELEAVE, 0, 0);
    }
    *result = 0;
    return TRUE;
  }
  return FwControlBar::OnMessage(message, wParam, lParam, result);
}
