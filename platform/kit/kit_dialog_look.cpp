#include "platform/kit/kit_dialog_look.h"

#include <algorithm>

#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace kit_dialog_look_detail {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

RECT WindowRectAtOrigin(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  OffsetRect(&rect, -rect.left, -rect.top);
  return rect;
}

// The caption band inside the dialog frame, in window coordinates.
RECT CaptionRect(HWND window) {
  const RECT rect = WindowRectAtOrigin(window);
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  return RECT{rect.left + border, rect.top + border, rect.right - border,
              rect.top + border + GetSystemMetrics(SM_CYCAPTION)};
}

}  // namespace kit_dialog_look_detail

void KitDialogLook::EnableVisualManagerStyle(BOOL client, BOOL frame) {
  client_ = client;
  frame_ = frame;
  if (!window_) return;
  if (IsVisualManagerNCArea()) OnSize();
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void KitDialogLook::UpdateState() {
  border_ = window_ && (kit_dialog_look_detail::StyleOf(window_) & WS_BORDER) ? TRUE : FALSE;
}

void KitDialogLook::UpdateCaptionButtons() {
  close_enabled_ = TRUE;
  if (!window_) return;
  if (HMENU menu = GetSystemMenu(window_, FALSE)) {
    const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    close_enabled_ = state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED)) == 0;
  }
  if (IsVisualManagerNCArea()) RedrawFrame();
}

void KitDialogLook::RedrawFrame() const {
  if (window_) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

RECT KitDialogLook::CloseButtonRect() const {
  namespace detail = kit_dialog_look_detail;
  const DWORD style = detail::StyleOf(window_);
  if ((style & WS_CAPTION) != WS_CAPTION || !(style & WS_SYSMENU)) return RECT{};
  const RECT caption = detail::CaptionRect(window_);
  const SIZE size = KitVisualManager::GetInstance()->GetCaptionButtonSize();
  const LONG height = std::min<LONG>(size.cy, caption.bottom - caption.top);
  const LONG top = caption.top + (caption.bottom - caption.top - height) / 2;
  return RECT{std::max(caption.left, caption.right - 2 - size.cx), top, caption.right - 2,
              top + height};
}

void KitDialogLook::OnDestroy() {
  close_hot_ = FALSE;
  active_ = FALSE;
  told_active_ = FALSE;
}

void KitDialogLook::OnSize() {
  if (!window_ || !IsVisualManagerNCArea()) return;
  RECT window{};
  ::GetWindowRect(window_, &window);
  KitVisualManager::GetInstance()->OnSetWindowRegion(
      FwWnd::FromHandle(window_), SIZE{window.right - window.left, window.bottom - window.top});
}

void KitDialogLook::OnWindowPosChanged(const WINDOWPOS* pos) {
  if (pos && (pos->flags & SWP_FRAMECHANGED)) OnSize();
}

void KitDialogLook::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (!info || !window_ || !IsVisualManagerNCArea()) return;
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  const SIZE button = KitVisualManager::GetInstance()->GetCaptionButtonSize();
  const bool caption = (kit_dialog_look_detail::StyleOf(window_) & WS_CAPTION) == WS_CAPTION;
  const LONG width = 2 * border + (caption ? button.cx + 4 : 0);
  const LONG height = 2 * border + (caption ? GetSystemMetrics(SM_CYCAPTION) : 0);
  info->ptMinTrackSize.x = std::max(info->ptMinTrackSize.x, width);
  info->ptMinTrackSize.y = std::max(info->ptMinTrackSize.y, height);
}

void KitDialogLook::OnCompositionChanged() {
  if (!IsVisualManagerNCArea()) return;
  OnSize();
  RedrawFrame();
}

void KitDialogLook::OnActivate(UINT state, HWND) {
  active_ = state != WA_INACTIVE;
  told_active_ = TRUE;
  if (IsVisualManagerNCArea()) RedrawFrame();
}

BOOL KitDialogLook::OnEraseBackground(HDC dc) {
  if (!client_ || !window_ || !dc) return FALSE;
  RECT client{};
  ::GetClientRect(window_, &client);
  FillRect(dc, &client, KitVisualManager::GetInstance()->GetDialogBackgroundBrush());
  return TRUE;
}

BOOL KitDialogLook::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { return FALSE; }

UINT KitDialogLook::OnNcHitTest(POINT screen) {
  if (!window_ || !IsVisualManagerNCArea()) return 0;
  RECT window{};
  ::GetWindowRect(window_, &window);
  const POINT at{screen.x - window.left, screen.y - window.top};
  const RECT close = CloseButtonRect();
  return PtInRect(&close, at) ? static_cast<UINT>(HTCLOSE) : 0u;
}

BOOL KitDialogLook::OnNcActivate(BOOL& active) {
  active_ = active;
  told_active_ = TRUE;
  return IsVisualManagerNCArea();
}

void KitDialogLook::OnTrackCaptionButtons(UINT message, POINT point) {
  if (!window_ || !IsVisualManagerNCArea()) return;
  BOOL hot = FALSE;
  if (message == WM_NCMOUSEMOVE) hot = OnNcHitTest(point) == HTCLOSE;
  // In the client area, or a button pressed or let go: nothing is hot.
  if (hot == close_hot_) return;
  close_hot_ = hot;
  RedrawFrame();
}

BOOL KitDialogLook::OnNcPaint() {
  namespace detail = kit_dialog_look_detail;
  if (!window_ || !IsVisualManagerNCArea()) return FALSE;
  KitVisualManager* manager = KitVisualManager::GetInstance();
  FwWnd* window_object = FwWnd::FromHandle(window_);
  const RECT window = detail::WindowRectAtOrigin(window_);
  HDC dc = GetWindowDC(window_);
  if (!dc) return FALSE;
  // The activation the window was told of, else the current one.
  const BOOL active = told_active_ ? active_ : GetActiveWindow() == window_;
  // The look may paint the whole non-client area itself.
  if (!manager->OnNcPaint(window_object, dc, window, active)) {
    const int border = GetSystemMetrics(SM_CXDLGFRAME);
    manager->OnDrawDialogFrame(dc, window_object, window, border);
    if ((detail::StyleOf(window_) & WS_CAPTION) == WS_CAPTION) {
      const RECT caption = detail::CaptionRect(window_);
      const COLORREF text = manager->OnDrawDialogCaption(dc, window_object, caption, active);
      WCHAR title[256] = {};
      GetWindowTextW(window_, title, 256);
      RECT label = caption;
      label.left += 4;
      // The close button at the caption's right end, in the look's size,
      // grey while the window menu's Close is.
      const RECT close_rect = CloseButtonRect();
      if (!IsRectEmpty(&close_rect)) {
        KitCaptionButton close(kKitHitFrameClose);
        close.m_bEnabled = close_enabled_;
        close.m_bFocused = close_hot_;
        close.m_rect = close_rect;
        label.right = close.m_rect.left;
        close.OnDraw(dc, active);
      }
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, text);
      DrawTextW(dc, title, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  ReleaseDC(window_, dc);
  return TRUE;
}
