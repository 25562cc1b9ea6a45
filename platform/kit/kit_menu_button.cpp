#include "platform/kit/kit_menu_button.h"

#include "platform/controls/controls_api.h"
#include "platform/kit/kit_managers.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"

const FwRuntimeClass KitMenuButton::kClass =
    FwRuntimeClassOf<KitMenuButton, KitButton>("KitMenuButton");

UINT KitMenuButton::ShowMenu() {
  if (!m_hMenu) return 0;
  RECT r{};
  GetWindowRect(&r);
  KitContextMenuManager menus;
  return menus.TrackPopupMenu(m_hMenu, r.left, r.bottom, m_hWnd);
}

BOOL KitMenuButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED || !m_hMenu)
    return KitButton::OnChildNotify(message, wParam, lParam, result);
  menu_open_ = TRUE;
  if (m_bStayPressed) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  const HWND self = m_hWnd;
  m_nMenuResult = ShowMenu();
  if (!IsWindow(self)) return TRUE;
  menu_open_ = FALSE;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  if (m_nMenuResult)
    if (HWND parent = ::GetParent(m_hWnd)) SendMessageW(parent, WM_COMMAND, m_nMenuResult, 0);
  // The click itself is the menu's: the parent hears only the command.
  if (result) *result = 0;
  return TRUE;
}

void KitMenuButton::OnDrawBorder(HDC dc, RECT& client, UINT state) {
  KitButton::OnDrawBorder(dc, client,
                          (menu_open_ && m_bStayPressed) ? (state | ODS_SELECTED) : state);
}
