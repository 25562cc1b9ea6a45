#include "platform/kit/kit_tabbed_pane.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitGroupTabWnd::kClass =
    FwRuntimeClassOf<KitGroupTabWnd, KitTabWnd>("KitGroupTabWnd");
const FwRuntimeClass KitTabbedPane::kClass =
    FwRuntimeClassOf<KitTabbedPane, KitDockingPane>("KitTabbedPane");

namespace kit_tabbed_pane {

// Posted to a group that lost its last tab: it goes once the message that
// emptied it is done.
constexpr UINT kDestroyEmpty = WM_USER + 0x3F0;

std::vector<KitTabbedPane*>& GroupList() {
  static std::vector<KitTabbedPane*> groups;
  return groups;
}

UINT& GroupCounter() {
  static UINT next = KitTabbedPane::kFirstGroupId;
  return next;
}

}  // namespace kit_tabbed_pane

void KitGroupTabWnd::OnTabDetached(FwWnd* wnd, POINT screen) {
  auto* pane = FwDynamicDowncast<KitDockingPane>(wnd);
  KitTabbedPane* group = pane ? pane->m_pParentGroup : nullptr;
  if (!group) {
    KitTabWnd::OnTabDetached(wnd, screen);
    return;
  }
  // The tab record is gone already; the pane floats where it was dropped.
  pane->m_pParentGroup = nullptr;
  RECT rect = pane->m_rectRecentFloat;
  const LONG w = rect.right > rect.left ? rect.right - rect.left : pane->m_sizeDefaultPane.cx;
  const LONG h = rect.bottom > rect.top ? rect.bottom - rect.top : pane->m_sizeDefaultPane.cy;
  rect = RECT{screen.x - w / 2, screen.y - 8, screen.x - w / 2 + w, screen.y - 8 + h};
  if (pane->FloatControlBar(rect, kKitDockMethodMouse)) {
    // The drag that tore the tab off goes on with its frame.
    if (KitMiniFrame* mini = pane->GetParentMiniFrame()) mini->StartDrag(screen, TRUE);
  } else {
    pane->DockToFrameWindow(pane->m_dwRecentAlignment);
  }
  if (group->GetTabsNum() == 0) group->PostMessage(kit_tabbed_pane::kDestroyEmpty, 0, 0);
}

UINT KitTabbedPane::NextGroupId() { return kit_tabbed_pane::GroupCounter()++; }

const std::vector<KitTabbedPane*>& KitTabbedPane::Groups() { return kit_tabbed_pane::GroupList(); }

KitTabbedPane::KitTabbedPane() = default;
KitTabbedPane::~KitTabbedPane() = default;

BOOL KitTabbedPane::Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper, UINT id,
                           DWORD style, DWORD tabbed_style, DWORD bar_style) {
  if (!KitDockingPane::Create(caption, parent, default_size, gripper, id, style, tabbed_style,
                              bar_style))
    return FALSE;
  const FwRuntimeClass* rtc = m_pTabWndRTC ? m_pTabWndRTC : &KitGroupTabWnd::kClass;
  FwObject* object = rtc->CreateObject();
  auto* tabs = FwDynamicDowncast<KitTabWnd>(object);
  if (!tabs) {
    delete object;
    DestroyWindow();
    return FALSE;
  }
  tabs_.reset(tabs);
  RECT client{};
  GetClientRect(&client);
  if (!tabs_->Create(kKitTabStyleFlat, client, this, 1, KitTabWnd::LOCATION_BOTTOM, FALSE)) {
    tabs_.reset();
    DestroyWindow();
    return FALSE;
  }
  kit_tabbed_pane::GroupList().push_back(this);
  return TRUE;
}

