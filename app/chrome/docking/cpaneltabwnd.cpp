#include "app/chrome/docking/cpaneltabwnd.h"

#include <algorithm>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/creader_bufferedpaint.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/kit/kit_image_list.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CPanelTabWnd, KitGroupTabWnd);

namespace cpaneltabwnd {

KitDockingPane* PaneOfTab(const CPanelTabWnd& tabs, int index) {
  return FwDynamicDowncast<KitDockingPane>(tabs.GetTabWnd(index));
}

CKL_TabbedControlBar* GroupOf(const CPanelTabWnd& tabs) {
  return FwDynamicDowncast<CKL_TabbedControlBar>(tabs.GetParent());
}

// A label as a menu item shows it: a single "&" doubled, "&&" kept.
std::u16string TabsMenuText(const std::u16string& label) {
  std::u16string text;
  text.reserve(label.size() + 4);
  for (size_t i = 0; i < label.size(); ++i) {
    text.push_back(label[i]);
    if (label[i] != u'&') continue;
    if (i + 1 < label.size() && label[i + 1] == u'&') {
      text.push_back(u'&');
      ++i;
    } else {
      text.push_back(u'&');
    }
  }
  return text;
}

// The share rule for tabs that do not fit: each visible tab gets
// (strip height / visible tabs) - 1; tabs that need less keep their
// height and their spare room goes evenly to the others.
struct StripShare {
  int share = 0;
  bool roomLeft = false;
};

StripShare ShareOf(const std::vector<int>& natural, int strip_height) {
  StripShare out;
  int visible = 0;
  for (int h : natural) visible += h > 0 ? 1 : 0;
  if (visible == 0) return out;
  const int share = std::max(strip_height / visible - 1, 0);
  int spare = 0, taking = 0;
  for (int h : natural) {
    if (h <= 0) continue;
    if (h < share)
      spare += share - h;
    else
      ++taking;
  }
  out.share = share + (taking > 0 ? spare / taking : 0);
  out.roomLeft = spare > 0;
  return out;
}

}  // namespace cpaneltabwnd

namespace cptw = cpaneltabwnd;

int CPanelTabWnd::OnCreate(CREATESTRUCTW* cs) {
  if (KitGroupTabWnd::OnCreate(cs) == -1) return -1;
  // The strip has no scroll buttons of the kit's row; it scrolls itself.
  if (IsStrip()) GetTabRowButtons().clear();
  HideSingleTab(FALSE);
  return 0;
}

void CPanelTabWnd::SetStripLocation(int location) {
  m_nLocation = location;
  if (location == 0 || location == 1) SetLocation(static_cast<KitTabWnd::Location>(location));
  RecalcLayout();
}

BOOL CPanelTabWnd::AccDoDefaultAction(int tab) {
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  OnTabClick(tab);
  return TRUE;
}

