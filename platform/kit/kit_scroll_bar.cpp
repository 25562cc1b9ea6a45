#include "platform/kit/kit_scroll_bar.h"

#include "platform/gdi/gdi_draw.h"
#include "platform/kit/kit_mem_dc.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_scrollbar.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitScrollBar::kClass =
    FwRuntimeClassOf<KitScrollBar, FwScrollBar>("KitScrollBar");

BOOL KitScrollBar::IsVertical() const {
  return m_hWnd && (GetWindowLongPtrW(m_hWnd, GWL_STYLE) & SBS_VERT) != 0;
}

void KitScrollBar::PostNcDestroy() {
  FwScrollBar::PostNcDestroy();
  if (m_bAutoDelete) delete this;
}

BOOL KitScrollBar::OnEraseBkgnd(HDC dc) {
  return KitVisualManager::GetInstance()->IsOwnerDrawScrollBar() ? TRUE
                                                                 : FwScrollBar::OnEraseBkgnd(dc);
}

void KitScrollBar::OnPaint() {
  // A look that leaves scroll bars alone gets the system's control.
  if (!KitVisualManager::GetInstance()->IsOwnerDrawScrollBar()) return FwScrollBar::OnPaint();
  PAINTSTRUCT ps{};
  HDC target = BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  {
    KitMemDC mem(target, client);
    HDC dc = mem.GetDC();
    KitVisualManager* look = KitVisualManager::GetInstance();
    const BOOL vertical = IsVertical();
    const BOOL disabled = !::IsWindowEnabled(m_hWnd);
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    if (disabled || !GetScrollBarInfo(m_hWnd, OBJID_CLIENT, &info)) {
      look->OnScrollBarFillBackground(dc, this, client, !vertical, FALSE, TRUE);
    } else {
      // Offsets along the bar: arrow, page-up part, thumb, page-down part,
      // arrow.
      const int length = vertical ? client.bottom : client.right;
      const int arrow = info.dxyLineButton;
      auto part = [&](int from, int to) {
        return vertical ? RECT{0, from, client.right, to} : RECT{from, 0, to, client.bottom};
      };
      auto pressed = [&](int i) { return (info.rgstate[i] & STATE_SYSTEM_PRESSED) != 0; };
      auto unavailable = [&](int i) { return (info.rgstate[i] & STATE_SYSTEM_UNAVAILABLE) != 0; };
      const bool thumb = info.xyThumbBottom > info.xyThumbTop;
      const int page_up_end = thumb ? info.xyThumbTop : length / 2;
      const int page_down_start = thumb ? info.xyThumbBottom : length / 2;
      look->OnScrollBarFillBackground(dc, this, part(arrow, page_up_end), !vertical, pressed(2),
                                      FALSE);
      look->OnScrollBarFillBackground(dc, this, part(page_down_start, length - arrow), !vertical,
                                      pressed(4), FALSE);
      look->OnScrollBarDrawButton(dc, this, part(0, arrow), !vertical, hot_part_ == 1, pressed(1),
                                  TRUE, unavailable(1));
      look->OnScrollBarDrawButton(dc, this, part(length - arrow, length), !vertical, hot_part_ == 5,
                                  pressed(5), FALSE, unavailable(5));
      if (thumb)
        look->OnScrollBarDrawThumb(dc, this, part(info.xyThumbTop, info.xyThumbBottom), !vertical,
                                   hot_part_ == 3, pressed(3), FALSE);
    }
  }
  EndPaint(m_hWnd, &ps);
}

void KitScrollBar::OnMouseMove(UINT flags, POINT point) {
  FwScrollBar::OnMouseMove(flags, point);
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  int hot = -1;
  if (GetScrollBarInfo(m_hWnd, OBJID_CLIENT, &info)) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const bool vertical = IsVertical();
    const int at = vertical ? point.y : point.x;
    const int length = vertical ? client.bottom : client.right;
    if (at < info.dxyLineButton)
      hot = 1;
    else if (at >= length - info.dxyLineButton)
      hot = 5;
    else if (at >= info.xyThumbTop && at < info.xyThumbBottom)
      hot = 3;
  }
  if (!tracking_leave_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    tracking_leave_ = TrackMouseEvent(&track);
  }
  if (hot != hot_part_) {
    hot_part_ = hot;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
}

BOOL KitScrollBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSELEAVE) {
    tracking_leave_ = FALSE;
    if (hot_part_ != -1) {
      hot_part_ = -1;
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
  }
  return FwScrollBar::OnMessage(message, wParam, lParam, result);
}