BOOL KitTabbedPane::AddTab(KitDockingPane* pane, BOOL visible, BOOL set_active, BOOL detachable) {
  if (!tabs_ || !pane || !pane->m_hWnd || pane == this || FwDynamicDowncast<KitTabbedPane>(pane))
    return FALSE;
  if (pane->m_pParentGroup == this) return TRUE;
  KitMiniFrame* old_frame = pane->GetParentMiniFrame();
  HWND old_frame_hwnd = old_frame ? old_frame->m_hWnd : nullptr;
  pane->Undock(FALSE);
  std::u16string label(static_cast<size_t>(::GetWindowTextLengthW(pane->m_hWnd)) + 1, u'\0');
  ::GetWindowTextW(pane->m_hWnd, label.data(), static_cast<int>(label.size()));
  label.resize(label.size() - 1);
  pane->m_pParentGroup = this;
  tabs_->AddTab(pane, label, UINT(-1), detachable);
  // The pane shows the group's caption, not its own.
  pane->SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  const int tab = tabs_->GetTabFromHwnd(pane->m_hWnd);
  if (!visible) tabs_->ShowTab(tab, FALSE);
  if (set_active && visible) tabs_->SetActiveTab(tab);
  pane->m_bPlaced = TRUE;
  pane->m_bRecentVisible = visible;
  UpdateCaption();
  if (old_frame_hwnd && IsWindow(old_frame_hwnd))
    SendMessageW(old_frame_hwnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
  return TRUE;
}

BOOL KitTabbedPane::RemovePane(KitDockingPane* pane) {
  if (!pane || pane->m_pParentGroup != this) return FALSE;
  pane->m_pParentGroup = nullptr;
  if (tabs_ && tabs_->m_hWnd) {
    const int tab = tabs_->GetTabFromHwnd(pane->m_hWnd);
    if (tab >= 0) tabs_->RemoveTab(tab, TRUE, TRUE);
  }
  if (pane->m_hWnd) {
    pane->ShowWindow(SW_HIDE);
    if (m_pDockSite && m_pDockSite->m_hWnd) ::SetParent(pane->m_hWnd, m_pDockSite->m_hWnd);
    pane->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  if (m_hWnd) {
    if (GetTabsNum() == 0) {
      PostMessage(kit_tabbed_pane::kDestroyEmpty, 0, 0);
    } else {
      UpdateCaption();
    }
  }
  return TRUE;
}

BOOL KitTabbedPane::DetachPane(KitDockingPane* pane, const RECT* rect) {
  if (!pane || pane->m_pParentGroup != this) return FALSE;
  RECT r = rect ? *rect : pane->m_rectRecentFloat;
  if (r.right <= r.left || r.bottom <= r.top) {
    GetWindowRect(&r);
    OffsetRect(&r, 20, 20);
  }
  RemovePane(pane);
  return pane->FloatControlBar(r, kKitDockMethodStandard);
}

void KitTabbedPane::ShowPaneTab(KitDockingPane* pane, BOOL show) {
  if (!tabs_ || !pane) return;
  const int tab = tabs_->GetTabFromHwnd(pane->m_hWnd);
  if (tab < 0) return;
  tabs_->ShowTab(tab, show, TRUE, show);
  if (show) tabs_->SetActiveTab(tab);
  UpdateCaption();
}

BOOL KitTabbedPane::IsPaneTabVisible(const KitDockingPane* pane) const {
  if (!tabs_ || !pane) return FALSE;
  return tabs_->IsTabVisible(tabs_->GetTabFromHwnd(pane->m_hWnd));
}

std::vector<KitDockingPane*> KitTabbedPane::GetPanes() const {
  std::vector<KitDockingPane*> panes;
  if (!tabs_) return panes;
  for (int i = 0; i < tabs_->GetTabsNum(); ++i)
    if (auto* pane = FwDynamicDowncast<KitDockingPane>(tabs_->GetTabWnd(i))) panes.push_back(pane);
  return panes;
}

KitDockingPane* KitTabbedPane::GetActivePane() const {
  return tabs_ ? FwDynamicDowncast<KitDockingPane>(tabs_->GetActiveWnd()) : nullptr;
}

void KitTabbedPane::TakePlaceOf(KitDockingPane* target) {
  if (!target || !m_hWnd) return;
  if (KitSlider* slider = target->m_pDefaultSlider) {
    slider->ReplaceBar(target, this);
    m_pDefaultSlider = slider;
    target->m_pDefaultSlider = nullptr;
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | slider->GetAlignment();
    m_dwRecentAlignment = slider->GetAlignment();
    m_nAlongSize = target->m_nAlongSize;
    m_bPlaced = TRUE;
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else if (KitMiniFrame* frame = target->GetParentMiniFrame()) {
    frame->RemoveBar(target);
    frame->AddBar(this);
    m_bRecentFloating = TRUE;
    m_bPlaced = TRUE;
    ShowWindow(SW_SHOWNOACTIVATE);
  }
}

void KitTabbedPane::AdjustLayout() {
  if (!tabs_ || !tabs_->m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  tabs_->SetWindowPos(nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void KitTabbedPane::UpdateCaption() {
  KitDockingPane* active = GetActivePane();
  if (!active || !m_hWnd) return;
  std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(active->m_hWnd)) + 1, u'\0');
  ::GetWindowTextW(active->m_hWnd, text.data(), static_cast<int>(text.size()));
  ::SetWindowTextW(m_hWnd, text.c_str());
  RedrawCaption();
  if (KitMiniFrame* frame = GetParentMiniFrame()) {
    ::SetWindowTextW(frame->m_hWnd, text.c_str());
    frame->SendMessage(WM_NCPAINT, 1, 0);
  }
}

BOOL KitTabbedPane::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == KitTabWnd::ActiveTabChangedMessage()) {
    UpdateCaption();
    *result = 0;
    return TRUE;
  }
  if (message == kit_tabbed_pane::kDestroyEmpty) {
    if (GetTabsNum() == 0) {
      KitDockManager* manager = GetDockManager();
      Undock();
      DestroyWindow();
      if (manager) manager->RecalcLayout();
    }
    *result = 0;
    return TRUE;
  }
  return KitDockingPane::OnMessage(message, wParam, lParam, result);
}

void KitTabbedPane::OnDestroy() {
  auto& groups = kit_tabbed_pane::GroupList();
  groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
  for (KitDockingPane* pane : GetPanes()) pane->m_pParentGroup = nullptr;
  KitDockingPane::OnDestroy();
}

BOOL KitTabbedPane::LoadState(const char16_t* prefix, int index, UINT id) {
  if (!KitDockingPane::LoadState(prefix, index, id)) return FALSE;
  KitRegistry reg(true);
  if (!reg.Open(StatePath(prefix, index, id).c_str())) return FALSE;
  std::vector<BYTE> bytes;
  m_arrSavedTabs.clear();
  if (reg.ReadBinary(kKitGroupValueTabs, bytes, 4 * 256) && bytes.size() % 4 == 0) {
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
      m_arrSavedTabs.push_back(UINT(bytes[i]) | UINT(bytes[i + 1]) << 8 | UINT(bytes[i + 2]) << 16 |
                               UINT(bytes[i + 3]) << 24);
  }
  int active = -1;
  reg.Read(kKitGroupValueActiveTab, active);
  m_nSavedActiveTab = active >= 0 && active < static_cast<int>(m_arrSavedTabs.size()) ? active : -1;
  return TRUE;
}

BOOL KitTabbedPane::SaveState(const char16_t* prefix, int index, UINT id) {
  if (!KitDockingPane::SaveState(prefix, index, id)) return FALSE;
  {
    KitRegistry reg(false);
    if (!reg.Open(StatePath(prefix, index, id).c_str())) return FALSE;
    std::vector<BYTE> bytes;
    const std::vector<KitDockingPane*> panes = GetPanes();
    for (KitDockingPane* pane : panes) {
      const UINT pane_id = static_cast<UINT>(pane->GetDlgCtrlID());
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(BYTE(pane_id >> shift));
    }
    reg.WriteBinary(kKitGroupValueTabs, bytes.data(), bytes.size());
    reg.Write(kKitGroupValueActiveTab, tabs_ ? tabs_->GetActiveTab() : -1);
  }
  for (KitDockingPane* pane : GetPanes()) pane->SaveState(prefix);
  return TRUE;
}
