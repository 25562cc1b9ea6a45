#include "platform/kit/kit_ribbon_button.h"

#include <algorithm>

#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitRibbonButton::kClass =
    FwRuntimeClassOf<KitRibbonButton, KitRibbonElement>("KitRibbonButton");

namespace kit_ribbon_button {

// A deep copy of a popup menu: items, states and sub-menus.
HMENU CopyMenu(HMENU source) {
  HMENU copy = CreatePopupMenu();
  const int count = GetMenuItemCount(source);
  for (int i = 0; i < count; ++i) {
    char16_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 255;
    if (!GetMenuItemInfoW(source, static_cast<UINT>(i), TRUE, &info)) continue;
    if (info.hSubMenu) info.hSubMenu = CopyMenu(info.hSubMenu);
    info.dwTypeData = text;
    InsertMenuItemW(copy, static_cast<UINT>(i), TRUE, &info);
  }
  return copy;
}

}  // namespace kit_ribbon_button

KitRibbonButton::KitRibbonButton(UINT id, const char16_t* text, int image)
    : KitRibbonElement(id, text), m_nImage(image) {}

KitRibbonButton::~KitRibbonButton() {
  if (m_hMenu) DestroyMenu(m_hMenu);
}

void KitRibbonButton::CopyFrom(const KitRibbonElement& other) {
  KitRibbonElement::CopyFrom(other);
  const auto* button = FwDynamicDowncast<KitRibbonButton>(const_cast<KitRibbonElement*>(&other));
  if (!button) return;
  m_pImages = button->m_pImages;
  m_nImage = button->m_nImage;
  m_szMargin = button->m_szMargin;
  SetMenu(button->m_hMenu, button->m_bIsRightAlignMenu);
}

void KitRibbonButton::SetMenu(HMENU menu, BOOL right_align) {
  if (m_hMenu) DestroyMenu(m_hMenu);
  m_hMenu = menu && IsMenu(menu) ? kit_ribbon_button::CopyMenu(menu) : nullptr;
  m_bIsRightAlignMenu = right_align;
}

SIZE KitRibbonButton::GetRegularSize(HDC) {
  const SIZE image = m_pImages && m_nImage >= 0 ? m_pImages->GetImageSize() : SIZE{0, 0};
  LONG cx = image.cx + m_sizeText.cx + (image.cx && m_sizeText.cx ? 3 : 0);
  if (m_hMenu) cx += kMenuArrowWidth;
  const LONG cy = std::max(image.cy, m_sizeText.cy);
  return SIZE{cx + 2 * m_szMargin.cx, cy + 2 * m_szMargin.cy};
}

void KitRibbonButton::DrawContent(HDC dc, const RECT& content, COLORREF text_color,
                                  UINT text_format) {
  RECT r = content;
  if (m_hMenu) {
    const RECT arrow{r.right - kMenuArrowWidth, r.top, r.right, r.bottom};
    const LONG cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    HBRUSH ink = GetSysColorBrush(m_bIsDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    for (LONG row = 0; row < 3; ++row) {
      const RECT line{cx - 3 + row, cy - 1 + row, cx + 2 - row, cy + row};
      FillRect(dc, &line, ink);
    }
    r.right = arrow.left;
  }
  if (m_pImages && m_nImage >= 0) {
    const SIZE size = m_pImages->GetImageSize();
    m_pImages->Draw(
        dc, m_nImage, POINT{r.left, r.top + (r.bottom - r.top - size.cy) / 2},
        m_bIsDisabled ? KitToolbarImages::State::kDisabled : KitToolbarImages::State::kNormal);
    r.left += size.cx + 3;
  }
  if (m_strText.empty() || r.right <= r.left) return;
  SetBkMode(dc, TRANSPARENT);
  COLORREF color = text_color;
  if (color == COLORREF(-1))
    color = m_bIsDisabled
                ? GetSysColor(COLOR_GRAYTEXT)
                : KitVisualManager::GetInstance()->GetStatusBarTextColor(GetParentStatusBar());
  SetTextColor(dc, color);
  DrawTextW(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &r,
            text_format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void KitRibbonButton::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF text = look->OnFillRibbonButton(dc, this);
  RECT content = m_rect;
  InflateRect(&content, -m_szMargin.cx, -m_szMargin.cy);
  // An image alone sits in the middle of the button.
  if (m_strText.empty() && !m_hMenu && m_pImages && m_nImage >= 0) {
    const SIZE size = m_pImages->GetImageSize();
    content.left = (m_rect.left + m_rect.right - size.cx) / 2;
  }
  DrawContent(dc, content, text, DT_LEFT);
  look->OnDrawRibbonButtonBorder(dc, this);
}

void KitRibbonButton::OnClick(POINT) {
  if (m_bIsDisabled) return;
  if (m_hMenu) {
    OnShowPopupMenu();
    return;
  }
  NotifyCommand();
}

void KitRibbonButton::OnShowPopupMenu() {
  if (!m_hMenu || !m_pParentWnd || !m_pParentWnd->m_hWnd) return;
  RECT screen = m_rect;
  MapWindowPoints(m_pParentWnd->m_hWnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  HWND owner = GetCommandTarget();
  if (!owner) return;
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitContextMenuManager fallback;
  KitContextMenuManager* menus = workspace && workspace->GetContextMenuManager()
                                     ? workspace->GetContextMenuManager()
                                     : &fallback;
  SetPressed(TRUE);
  const HWND host = m_pParentWnd->m_hWnd;
  menus->ShowPopupMenu(m_hMenu, m_bIsRightAlignMenu ? screen.right : screen.left, screen.top, owner,
                       FALSE, m_bIsRightAlignMenu);
  // The host may have gone while the menu ran.
  if (IsWindow(host)) SetPressed(FALSE);
}

void KitRibbonButton::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  KitRibbonElement::OnUpdateCmdUI(target, m_hMenu ? FALSE : disable_if_no_handler);
}
