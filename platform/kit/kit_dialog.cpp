#include "platform/kit/kit_dialog.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/resources/resource_api.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitDialog::kClass = FwRuntimeClassOf<KitDialog, FwDialog>("KitDialog");

KitDialog::KitDialog(UINT template_id, HMODULE module, FwWnd* parent)
    : module_(module), module_template_(template_id), module_parent_(parent) {}

INT_PTR KitDialog::DoModal() {
  if (module_template_) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(module_template_), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module_, found) : nullptr;
    const auto* bound = loaded ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
    if (!bound || !InitModalIndirect(bound, module_parent_)) return -1;
    SetTemplateSource(module_, module_template_);
  }
  return FwDialog::DoModal();
}

void KitDialog::EnableVisualManagerStyle(BOOL look, BOOL frame) {
  look_ = look;
  frame_ = frame;
  if (!m_hWnd) return;
  if (IsVisualManagerNCArea()) {
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    KitVisualManager::GetInstance()->OnSetWindowRegion(
        this, SIZE{window.right - window.left, window.bottom - window.top});
  }
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void KitDialog::UpdateCaptionButtons() {
  close_enabled_ = TRUE;
  if (m_hWnd) {
    if (HMENU menu = GetSystemMenu(m_hWnd, FALSE)) {
      const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
      close_enabled_ = state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    if (IsVisualManagerNCArea()) RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  }
}

HBRUSH KitDialog::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  if (!look_ ||
      (ctl_type != CTLCOLOR_DLG && ctl_type != CTLCOLOR_STATIC && ctl_type != CTLCOLOR_BTN))
    return FwDialog::OnCtlColor(dc, control, ctl_type);
  // Labels and buttons sit on the look's background.
  KitVisualManager* manager = KitVisualManager::GetInstance();
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, manager->GetDialogBackColor());
  return manager->GetDialogBackgroundBrush();
}

BOOL KitDialog::OnEraseBkgnd(HDC dc) {
  if (!look_) return FwDialog::OnEraseBkgnd(dc);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, KitVisualManager::GetInstance()->GetDialogBackgroundBrush());
  return TRUE;
}

void KitDialog::OnNcPaint() {
  if (!IsVisualManagerNCArea()) {
    FwDialog::OnNcPaint();
    return;
  }
  KitVisualManager* manager = KitVisualManager::GetInstance();
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  OffsetRect(&window, -window.left, -window.top);
  HDC dc = GetWindowDC(m_hWnd);
  if (!dc) return;
  const BOOL active = GetActiveWindow() == m_hWnd;
  // The look may paint the whole non-client area itself.
  if (!manager->OnNcPaint(this, dc, window, active)) {
    const int border = GetSystemMetrics(SM_CXDLGFRAME);
    manager->OnDrawDialogFrame(dc, this, window, border);
    if (GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CAPTION) {
      const RECT caption{window.left + border, window.top + border, window.right - border,
                         window.top + border + GetSystemMetrics(SM_CYCAPTION)};
      const COLORREF text = manager->OnDrawDialogCaption(dc, this, caption, active);
      WCHAR title[256] = {};
      GetWindowTextW(m_hWnd, title, 256);
      RECT label = caption;
      label.left += 4;
      // The close button at the caption's right end, in the look's size,
      // grey while the window menu's Close is.
      KitCaptionButton close(kKitHitFrameClose);
      close.m_bEnabled = close_enabled_;
      const SIZE size = manager->GetCaptionButtonSize();
      const LONG height = std::min<LONG>(size.cy, caption.bottom - caption.top);
      const LONG top = caption.top + (caption.bottom - caption.top - height) / 2;
      close.m_rect = RECT{std::max(caption.left, caption.right - 2 - size.cx), top,
                          caption.right - 2, top + height};
      if (GetWindowLongW(m_hWnd, GWL_STYLE) & WS_SYSMENU) {
        label.right = close.m_rect.left;
        close.OnDraw(dc, active);
      }
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, text);
      DrawTextW(dc, title, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  ReleaseDC(m_hWnd, dc);
}
