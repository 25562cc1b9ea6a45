#include "app/chrome/docking/cpaneltabwnd.h"

#include "app/chrome/docking/ckl_tabbedcontrolbar.h"

const FwRuntimeClass CPanelTabWnd::kClass =
    FwRuntimeClassOf<CPanelTabWnd, KitGroupTabWnd>("CPanelTabWnd");

namespace cpaneltabwnd {

KitDockingPane* PaneOfTab(const CPanelTabWnd& tabs, int index) {
  return FwDynamicDowncast<KitDockingPane>(tabs.GetTabWnd(index));
}

CKL_TabbedControlBar* GroupOf(const CPanelTabWnd& tabs) {
  return FwDynamicDowncast<CKL_TabbedControlBar>(tabs.GetParent());
}

}  // namespace cpaneltabwnd

BOOL CPanelTabWnd::DetachTab(int tab, POINT screen) {
  if (GetTabsNum() < 2) return FALSE;
  return KitGroupTabWnd::DetachTab(tab, screen);
}

int CPanelTabWnd::IsBottomGroupTab(int index) const {
  KitDockingPane* pane = cpaneltabwnd::PaneOfTab(*this, index);
  return pane && pane->IsBottomGroup() ? 1 : 0;
}

void CPanelTabWnd::OnTabClick(int index) {
  if (index < 0 || index >= GetTabsNum()) return;
  CKL_TabbedControlBar* group = cpaneltabwnd::GroupOf(*this);
  if (!group || GetTabsNum() < 2) {
    if (index != GetActiveTab()) SetActiveTab(index);
    return;
  }
  KitDockingPane* pane = cpaneltabwnd::PaneOfTab(*this, index);
  const int bottom = IsBottomGroupTab(index);
  if (index != GetActiveTab()) {
    if (bottom && !group->IsHorizontalGroup()) {
      group->Expand(pane, 1);
      return;
    }
    SetActiveTab(index);
    // The clicked tab, not the one active at the collapse, is what the
    // group opens on.
    if (!bottom) m_nRememberedTab = index;
    if (group->IsCollapsed()) group->Expand(pane, bottom);
    return;
  }
  if (group->IsFloating()) return;
  if (group->IsCollapsed())
    group->Expand(pane, bottom);
  else
    group->Collapse(bottom);
}

int CPanelTabWnd::SetTabImage(int index, int image) {
  if (index < 0 || index >= GetTabsNum()) return 0;
  SetTabIcon(index, static_cast<UINT>(image));
  return 1;
}

int CPanelTabWnd::GetTabImage(int index) const {
  if (index < 0 || index >= GetTabsNum()) return 0;
  return static_cast<int>(GetTabIcon(index));
}

// A press only picks the tab; what the click does is decided when the
// button comes up over the same tab, so that a click on the active tab
// can collapse the group instead of activating it again.
void CPanelTabWnd::OnLButtonDown(UINT flags, POINT point) {
  const int tab = GetTabFromPoint(point);
  if (tab < 0) {
    KitGroupTabWnd::OnLButtonDown(flags, point);
    return;
  }
  m_nPressedTab = tab;
  ::SetCapture(m_hWnd);
}

void CPanelTabWnd::OnLButtonUp(UINT flags, POINT point) {
  if (m_nPressedTab < 0) {
    KitGroupTabWnd::OnLButtonUp(flags, point);
    return;
  }
  const int pressed = m_nPressedTab;
  m_nPressedTab = -1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (GetTabFromPoint(point) == pressed) OnTabClick(pressed);
}
