#include "app/chrome/creader_docklayout.h"

#include <algorithm>

#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/win/win_window.h"

void CReader_DockLayout::AddBar(const std::string& name, KitDockingPane* bar) {
  if (!bar) return;
  for (auto& entry : bars_) {
    if (entry.first == name) {
      entry.second = bar;
      return;
    }
  }
  bars_.emplace_back(name, bar);
}

void CReader_DockLayout::RemoveBar(KitDockingPane* bar) {
  bars_.erase(std::remove_if(bars_.begin(), bars_.end(),
                             [bar](const auto& entry) { return entry.second == bar; }),
              bars_.end());
}

KitDockingPane* CReader_DockLayout::FindBar(const std::string& name) const {
  for (const auto& entry : bars_) {
    if (entry.first == name) return entry.second;
  }
  return nullptr;
}

bool CReader_DockLayout::ShowBar(const std::string& name, bool show) {
  KitDockingPane* bar = FindBar(name);
  if (!bar) return false;
  KitTabbedPane* tabbed = bar->GetParentTabbedPane();
  if (show) {
    if (tabbed) {
      tabbed->ShowControlBar(TRUE, FALSE, TRUE);
      tabbed->ShowPaneTab(bar, TRUE);
      if (KitTabWnd* tabs = tabbed->GetUnderlyingWindow()) {
        for (int i = 0; i < tabs->GetTabsNum(); ++i) {
          FwWnd* page = tabs->GetTabWnd(i);
          if (page && page->m_hWnd == bar->m_hWnd) tabs->SetActiveTab(i);
        }
      }
    }
    bar->ShowControlBar(TRUE, FALSE, TRUE);
    return true;
  }
  if (tabbed && tabbed->m_hWnd && IsWindowVisible(tabbed->m_hWnd)) CollapseTabbedBar(tabbed);
  return true;
}

void CReader_DockLayout::ShowBars(bool show) {
  for (const auto& entry : bars_) entry.second->ShowControlBar(show ? TRUE : FALSE, FALSE, FALSE);
}

void CReader_DockLayout::CollapseTabbedBar(KitTabbedPane* tabbed) {
  tabbed->ShowControlBar(FALSE, FALSE, FALSE);
}