void CPanelTabWnd::RecalcLayout() {
  if (!IsStrip()) {
    KitGroupTabWnd::RecalcLayout();
    return;
  }
  if (!m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const LONG strip_right = std::min<LONG>(client.left + kReaderStripTabWidth, client.right);
  row_rect_ = RECT{client.left, client.top, strip_right, client.bottom};
  wnd_area_ = RECT{strip_right, client.top, std::max(strip_right, client.right), client.bottom};
  AdjustTabs();
  ShowActiveWindow();
  RECT strip = row_rect_;
  strip.left = std::max(strip.left, strip.right - 1);
  ::InvalidateRect(m_hWnd, &strip, FALSE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CPanelTabWnd::AdjustTabs() {
  if (IsStrip())
    LayoutStrip();
  else
    KitGroupTabWnd::AdjustTabs();
}

void CPanelTabWnd::LayoutStrip() {
  for (KitTabInfo& info : tabs_) info.rect = RECT{0, 0, 0, 0};
  m_nTotalHeight = 0;
  if (GetVisibleTabsNum() == 0) {
    m_nScrollOffset = 0;
    return;
  }
  const RECT area = row_rect_;
  const int strip_height = static_cast<int>(area.bottom - area.top);
  const int cap = GetTabMaxWidth() > 0 ? GetTabMaxWidth() : kReaderStripTabHeight;
  std::vector<int> natural(tabs_.size(), 0);
  for (size_t i = 0; i < tabs_.size(); ++i) {
    natural[i] = tabs_[i].visible ? std::min(kReaderStripTabHeight, cap) : 0;
    if (tabs_[i].visible) m_nTotalHeight += natural[i] + 1;
  }
  const bool fits = m_nTotalHeight <= strip_height;
  if (!fits && !m_bScrollStrip) {
    // Everything from the top, each tab at most its share.
    const cptw::StripShare share = cptw::ShareOf(natural, strip_height);
    LONG y = area.top;
    for (size_t i = 0; i < tabs_.size(); ++i) {
      if (!tabs_[i].visible) continue;
      const int h = std::min(share.share, natural[i]);
      tabs_[i].rect = RECT{area.left + 1, y, area.right - 2 + 1, y + h};
      y += h + (share.roomLeft ? 1 : 0);
    }
    m_nScrollOffset = 0;
    return;
  }
  const int offset = m_bScrollStrip ? m_nScrollOffset : 0;
  // In a floating group every tab stands from the top.
  const CKL_TabbedControlBar* group = cptw::GroupOf(*this);
  const bool group_floats = group && group->IsFloating();
  LONG y = area.top - offset;
  LONG b = area.bottom;
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const int h = natural[i];
    if (h == 0) continue;
    KitDockingPane* pane = cptw::PaneOfTab(*this, static_cast<int>(i));
    RECT& r = tabs_[i].rect;
    if (pane && pane->IsBottomGroup() && !pane->IsFloating() && !group_floats) {
      if (b < y + h + 2) continue;  // no room left: an empty rectangle
      r = RECT{area.left, b - h, area.right - 2, b};
      b -= h;
    } else {
      r = RECT{area.left, y, area.right - 2, y + h};
      y += h + 1;
    }
  }
  for (size_t i = 0; i < tabs_.size(); ++i) {
    RECT& r = tabs_[i].rect;
    if (IsRectEmpty(&r)) continue;
    OffsetRect(&r, 1, 0);
    if (r.bottom > area.bottom) {
      // The first tab, when active, keeps a small overflow cut off.
      const bool small = r.bottom - area.bottom < natural[i] / 2;
      if (i == 0 && static_cast<int>(i) == active_ && small)
        r.bottom = area.bottom;
      else
        r = RECT{0, 0, 0, 0};
    } else if (r.bottom <= area.top) {
      r = RECT{0, 0, 0, 0};  // scrolled away above the strip
    }
  }
}

int CPanelTabWnd::GetStripOverflow() const {
  return std::max(
      0, static_cast<int>(row_rect_.top) + m_nTotalHeight - static_cast<int>(row_rect_.bottom));
}

void CPanelTabWnd::ClampScrollOffset() {
  const int offset =
      GetTabsNum() == 0 ? 0 : std::clamp(m_nScrollOffset, 0, std::max(GetStripOverflow(), 0));
  if (offset == m_nScrollOffset) return;
  m_nScrollOffset = offset;
  LayoutStrip();
  if (m_hWnd) {
    ::InvalidateRect(m_hWnd, &row_rect_, FALSE);
    ::UpdateWindow(m_hWnd);
  }
}

void CPanelTabWnd::SetScrollOffset(int offset) {
  if (offset == m_nScrollOffset) return;
  m_nScrollOffset = offset;
  const int wanted = m_nScrollOffset;
  ClampScrollOffset();
  if (m_nScrollOffset == wanted) {
    LayoutStrip();
    if (m_hWnd) {
      ::InvalidateRect(m_hWnd, &row_rect_, FALSE);
      ::UpdateWindow(m_hWnd);
    }
  }
}

BOOL CPanelTabWnd::EnsureTabVisible(int tab) {
  if (!IsStrip()) return KitGroupTabWnd::EnsureTabVisible(tab);
  if (tab < 0 || tab >= GetTabsNum()) return FALSE;
  if (!m_bScrollStrip) return TRUE;
  int top = 0;
  for (int i = 0; i < tab; ++i)
    if (tabs_[i].visible) top += kReaderStripTabHeight + 1;
  const int height = static_cast<int>(row_rect_.bottom - row_rect_.top);
  if (top < m_nScrollOffset)
    SetScrollOffset(top);
  else if (top + kReaderStripTabHeight > m_nScrollOffset + height)
    SetScrollOffset(top + kReaderStripTabHeight - height);
  return TRUE;
}

void CPanelTabWnd::InsertTab(FwWnd* wnd, const std::u16string& label, int insert_before, UINT image,
                             BOOL detachable) {
  KitGroupTabWnd::InsertTab(wnd, label, insert_before, image, detachable);
  auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(wnd);
  if (!pane || !wnd->m_hWnd) return;
  // The tabs' icons are the group's layout's: a strip without them
  // paints empty tabs.
  if (CKL_TabbedControlBar* group = cpaneltabwnd::GroupOf(*this))
    if (CReader_DockLayout* layout = group->GetLayout()) m_pImages = layout->GetImageList();
  const int tab = GetTabFromHwnd(wnd->m_hWnd);
  const CKL_WideString& title = pane->GetPanelInfo()->title;
  if (tab >= 0) SetTabTooltip(tab, static_cast<const char16_t*>(title));
}

void CPanelTabWnd::RemoveAllTabs() {
  m_nScrollOffset = 0;
  m_nRememberedTab = -1;
  KitGroupTabWnd::RemoveAllTabs();
}

BOOL CPanelTabWnd::DetachTab(int tab, POINT screen) {
  if (GetTabsNum() < 2) return FALSE;
  return KitGroupTabWnd::DetachTab(tab, screen);
}

BOOL CPanelTabWnd::SetActiveTab(int tab) {
  if (KitDockingPane* pane = cptw::PaneOfTab(*this, tab)) {
    CKL_TabbedControlBar* group = cptw::GroupOf(*this);
    const bool floats = pane->IsFloating() || (group && group->IsFloating());
    const bool shown = (pane->m_bPlaced && group && !group->IsCollapsed()) || floats;
    if (group && shown && IsTabVisible(tab)) group->NotifyFirstActivation(pane);
  }
  return KitGroupTabWnd::SetActiveTab(tab);
}

void CPanelTabWnd::SwapTabs(int first, int second) {
  KitGroupTabWnd::SwapTabs(first, second);
  if (m_nRememberedTab == first)
    m_nRememberedTab = second;
  else if (m_nRememberedTab == second)
    m_nRememberedTab = first;
}

int CPanelTabWnd::IsBottomGroupTab(int index) const {
  KitDockingPane* pane = cptw::PaneOfTab(*this, index);
  return pane && pane->IsBottomGroup() ? 1 : 0;
}

void CPanelTabWnd::OnTabClick(int index) {
  if (index < 0 || index >= GetTabsNum()) return;
  CKL_TabbedControlBar* group = cptw::GroupOf(*this);
  if (!group || GetTabsNum() < 2) {
    if (index != GetActiveTab()) SetActiveTab(index);
    return;
  }
  KitDockingPane* pane = cptw::PaneOfTab(*this, index);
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

UINT CPanelTabWnd::ShowTabsMenu(POINT screen) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitContextMenuManager* manager = workspace ? workspace->GetContextMenuManager() : nullptr;
  if (!manager || !m_hWnd) return 0;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return 0;
  for (int i = 0; i < GetTabsNum(); ++i) {
    std::u16string label;
    GetTabLabel(i, label);
    UINT flags = MF_STRING;
    if (i == GetActiveTab() && GetTabHwnd(i)) flags |= MF_CHECKED;
    ::AppendMenuW(menu, flags, UINT_PTR(kReaderTabsMenuFirstId - static_cast<UINT>(i)),
                  cptw::TabsMenuText(label).c_str());
  }
  const HWND self = m_hWnd;
  const UINT chosen = manager->TrackPopupMenu(menu, screen.x, screen.y, m_hWnd);
  ::DestroyMenu(menu);
  // The menu ran its own loop: the window may be gone.
  if (!::IsWindow(self) || FwWnd::FromHandlePermanent(self) != this) return chosen;
  const int index = static_cast<int>(kReaderTabsMenuFirstId) - static_cast<int>(chosen);
  if (chosen == 0 || index < 0 || index >= GetTabsNum()) return chosen;
  SetUserSelectedTab(TRUE);
  if (!IsTabVisible(index)) ShowTab(index, TRUE, TRUE, FALSE);
  SetActiveTab(index);
  SetUserSelectedTab(FALSE);
  return chosen;
}

// --- Painting ------------------------------------------------------------

void CPanelTabWnd::DrawTabIcon(HDC dc, const RECT& rect, int tab) {
  const int image = GetTabImage(tab);
  if (image < 0 || tab < 0 || tab >= GetTabsNum() || tabs_[tab].image == UINT(-1)) return;
  if (HIMAGELIST list = GetImageList()) {
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list, &cx, &cy)) return;
    ImageList_Draw(list, image, dc, rect.left + 1, (rect.top + rect.bottom - cy) / 2,
                   ILD_TRANSPARENT);
    return;
  }
  if (!m_pImages || m_pImages->IsEmpty()) return;
  const RECT cell = m_pImages->GetCellRect(image);
  if (IsRectEmpty(&cell)) return;
  HDC src = CreateCompatibleDC(dc);
  if (!src) return;
  HGDIOBJ old = SelectObject(src, m_pImages->GetBitmap());
  const int cx = cell.right - cell.left, cy = cell.bottom - cell.top;
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, rect.left + 1, (rect.top + rect.bottom - cy) / 2, cx, cy, src, cell.left, cell.top,
             cx, cy, blend);
  SelectObject(src, old);
  DeleteDC(src);
}

