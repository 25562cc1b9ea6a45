#include "app/chrome/docking/ckl_tabbedcontrolbar.h"

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "app/core/config/reader_language.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_slider.h"

const FwRuntimeClass CKL_TabbedControlBar::kClass =
    FwRuntimeClassOf<CKL_TabbedControlBar, KitTabbedPane>("CKL_TabbedControlBar");

namespace ckl_tabbedcontrolbar {

bool GroupInPlace() { return Reader_ChromeIsInPlaceActive() != 0; }

CReader_PanelInfo* InfoOf(KitDockingPane* pane) {
  auto* panel = FwDynamicDowncast<CKL_DockingControlBar>(pane);
  return panel ? panel->GetPanelInfo() : nullptr;
}

}  // namespace ckl_tabbedcontrolbar

BOOL CReader_CollapseCaptionButton::GetTooltip(std::u16string& text) const {
  if (m_strText.IsEmpty()) return FALSE;
  text = static_cast<const char16_t*>(m_strText);
  return TRUE;
}

CKL_TabbedControlBar::CKL_TabbedControlBar() {
  m_pMiniFrameRTC = &CReader_MultiMiniFrameWnd::kClass;
  m_pTabWndRTC = &CPanelTabWnd::kClass;
}

CKL_TabbedControlBar::~CKL_TabbedControlBar() = default;

KitMiniFrame* CKL_TabbedControlBar::CreateDefaultMiniFrame(const RECT& rect) {
  m_pMiniFrameRTC = &CReader_MultiMiniFrameWnd::kClass;
  return KitTabbedPane::CreateDefaultMiniFrame(rect);
}

void CKL_TabbedControlBar::SetCaptionButtons() {
  RemoveCaptionButtons();
  if (m_nTabLocation == kReaderTabLocationPanelStrip) {
    AddCaptionButton(new CReader_CollapseCaptionButton());
    SetCollapseText(m_bCollapsed ? kReaderStringExpand : kReaderStringHide);
  } else {
    AddCaptionButton(new KitCaptionButton(kKitHitPaneClose));
  }
}

void CKL_TabbedControlBar::OnPressButtons(UINT hit) {
  if (hit == kReaderHitCollapse) ToggleCollapsed();
}

BOOL CKL_TabbedControlBar::OnShowControlBarMenu(POINT screen) {
  CReader_DockLayout* layout = GetLayout();
  if (layout && layout->GetSink()) layout->GetSink()->OnContextMenu(m_hWnd, m_hWnd, screen);
  return FALSE;
}

BOOL CKL_TabbedControlBar::AddTab(KitDockingPane* pane, BOOL visible, BOOL set_active,
                                  BOOL detachable) {
  if (!KitTabbedPane::AddTab(pane, visible, set_active, detachable)) return FALSE;
  if (CPanelTabWnd* tabs = GetPanelTabs()) {
    auto* panel = FwDynamicDowncast<CKL_DockingControlBar>(pane);
    const int index = tabs->GetTabFromHwnd(pane->m_hWnd);
    if (panel && index >= 0) tabs->SetTabImage(index, panel->m_nImageIndex);
    if (tabs->m_hWnd) tabs->Invalidate();
  }
  return TRUE;
}

BOOL CKL_TabbedControlBar::CanFloat() const {
  if (ckl_tabbedcontrolbar::GroupInPlace()) return FALSE;
  return KitTabbedPane::CanFloat();
}

CReader_DockLayout* CKL_TabbedControlBar::GetLayout() { return m_pLayout; }

