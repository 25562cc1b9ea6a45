#include "app/chrome/creader_docklayout.h"

#include <algorithm>

#include "app/chrome/chrome_host.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_preferences.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_window.h"

namespace creader_docklayout {

constexpr const char16_t* kLeftWidth = u"LeftWidth";
constexpr const char16_t* kBottomHeight = u"BottomHeight";

// The key of the shared sizes; empty without a workspace.
std::u16string PanelsKeyPath() {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (!workspace) return {};
  std::u16string path = workspace->GetRegSectionPath(u"");
  if (path.empty()) return {};
  return path + kReaderPanelsKey;
}

bool HistoryIsOn() {
  const CReader_Preferences& prefs = Reader_GetPreferences();
  return prefs.bUseHistoryOpening != 0 && prefs.nSaveMaxSize > 0;
}

}  // namespace creader_docklayout

CReader_DockLayout::CReader_DockLayout(HWND frame) : frame_(frame) {}

CReader_DockLayout::~CReader_DockLayout() = default;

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

CKL_DockingControlBar* CReader_DockLayout::FindBarInGroup(int group_id, int index) const {
  for (const auto& entry : bars_) {
    auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second);
    if (pane && pane->m_nRestoredGroupId == group_id && pane->m_nRestoredIndex == index)
      return pane;
  }
  return nullptr;
}

CReader_PanelAreaSizes& CReader_DockLayout::SharedSizes() {
  static CReader_PanelAreaSizes sizes;
  return sizes;
}

void CReader_DockLayout::ClearSavedStates() { saved_states_.clear(); }

void CReader_DockLayout::SaveLayout(int with_history) {
  if (!KitWorkspace::GetInstance()) return;
  ClearSavedStates();
  const bool keep = with_history && creader_docklayout::HistoryIsOn();
  for (const auto& entry : bars_) {
    auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second);
    if (!pane) continue;
    pane->SavePanelState();
    if (!keep) continue;
    auto record = std::make_unique<CReader_PanelState>();
    if (pane->FillPanelState(record.get())) saved_states_.push_back(std::move(record));
  }
  const std::u16string path = creader_docklayout::PanelsKeyPath();
  if (path.empty()) return;
  KitRegistry reg(false);
  if (!reg.Open(path.c_str())) return;
  left_width_ = SharedSizes().leftWidth;
  bottom_height_ = SharedSizes().bottomHeight;
  reg.Write(creader_docklayout::kLeftWidth, left_width_);
  reg.Write(creader_docklayout::kBottomHeight, bottom_height_);
}

int CReader_DockLayout::LoadLayout(const CKL_WideString& document_path) {
  const CReader_FileHistory* history = Reader_ChromeGetFileHistory();
  const CReader_FileHistoryEntry* found = history ? history->Find(document_path, nullptr) : nullptr;
  if (!found) return LoadLayoutFromRegistry();
  restored_from_history_ = 1;
  for (const CReader_PanelState& state : found->Panels) {
    for (const auto& entry : bars_) {
      auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second);
      if (pane && CKL_WideString::FromLocal(pane->GetPanelInfo()->name) == state.name) {
        pane->ApplyPanelState(&state);
        break;
      }
    }
  }
  left_width_ = found->LeftWidth;
  bottom_height_ = found->BottomHeight;
  return 1;
}

int CReader_DockLayout::LoadLayoutFromRegistry() {
  const std::u16string path = creader_docklayout::PanelsKeyPath();
  if (path.empty()) return 0;
  for (const auto& entry : bars_) {
    auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second);
    if (!pane || !pane->LoadPanelState()) return 0;
  }
  KitRegistry reg(true);
  if (reg.Open(path.c_str())) {
    int left = 0, bottom = 0;
    reg.Read(creader_docklayout::kLeftWidth, left);
    reg.Read(creader_docklayout::kBottomHeight, bottom);
    // Widths come from a user-editable file: a negative one is unknown.
    left_width_ = std::max(left, 0);
    bottom_height_ = std::max(bottom, 0);
    SharedSizes().leftWidth = left_width_;
    SharedSizes().bottomHeight = bottom_height_;
  }
  return 1;
}