void CPanelTabWnd::OnDrawTab(HDC dc, const RECT& rect, int tab, BOOL active) {
  if (!IsStrip()) {
    KitGroupTabWnd::OnDrawTab(dc, rect, tab, active);
    return;
  }
  // Strip tabs are icons only; the label is their tooltip.
  KitVisualManager::GetInstance()->OnDrawTab(dc, rect, tab, active, this);
  DrawTabIcon(dc, rect, tab);
}

void CPanelTabWnd::OnPaint() {
  if (!IsStrip()) {
    KitGroupTabWnd::OnPaint();
    return;
  }
  CReader_BufferedPaint paint(m_hWnd);
  HDC dc = paint.GetDC();
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->GetTabFrameColors(this);
  // The panel window covers the window area; only the strip is ours.
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, wnd_area_.left, wnd_area_.top, wnd_area_.right, wnd_area_.bottom);
  look->OnEraseTabsArea(dc, row_rect_, this);
  SetBkMode(dc, TRANSPARENT);
  RECT clip = row_rect_;
  clip.right += 1;
  HRGN region = CreateRectRgnIndirect(&clip);
  if (region) SelectClipRgn(dc, region);
  for (int i = GetTabsNum() - 1; i >= 0; --i) {
    const KitTabInfo& info = tabs_[i];
    if (!info.visible || IsRectEmpty(&info.rect) || i == active_) continue;
    OnDrawTab(dc, info.rect, i, FALSE);
  }
  if (active_ >= 0 && active_ < GetTabsNum() && !IsRectEmpty(&tabs_[active_].rect)) {
    CKL_TabbedControlBar* group = cptw::GroupOf(*this);
    const bool collapsed_docked = group && group->IsCollapsed() && !group->IsFloating();
    OnDrawTab(dc, tabs_[active_].rect, active_, collapsed_docked ? FALSE : TRUE);
  }
  if (region) DeleteObject(region);
  RestoreDC(dc, saved);
}