BOOL CKL_TabbedControlBar::IsHorizontalGroup() const {
  return (GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

CPanelTabWnd* CKL_TabbedControlBar::GetPanelTabs() const {
  return FwDynamicDowncast<CPanelTabWnd>(GetUnderlyingWindow());
}

void CKL_TabbedControlBar::SetCollapseText(UINT id) {
  auto* button = static_cast<CReader_CollapseCaptionButton*>(FindCaptionButton(kReaderHitCollapse));
  if (!button) return;
  Reader_LoadString(button->m_strText, id);
  if (m_hWnd) RedrawCaption();
}

void CKL_TabbedControlBar::NotifyFirstActivation(KitDockingPane* pane) {
  CReader_PanelInfo* info = ckl_tabbedcontrolbar::InfoOf(pane);
  CReader_DockLayout* layout = GetLayout();
  if (info && layout && !info->activatedOnce) layout->NotifyPanelActivated(info);
}

// The kit lays docked panes out from their splitter's size, so a group is
// always sized through its splitter: a resize of the window alone would
// be undone by the frame's next layout.
void CKL_TabbedControlBar::SizeTo(LONG width) {
  if (!m_hWnd || !m_pDefaultSlider) return;
  RECT r{};
  GetWindowRect(&r);
  const LONG delta = width - (r.right - r.left);
  if (delta != 0) m_pDefaultSlider->Move(POINT{delta, 0});
}

int CKL_TabbedControlBar::Collapse(int keepActive) {
  if (m_bCollapsed) return 1;
  m_bCollapsed = TRUE;
  CPanelTabWnd* tabs = GetPanelTabs();
  if (m_nTabLocation != kReaderTabLocationPanelStrip || !tabs) return 0;
  tabs->m_nRememberedTab = tabs->GetActiveTab();
  SetCollapseText(kReaderStringExpand);
  if (!keepActive && tabs->m_nRememberedTab >= 0) {
    if (!tabs->IsBottomGroupTab(tabs->m_nRememberedTab)) {
      tabs->SetActiveTab(tabs->m_nRememberedTab);
    } else {
      for (int i = 0; i < tabs->GetTabsNum(); ++i) {
        if (tabs->IsBottomGroupTab(i)) continue;
        tabs->SetActiveTab(i);
        break;
      }
    }
  }
  if (!m_pDefaultSlider) return 0;
  SizeTo(kReaderStripWidth);
  return 0;
}

int CKL_TabbedControlBar::Expand(KitDockingPane* pane, int notifyOnly) {
  CPanelTabWnd* tabs = GetPanelTabs();
  if (!tabs) return 0;
  SetCollapseText(kReaderStringHide);
  KitDockingPane* told = pane;
  if (pane == this) {
    told = nullptr;
    for (int i = 0; i < tabs->GetTabsNum() && !told; ++i)
      if (tabs->IsTabVisible(i)) told = FwDynamicDowncast<KitDockingPane>(tabs->GetTabWnd(i));
  } else if (!pane) {
    told = FwDynamicDowncast<KitDockingPane>(tabs->GetActiveWnd());
  }
  NotifyFirstActivation(told);
  if (notifyOnly) return 1;

  int chosen = tabs->m_nRememberedTab;
  if (chosen < 0 || chosen >= tabs->GetTabsNum()) {
    chosen = -1;
    const int first =
        pane && pane != this ? tabs->GetTabFromHwnd(pane->m_hWnd) : tabs->GetActiveTab();
    if (first >= 0 && !tabs->IsBottomGroupTab(first)) chosen = first;
    for (int i = 0; chosen < 0 && i < tabs->GetTabsNum(); ++i)
      if (!tabs->IsBottomGroupTab(i)) chosen = i;
    if (chosen < 0) {
      // Only bottom-group panes: the strip keeps its page.
      if (tabs->GetTabsNum() > 0)
        NotifyFirstActivation(
            FwDynamicDowncast<KitDockingPane>(tabs->GetTabWnd(tabs->GetTabsNum() - 1)));
      return 1;
    }
    tabs->m_nRememberedTab = chosen;
  }
  tabs->SetActiveTab(chosen);
  m_bCollapsed = FALSE;
  if (!m_pDefaultSlider) return 1;
  CReader_PanelAreaSizes& sizes = CReader_DockLayout::SharedSizes();
  if (sizes.leftWidth == 0) sizes.leftWidth = kReaderDefaultLeftWidth;
  SizeTo(sizes.leftWidth);
  return 1;
}

void CKL_TabbedControlBar::ToggleCollapsed() {
  if (m_bCollapsed) {
    bool any_top = false;
    for (KitDockingPane* pane : GetPanes()) any_top = any_top || !pane->IsBottomGroup();
    if (any_top) {
      Expand(nullptr, 0);
      if (m_hWnd) SendMessage(WM_NCPAINT, 1, 0);
    } else {
      Expand(this, 1);
    }
    return;
  }
  Collapse(IsHorizontalGroup());
  if (m_hWnd) SendMessage(WM_NCPAINT, 1, 0);
}

void CKL_TabbedControlBar::SetTabLocation(int location) {
  m_nTabLocation = location;
  SetCaptionButtons();
  if (KitTabWnd* tabs = GetUnderlyingWindow()) {
    if (location == 0 || location == 1)
      tabs->SetLocation(static_cast<KitTabWnd::Location>(location));
    tabs->RecalcLayout();
  }
}

void CKL_TabbedControlBar::OnSize(UINT type, int cx, int cy) {
  KitTabbedPane::OnSize(type, cx, cy);
  if (IsFloating() || m_bDestroying) return;
  const bool horizontal = IsHorizontalGroup();
  const bool narrow = !horizontal && cx > kReaderStripWidth && cx < kReaderCollapseWidth;
  if (narrow || (horizontal && cy < kReaderCollapseHeight)) {
    if (m_pDefaultSlider && m_nTabLocation == kReaderTabLocationPanelStrip) {
      m_bCollapsed = FALSE;
      Collapse(horizontal);
    }
    return;
  }
  if (m_bCollapsed && cx > kReaderExpandedWidth) {
    m_bCollapsed = FALSE;
    SetCollapseText(kReaderStringHide);
    if (KitTabWnd* tabs = GetUnderlyingWindow())
      NotifyFirstActivation(FwDynamicDowncast<KitDockingPane>(tabs->GetActiveWnd()));
  }
  CReader_DockLayout* layout = GetLayout();
  if (m_bCollapsed || !layout || !layout->IsApplied()) return;
  CReader_PanelAreaSizes& sizes = CReader_DockLayout::SharedSizes();
  if (!horizontal) {
    if (sizes.leftSplitterMoved) {
      sizes.leftWidth = cx;
      sizes.leftSplitterMoved = 0;
    }
  } else if (sizes.bottomSplitterMoved) {
    sizes.bottomHeight = cy + GetCaptionHeight();
    sizes.bottomSplitterMoved = 0;
  }
}

void CKL_TabbedControlBar::OnDestroy() {
  m_bDestroying = TRUE;
  KitTabbedPane::OnDestroy();
}
