#include "app/chrome/ctabwnd.h"

#include <string>

#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace ctabwnd {

// A label as a menu shows it as written: every "&" doubled.
std::u16string MenuText(const std::u16string& label) {
  std::u16string text;
  text.reserve(label.size());
  for (char16_t c : label) {
    text.push_back(c);
    if (c == u'&') text.push_back(u'&');
  }
  return text;
}

}  // namespace ctabwnd

BOOL CTabWnd::EnsureTabVisible(int tab) {
  (void)tab;
  return TRUE;
}

void CTabWnd::HideTabWindow(FwWnd* wnd) {
  if (GetVisibleTabsNum() == 2) {
    EnableActiveTabCloseButton(FALSE);
    ::ReleaseCapture();
  }
  if (!wnd) return;
  const int tab = GetTabFromHwnd(wnd->m_hWnd);
  if (tab >= 0) ShowTab(tab, FALSE, TRUE, TRUE);
}

void CTabWnd::ShowTabsMenu(POINT screen) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitContextMenuManager* manager = workspace ? workspace->GetContextMenuManager() : nullptr;
  if (!manager) return;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  const int count = GetTabsNum();
  for (int i = 0; i < count; ++i) {
    std::u16string label;
    GetTabLabel(i, label);
    const std::u16string text = ctabwnd::MenuText(label);
    UINT flags = MF_STRING;
    if (i == GetActiveTab() && GetTabHwnd(i)) flags |= MF_CHECKED;
    ::AppendMenuW(menu, flags, UINT_PTR(kTabMenuFirstId - i), text.c_str());
  }
  const HWND self = m_hWnd;
  const UINT chosen = manager->TrackPopupMenu(menu, screen.x, screen.y, m_hWnd);
  ::DestroyMenu(menu);
  // The menu runs its own loop: the tab window may be gone by now.
  if (!::IsWindow(self) || FwWnd::FromHandlePermanent(self) != this) return;
  const int index = static_cast<int>(kTabMenuFirstId) - static_cast<int>(chosen);
  if (index < 0 || index >= GetTabsNum()) return;
  SetUserSelectedTab(TRUE);
  if (!IsTabVisible(index)) {
    if (GetVisibleTabsNum() == 1) {
      EnableActiveTabCloseButton(GetCreationCloseButton());
      RecalcLayout();
    }
    ShowTab(index, TRUE, TRUE, FALSE);
  }
  SetActiveTab(index);
  SetUserSelectedTab(FALSE);
}

int CTabWnd::OnCreate(CREATESTRUCTW* cs) {
  if (KitTabWnd::OnCreate(cs) == -1) return -1;
  GetTabRowButtons().clear();
  return 0;
}

void CTabWnd::OnRButtonUp(UINT flags, POINT point) {
  KitTabWnd::OnRButtonUp(flags, point);
  if (!menu_enabled_) return;
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  ShowTabsMenu(screen);
}