// --- Mouse ---------------------------------------------------------------

void CPanelTabWnd::StartDragTab(int index) {
  if (index < 0 || index >= GetTabsNum() || GetTabsNum() < 2) return;
  m_nDraggedTab = index;
}

void CPanelTabWnd::EndTabDrag() {
  m_nDraggedTab = -1;
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// A press only picks the tab; what the click does is decided when the
// button comes up over the same tab, so that a click on the active tab
// can collapse the group instead of activating it again.
void CPanelTabWnd::OnLButtonDown(UINT flags, POINT point) {
  if (!IsStrip()) {
    KitGroupTabWnd::OnLButtonDown(flags, point);
    return;
  }
  const int tab = GetTabFromPoint(point);
  if (tab < 0) {
    FwWnd::OnLButtonDown(flags, point);
    return;
  }
  StartDragTab(tab);
  m_nPressedTab = tab;
  m_ptPress = point;
  ::SetCapture(m_hWnd);
}

void CPanelTabWnd::OnLButtonUp(UINT flags, POINT point) {
  if (!IsStrip() || m_nPressedTab < 0) {
    if (m_nPressedTab >= 0) {
      // A press of the strip's kind in a kit row (the location changed).
      m_nPressedTab = -1;
      EndTabDrag();
    }
    KitGroupTabWnd::OnLButtonUp(flags, point);
    return;
  }
  const int pressed = m_nPressedTab;
  m_nPressedTab = -1;
  EndTabDrag();
  if (GetTabFromPoint(point) == pressed) OnTabClick(pressed);
}

void CPanelTabWnd::OnLButtonDblClk(UINT flags, POINT point) {
  if (!IsStrip()) KitGroupTabWnd::OnLButtonDblClk(flags, point);
}

void CPanelTabWnd::OnMouseMove(UINT flags, POINT point) {
  if (!IsStrip()) {
    KitGroupTabWnd::OnMouseMove(flags, point);
    return;
  }
  FwWnd::OnMouseMove(flags, point);
  SetHighlightedTab(GetTabFromPoint(point));
  if (m_nDraggedTab < 0 || m_nDraggedTab >= GetTabsNum() || ::GetCapture() != m_hWnd) return;
  const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
  if (std::abs(point.x - m_ptPress.x) <= dx && std::abs(point.y - m_ptPress.y) <= dy) return;
  RECT band = row_rect_;
  InflateRect(&band, dx, 0);
  if (!PtInRect(&band, point)) {
    // Out of the strip: the tab's pane floats and its frame takes the
    // drag; no click follows.
    const int tab = m_nDraggedTab;
    m_nPressedTab = -1;
    EndTabDrag();
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    DetachTab(tab, screen);
    return;
  }
  if (GetTabsNum() < 2 || !IsTabSwapEnabled()) return;
  const int over = GetTabFromPoint(point);
  if (over < 0 || over == m_nDraggedTab) return;
  SwapTabs(m_nDraggedTab, over);
  m_nDraggedTab = over;
  m_nPressedTab = over;
  // The pointer stays over the dragged tab where it now stands.
  RECT r = tabs_[over].rect;
  if (!IsRectEmpty(&r) && !PtInRect(&r, point)) {
    POINT keep{std::clamp(point.x, r.left, r.right - 1), std::clamp(point.y, r.top, r.bottom - 1)};
    ::ClientToScreen(m_hWnd, &keep);
    ::SetCursorPos(keep.x, keep.y);
  }
}

void CPanelTabWnd::OnCaptureChanged(FwWnd* wnd) {
  m_nDraggedTab = -1;
  KitGroupTabWnd::OnCaptureChanged(wnd);
}

void CPanelTabWnd::OnTabDetached(FwWnd* wnd, POINT screen) {
  auto* pane = FwDynamicDowncast<KitDockingPane>(wnd);
  CKL_TabbedControlBar* group = cptw::GroupOf(*this);
  const HWND group_hwnd = group ? group->m_hWnd : nullptr;
  if (pane) pane->m_rectRecentFloat = RECT{0, 0, 250, 250};
  KitGroupTabWnd::OnTabDetached(wnd, screen);
  auto* panel = FwDynamicDowncast<CKL_DockingControlBar>(pane);
  if (panel && panel->m_hWnd && !panel->IsTabbed()) {
    CReader_DockLayout* layout = group ? group->GetLayout() : nullptr;
    if (layout) {
      layout->ConvertToTabbed(panel);
    } else if (KitTabbedPane* own = panel->CreateTabbedControlBar()) {
      own->TakePlaceOf(panel);
      own->AddTab(panel, TRUE, TRUE, TRUE);
    }
  }
  if (IReader_ChromeHost* host = Reader_GetChromeHost()) host->NotifyActivePageWindow();
  if (group_hwnd && ::IsWindow(group_hwnd) && group->GetTabsNum() > 0 && !group->IsFloating() &&
      !group->IsHorizontalGroup())
    group->Collapse(0);
}
