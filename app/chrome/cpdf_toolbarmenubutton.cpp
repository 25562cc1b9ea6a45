#include "app/chrome/cpdf_toolbarmenubutton.h"

#include "platform/framework/fw_wnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CPDF_ToolBarMenuButton::kClass =
    FwRuntimeClassOf<CPDF_ToolBarMenuButton, KitToolbarMenuButton>("CPDF_ToolBarMenuButton");

CPDF_ToolBarMenuButton::CPDF_ToolBarMenuButton(UINT id, int image, int32_t mode)
    : KitToolbarMenuButton(id, nullptr, image), mode_(mode) {
  m_bDrawDownArrow = mode == kSplitArrow ? TRUE : FALSE;
}

void CPDF_ToolBarMenuButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarMenuButton::CopyFrom(other);
  const auto* button = FwDynamicDowncast<CPDF_ToolBarMenuButton>(
      const_cast<FwObject*>(static_cast<const FwObject*>(&other)));
  if (!button || button == this) return;
  mode_ = button->mode_;
  drop_down_ = button->drop_down_;
  button_id_ = button->button_id_;
}

BOOL CPDF_ToolBarMenuButton::OnClick(FwWnd* window, BOOL delayed) {
  if (!m_pWndParent) m_pWndParent = window;
  if (mode_ == kSplitArrow) {
    const RECT arrow{m_rect.right - kKitMenuArrowWidth, m_rect.top, m_rect.right, m_rect.bottom};
    POINT cursor{};
    GetCursorPos(&cursor);
    if (m_pWndParent && m_pWndParent->m_hWnd) ScreenToClient(m_pWndParent->m_hWnd, &cursor);
    if (!PtInRect(&arrow, cursor)) return FALSE;  // the face: the button's command
  }
  if (HasMenu()) return KitToolbarMenuButton::OnClick(window, TRUE);
  if (!drop_down_) return TRUE;
  RECT screen = m_rect;
  if (m_pWndParent && m_pWndParent->m_hWnd) {
    MapWindowPoints(m_pWndParent->m_hWnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  }
  drop_down_->OnToolbarDropDown(GetButtonId(), screen);
  return TRUE;
}
