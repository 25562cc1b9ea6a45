#include "app/chrome/docking/ckl_tabbedcontrolbar.h"

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/reader_windowtext.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "app/core/config/reader_language.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CKL_TabbedControlBar, KitTabbedPane);

namespace ckl_tabbedcontrolbar {

bool GroupInPlace() { return Reader_ChromeIsInPlaceActive() != 0; }

CReader_PanelInfo* InfoOf(KitDockingPane* pane) {
  auto* panel = FwDynamicDowncast<CKL_DockingControlBar>(pane);
  return panel ? panel->GetPanelInfo() : nullptr;
}

// The accessibility answers of the collapse button.
constexpr const char16_t* kAccGroupName = u"TabbedControlBar";
constexpr const char16_t* kAccPress = u"Press";
constexpr LONG kAccRolePushButton = 43;
constexpr LONG kAccStateFocusable = 0x100000;

bool IsSelfChild(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The horizontal group and a visible docked vertical group of a frame,
// noted only while the frame has at most two groups.
struct FrameGroups {
  CKL_TabbedControlBar* horizontal = nullptr;
  CKL_TabbedControlBar* vertical = nullptr;
};

FrameGroups GroupsOfFrame(const FwFrameWnd* site) {
  FrameGroups out;
  std::vector<CKL_TabbedControlBar*> groups;
  for (KitTabbedPane* each : KitTabbedPane::Groups()) {
    auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(each);
    if (group && group->m_hWnd && group->m_pDockSite == site && !group->m_bDestroying)
      groups.push_back(group);
  }
  if (groups.size() > 2) return out;
  for (CKL_TabbedControlBar* group : groups) {
    if (!group->IsDocked()) continue;
    if (group->IsHorizontalGroup())
      out.horizontal = group;
    else if (group->IsWindowVisible())
      out.vertical = group;
  }
  return out;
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
    AddCaptionButton(new CReader_CloseCaptionButton(kKitHitPaneClose));
  }
}

void CKL_TabbedControlBar::OnPressButtons(UINT hit) {
  if (hit == kReaderHitCollapse) ToggleCollapsed();
}

// The group's menu replaces the kit's docking menu: the owner of named
// panes may show its own, else the navigation menu of the active view.
BOOL CKL_TabbedControlBar::OnShowControlBarMenu(POINT screen) {
  CReader_DockLayout* layout = GetLayout();
  if (layout && layout->GetSink() && layout->GetSink()->OnContextMenu(m_hWnd, m_hWnd, screen))
    return FALSE;
  if (IReader_ChromeHost* host = Reader_GetChromeHost()) host->ShowNavigationMenu(m_hWnd, screen);
  return FALSE;
}

BOOL CKL_TabbedControlBar::AddTab(KitDockingPane* pane, BOOL visible, BOOL set_active,
                                  BOOL detachable) {
  if (auto* source = FwDynamicDowncast<CKL_TabbedControlBar>(pane)) return AddGroup(source);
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

BOOL CKL_TabbedControlBar::AddGroup(CKL_TabbedControlBar* source) {
  namespace d = ckl_tabbedcontrolbar;
  if (!source || source == this || !source->m_hWnd || !m_hWnd) return FALSE;
  const d::FrameGroups frame = d::GroupsOfFrame(m_pDockSite);
  CKL_TabbedControlBar* horizontal = frame.horizontal;
  CKL_TabbedControlBar* vertical = frame.vertical;
  const bool docked = IsDocked() != FALSE;
  const bool docked_vertical = docked && !IsHorizontalGroup();
  const bool docked_horizontal = docked && IsHorizontalGroup();
  for (KitDockingPane* pane : source->GetPanes()) {
    const bool bottom = pane->IsBottomGroup() != FALSE;
    CKL_TabbedControlBar* to = this;
    if (docked_vertical) {
      if (bottom && horizontal && horizontal != this) to = horizontal;
    } else if (docked_horizontal && !bottom) {
      if (vertical && vertical != source) {
        to = vertical;
      } else if (vertical == source) {
        to = nullptr;  // stays where it is
      } else {
        // No vertical group: the source becomes it, on the left and
        // collapsed, and keeps its pane.
        source->DockToFrameWindow(CBRS_ALIGN_LEFT);
        source->m_bCollapsed = FALSE;
        source->Collapse(0);
        vertical = source;
        to = nullptr;
      }
    }
    if (!to) continue;
    to->KitTabbedPane::AddTab(pane, TRUE, FALSE, TRUE);
    if (CPanelTabWnd* tabs = to->GetPanelTabs()) {
      auto* panel = FwDynamicDowncast<CKL_DockingControlBar>(pane);
      const int index = tabs->GetTabFromHwnd(pane->m_hWnd);
      if (panel && index >= 0) tabs->SetTabImage(index, panel->m_nImageIndex);
    }
  }
  // A source left without tabs goes once the kit's message that emptied
  // it has run.
  if (KitDockManager* manager = GetDockManager()) manager->RecalcLayout();
  return TRUE;
}

void CKL_TabbedControlBar::TakeTabs(std::vector<KitDockingPane*>& list, int bottomGroup) {
  for (KitDockingPane* pane : GetPanes()) {
    if ((pane->IsBottomGroup() != FALSE) != (bottomGroup != 0)) continue;
    list.push_back(pane);
    RemovePane(pane);
  }
}

BOOL CKL_TabbedControlBar::FloatControlBar(const RECT& rect, int dock_method, BOOL show) {
  if (KitTabWnd* tabs = GetUnderlyingWindow()) {
    if (tabs->GetActiveTab() < 0)
      tabs->SetActiveTab(0);
    else
      NotifyFirstActivation(GetActivePane());
  }
  m_pMiniFrameRTC = &CReader_MultiMiniFrameWnd::kClass;
  return KitTabbedPane::FloatControlBar(rect, dock_method, show);
}

void CKL_TabbedControlBar::DrawCaption(HDC dc, const RECT& caption) {
  LayoutCaptionButtons();
  RECT buttons = caption;
  buttons.left = caption.right;
  LONG left_buttons = caption.left;
  for (const auto& button : CaptionButtons()) {
    if (button->m_bHidden) continue;
    if (button->m_bLeftAlign)
      left_buttons = std::max(left_buttons, button->m_rect.right);
    else
      buttons.left = std::min(buttons.left, button->m_rect.left);
  }
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF text_color =
      look->OnDrawPaneCaption(dc, this, IsActiveCaption(), caption, buttons);
  CPanelTabWnd* tabs = GetPanelTabs();
  const LONG tab_height =
      tabs && tabs->IsStrip() ? kReaderStripTabWidth : (tabs ? tabs->GetTabsHeight() : 0);
  RECT text_rect = caption;
  OffsetRect(&text_rect, 0, 1);
  text_rect.right = buttons.left;
  text_rect.left = std::max(text_rect.left, left_buttons) + tab_height + 4;
  if (IsHorizontalGroup()) {
    text_rect.left += tab_height + 4;
    text_rect.right -= tab_height + 4;
  }
  if (text_rect.right - text_rect.left > 10) {
    const std::u16string text = Reader_WindowText(m_hWnd);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text_color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(dc, old_font);
  }
  for (const auto& button : CaptionButtons())
    if (!button->m_bHidden)
      look->OnDrawPaneCaptionButton(dc, button.get(), this, IsActiveCaption(), !button->m_bEnabled);
}

BOOL CKL_TabbedControlBar::OnAccGetName(std::u16string& name) const {
  name = ckl_tabbedcontrolbar::kAccGroupName;
  return TRUE;
}

BOOL CKL_TabbedControlBar::OnSetAccData(LONG child) {
  namespace d = ckl_tabbedcontrolbar;
  auto* button = static_cast<CReader_CollapseCaptionButton*>(FindCaptionButton(kReaderHitCollapse));
  if (!m_hWnd || !button || button->m_bHidden) return FALSE;
  const POINT screen = KitAccUnpackPoint(child);
  RECT window{};
  GetWindowRect(&window);
  LayoutCaptionButtons();
  const POINT local{screen.x - window.left, screen.y - window.top};
  const int caption = GetCaptionHeight();
  const bool on_caption =
      PtInRect(&window, screen) && local.y >= 0 && local.y < caption && caption > 0;
  if (!PtInRect(&button->m_rect, local) && !on_caption) return FALSE;
  std::u16string tip;
  button->GetTooltip(tip);
  m_accData.name = tip;
  m_accData.default_action = d::kAccPress;
  m_accData.role = d::kAccRolePushButton;
  m_accData.state = d::kAccStateFocusable;
  RECT r = button->m_rect;
  OffsetRect(&r, window.left, window.top);
  m_accData.location = r;
  return TRUE;
}

HRESULT CKL_TabbedControlBar::accDoDefaultAction(VARIANT child) {
  if (ckl_tabbedcontrolbar::IsSelfChild(child) || child.vt != VT_I4)
    return KitTabbedPane::accDoDefaultAction(child);
  if (!m_hWnd) return CO_E_OBJNOTCONNECTED;
  if (!OnSetAccData(child.lVal)) return E_INVALIDARG;
  ToggleCollapsed();
  return S_OK;
}

// The layout the group was placed by; else the one the host keeps for
// the group's frame; else the one another group of that frame has.
CReader_DockLayout* CKL_TabbedControlBar::GetLayout() {
  if (m_pLayout) return m_pLayout;
  if (IReader_ChromeHost* host = Reader_GetChromeHost())
    if (m_pDockSite && m_pDockSite->m_hWnd)
      m_pLayout = host->GetFrameDockLayout(m_pDockSite->m_hWnd);
  if (m_pLayout) return m_pLayout;
  for (KitTabbedPane* each : KitTabbedPane::Groups()) {
    auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(each);
    if (group && group != this && group->m_pDockSite == m_pDockSite && group->m_pLayout) {
      m_pLayout = group->m_pLayout;
      break;
    }
  }
  return m_pLayout;
}

void CKL_TabbedControlBar::ReplaceLayout(const CReader_DockLayout* layout,
                                         CReader_DockLayout* replacement) {
  if (!layout) return;
  for (KitTabbedPane* each : KitTabbedPane::Groups()) {
    auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(each);
    if (group && group->m_pLayout == layout) group->m_pLayout = replacement;
  }
}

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
  if (CPanelTabWnd* strip = GetPanelTabs()) {
    strip->SetStripLocation(location);
  } else if (KitTabWnd* tabs = GetUnderlyingWindow()) {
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
    // Not while the kit places the group or a neighbour in a docking
    // step: collapsing moves the splitter inside the kit's own layout of
    // the frame, and the width the step takes away comes back after it.
    if (!IsPlacedByKit() && m_pDefaultSlider && m_nTabLocation == kReaderTabLocationPanelStrip) {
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
