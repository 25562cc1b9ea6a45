#include "app/chrome/cpdf_toolbarmenubutton.h"

#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/toolbars/ireader_toolbarbuttonevents.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CPDF_ToolBarMenuButton, KitToolbarMenuButton);

CPDF_ToolBarMenuButton::CPDF_ToolBarMenuButton() { m_bDrawDownArrow = TRUE; }

CPDF_ToolBarMenuButton::CPDF_ToolBarMenuButton(UINT id, int image, int32_t split,
                                               const char16_t* text)
    : KitToolbarMenuButton(id, nullptr, image, text), split_(split) {
  m_bDrawDownArrow = TRUE;
}

CPDF_ToolBarMenuButton::~CPDF_ToolBarMenuButton() { *alive_ = false; }

void CPDF_ToolBarMenuButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarMenuButton::CopyFrom(other);
  const auto* button = FwDynamicDowncast<CPDF_ToolBarMenuButton>(
      const_cast<FwObject*>(static_cast<const FwObject*>(&other)));
  if (!button || button == this) return;
  busy_ = button->busy_;
  split_ = button->split_;
}

BOOL CPDF_ToolBarMenuButton::OnClick(FwWnd* window, BOOL delayed) {
  // The kit's toolbar sends the command for a FALSE answer, so a click
  // that must do nothing answers TRUE.
  if (busy_) return TRUE;
  if (!m_pWndParent) m_pWndParent = window;
  const std::shared_ptr<bool> alive = alive_;
  busy_ = 1;
  BOOL result = TRUE;
  if (split_) {
    result = KitToolbarMenuButton::OnClick(window, delayed);
    // The arrow part never becomes the command, whatever the drop-down
    // answered.
    if (*alive && m_bClickedOnMenu) result = TRUE;
  } else {
    m_bClickedOnMenu = TRUE;
    OpenPopupMenu(window);
  }
  if (*alive) busy_ = 0;
  return result;
}

void CPDF_ToolBarMenuButton::OnChangeParentWnd(FwWnd* parent) {
  KitToolbarMenuButton::OnChangeParentWnd(parent);
  m_bDrawDownArrow = TRUE;
}

BOOL CPDF_ToolBarMenuButton::OpenPopupMenu(FwWnd* window) {
  IReader_ToolbarButtonEvents* events = Reader_GetToolbarButtonEvents();
  if (!events) return FALSE;
  FwWnd* parent = m_pWndParent ? m_pWndParent : window;
  auto* bar = FwDynamicDowncast<KitToolbar>(parent);
  RECT screen = m_rect;
  if (parent && parent->m_hWnd)
    MapWindowPoints(parent->m_hWnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  return events->OnToolbarDropDown(bar, m_nID, screen) ? TRUE : FALSE;
}

BOOL CPDF_ToolBarMenuButton::ShowsSplitLine() const {
  return split_ != 0 && m_nID != 0 && m_nID != kKitMenuPopupId;
}
