#include "platform/kit/kit_dock_manager.h"

#include <algorithm>
#include <map>

#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_auto_hide_bar.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_impl.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_smart_dock_marker.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_window.h"

namespace kit_dock_manager {

std::map<HWND, KitDockManager*>& Managers() {
  static std::map<HWND, KitDockManager*> managers;
  return managers;
}

DWORD g_docking_mode = kKitDockModeStandard;

// The layout record: per splitter its alignment, its size and its panes
// (id and length along the edge), all 32-bit.
constexpr UINT kMaxLayoutWords = 4096;

void Put(std::vector<BYTE>& out, UINT value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(value >> shift));
}

bool IsEdge(DWORD alignment) {
  return alignment == CBRS_ALIGN_LEFT || alignment == CBRS_ALIGN_TOP ||
         alignment == CBRS_ALIGN_RIGHT || alignment == CBRS_ALIGN_BOTTOM;
}

}  // namespace kit_dock_manager

KitDockManager::KitDockManager(FwFrameWnd* frame, KitFrameImpl* impl) : frame_(frame), impl_(impl) {
  if (frame_ && frame_->m_hWnd) kit_dock_manager::Managers()[frame_->m_hWnd] = this;
}

KitDockManager::~KitDockManager() {
  auto& managers = kit_dock_manager::Managers();
  for (auto it = managers.begin(); it != managers.end();) {
    it = it->second == this ? managers.erase(it) : std::next(it);
  }
}

KitDockManager* KitDockManager::FromFrame(HWND frame) {
  auto& managers = kit_dock_manager::Managers();
  auto it = managers.find(frame);
  return it == managers.end() ? nullptr : it->second;
}

void KitDockManager::SetDockingMode(DWORD mode) {
  // Smart docking docks at once when the pointer is released on a marker.
  if (mode & kKitDockModeSmart) mode |= kKitDockModeImmediate;
  kit_dock_manager::g_docking_mode = mode;
}

DWORD KitDockManager::GetDockingMode() { return kit_dock_manager::g_docking_mode; }

BOOL KitDockManager::IsAlignmentEnabled(DWORD alignment) const {
  return impl_ && kit_dock_manager::IsEdge(alignment & CBRS_ALIGN_ANY) &&
         impl_->DockBarFor(alignment & CBRS_ALIGN_ANY) != nullptr;
}

void KitDockManager::AddPane(KitDockingPane* pane) {
  if (pane && std::find(panes_.begin(), panes_.end(), pane) == panes_.end()) panes_.push_back(pane);
}

void KitDockManager::RemovePane(KitDockingPane* pane) {
  panes_.erase(std::remove(panes_.begin(), panes_.end(), pane), panes_.end());
}

KitDockingPane* KitDockManager::FindPane(UINT id) const {
  for (KitDockingPane* pane : panes_)
    if (pane->m_hWnd && static_cast<UINT>(pane->GetDlgCtrlID()) == id) return pane;
  return nullptr;
}

KitSlider* KitDockManager::CreateDefaultSlider(DWORD alignment, const FwRuntimeClass* rtc) {
  FwObject* object = (rtc ? rtc : &KitSlider::kClass)->CreateObject();
  auto* slider = FwDynamicDowncast<KitSlider>(object);
  if (!slider) {
    delete object;
    return nullptr;
  }
  if (!slider->CreateSlider(frame_, alignment)) {
    if (!slider->m_hWnd) delete slider;
    return nullptr;
  }
  return slider;
}

void KitDockManager::AddSlider(KitSlider* slider, BOOL outer_edge) {
  if (!slider || std::find(sliders_.begin(), sliders_.end(), slider) != sliders_.end()) return;
  if (outer_edge) {
    sliders_.insert(sliders_.begin(), slider);
  } else {
    sliders_.push_back(slider);
  }
  Restack();
}

void KitDockManager::RemoveSlider(KitSlider* slider) {
  sliders_.erase(std::remove(sliders_.begin(), sliders_.end(), slider), sliders_.end());
}

KitAutoHideBar* KitDockManager::GetAutoHideBar(DWORD alignment, BOOL create) {
  alignment &= CBRS_ALIGN_ANY;
  for (KitAutoHideBar* bar : auto_hide_bars_)
    if (bar->GetAlignment() == alignment) return bar;
  if (!create || !kit_dock_manager::IsEdge(alignment)) return nullptr;
  auto* bar = new KitAutoHideBar;
  if (!bar->CreateBar(frame_, alignment)) {
    if (!bar->m_hWnd) delete bar;
    return nullptr;
  }
  auto_hide_bars_.push_back(bar);
  Restack();
  return bar;
}

void KitDockManager::RemoveAutoHideBar(KitAutoHideBar* bar) {
  auto_hide_bars_.erase(std::remove(auto_hide_bars_.begin(), auto_hide_bars_.end(), bar),
                        auto_hide_bars_.end());
}

void KitDockManager::Restack() {
  if (!frame_ || !frame_->m_hWnd) return;
  // The lowest of the fixed dock bars; strips and splitters go below it in
  // layout order.
  HWND after = nullptr;
  for (UINT id : {kKitDockBarTop, kKitDockBarBottom, kKitDockBarLeft, kKitDockBarRight}) {
    KitDockBar* dock = impl_ ? impl_->GetDockBar(id) : nullptr;
    if (!dock) continue;
    if (!after) {
      after = dock->m_hWnd;
      continue;
    }
    // Keep the one lower in the z-order.
    for (HWND w = ::GetWindow(after, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT))
      if (w == dock->m_hWnd) {
        after = w;
        break;
      }
  }
  std::vector<HWND> order;
  for (KitAutoHideBar* bar : auto_hide_bars_) order.push_back(bar->m_hWnd);
  for (KitSlider* slider : sliders_) order.push_back(slider->m_hWnd);
  for (HWND w : order) {
    if (!w) continue;
    ::SetWindowPos(w, after ? after : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = w;
  }
}

void KitDockManager::RecalcLayout() {
  if (frame_ && frame_->m_hWnd) frame_->RecalcLayout();
}

RECT KitDockManager::GetDockSiteRect() const {
  RECT site{};
  if (!frame_ || !frame_->m_hWnd) return site;
  frame_->GetClientRect(&site);
  MapWindowPoints(frame_->m_hWnd, nullptr, reinterpret_cast<POINT*>(&site), 2);
  if (!impl_) return site;
  auto edge = [&](UINT id) {
    KitDockBar* dock = impl_->GetDockBar(id);
    if (!dock || !dock->IsWindowVisible()) return;
    RECT r{};
    dock->GetWindowRect(&r);
    if (r.right <= r.left || r.bottom <= r.top) return;
    switch (id) {
      case kKitDockBarTop:
        site.top = std::max(site.top, r.bottom);
        break;
      case kKitDockBarBottom:
        site.bottom = std::min(site.bottom, r.top);
        break;
      case kKitDockBarLeft:
        site.left = std::max(site.left, r.right);
        break;
      default:
        site.right = std::min(site.right, r.left);
        break;
    }
  };
  for (UINT id : {kKitDockBarTop, kKitDockBarBottom, kKitDockBarLeft, kKitDockBarRight}) edge(id);
  return site;
}

DWORD KitDockManager::EdgeAt(POINT screen) const {
  if (markers_ && markers_->IsShown()) {
    return KitSmartDockMarker::AlignmentOf(markers_->GetHighlighted());
  }
  const RECT site = GetDockSiteRect();
  if (!PtInRect(&site, screen)) return 0;
  const LONG s = kKitDockSensitivity;
  if (screen.x < site.left + s) return CBRS_ALIGN_LEFT;
  if (screen.x >= site.right - s) return CBRS_ALIGN_RIGHT;
  if (screen.y < site.top + s) return CBRS_ALIGN_TOP;
  if (screen.y >= site.bottom - s) return CBRS_ALIGN_BOTTOM;
  return 0;
}

RECT KitDockManager::GetClientAreaRect() const {
  RECT rest{};
  if (!frame_ || !frame_->m_hWnd) return rest;
  frame_->RepositionBars(0, 0xFFFF, FW_IDW_PANE_FIRST, FW_REPOS_QUERY, &rest);
  MapWindowPoints(frame_->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rest), 2);
  return rest;
}

BOOL KitDockManager::IsOuterEdgeDrop() const {
  if (!markers_ || !markers_->IsShown()) return FALSE;
  const int marker = markers_->GetHighlighted();
  return marker >= 0 && !KitSmartDockMarker::IsCentral(marker);
}

KitDockingPane* KitDockManager::PaneAt(POINT screen, BOOL* on_caption) const {
  if (on_caption) *on_caption = FALSE;
  for (KitSlider* slider : sliders_) {
    for (KitDockingPane* pane : slider->Bars()) {
      if (!pane->m_hWnd || !pane->IsWindowVisible()) continue;
      RECT r{};
      pane->GetWindowRect(&r);
      if (!PtInRect(&r, screen)) continue;
      if (on_caption) *on_caption = screen.y < r.top + pane->GetCaptionHeight();
      return pane;
    }
  }
  return nullptr;
}

DWORD KitDockManager::SideOf(const RECT& target, POINT screen) {
  const LONG left = screen.x - target.left, right = target.right - screen.x;
  const LONG top = screen.y - target.top, bottom = target.bottom - screen.y;
  const LONG nearest = std::min({left, right, top, bottom});
  if (nearest == left) return CBRS_ALIGN_LEFT;
  if (nearest == right) return CBRS_ALIGN_RIGHT;
  if (nearest == top) return CBRS_ALIGN_TOP;
  return CBRS_ALIGN_BOTTOM;
}

DWORD KitDockManager::SideForTarget(const RECT& target, POINT screen) const {
  if (markers_ && markers_->IsShown()) {
    const int marker = markers_->GetHighlighted();
    if (KitSmartDockMarker::IsCentral(marker) && marker != KitSmartDockMarker::kCentreTab)
      return KitSmartDockMarker::AlignmentOf(marker);
  }
  return SideOf(target, screen);
}

BOOL KitDockManager::DockToolbar(KitControlBar* bar, DWORD alignment) {
  if (!bar || !bar->m_hWnd || !impl_ || !frame_ || !frame_->m_hWnd) return FALSE;
  KitDockBar* dock = impl_->DockBarFor(alignment & CBRS_ALIGN_ANY);
  if (!dock) return FALSE;
  if (::GetParent(bar->m_hWnd) != frame_->m_hWnd) ::SetParent(bar->m_hWnd, frame_->m_hWnd);
  if (!impl_->DockControlBar(bar, static_cast<UINT>(dock->GetDlgCtrlID()))) return FALSE;
  bar->m_bRecentFloating = FALSE;
  bar->ShowWindow(SW_SHOWNOACTIVATE);
  RecalcLayout();
  return TRUE;
}

KitMiniFrame* KitDockManager::FloatBar(KitControlBar* bar, const RECT& rect) {
  if (!bar || !bar->m_hWnd || !frame_ || !frame_->m_hWnd) return nullptr;
  if (auto* pane = FwDynamicDowncast<KitDockingPane>(bar))
    return pane->FloatControlBar(rect) ? pane->GetParentMiniFrame() : nullptr;
  if (auto* old =
          FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(bar->m_hWnd)))) {
    old->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_NOZORDER | SWP_NOACTIVATE);
    return old;
  }
  FwObject* object =
      (bar->m_pMiniFrameRTC ? bar->m_pMiniFrameRTC : &KitMiniFrame::kClass)->CreateObject();
  auto* mini = FwDynamicDowncast<KitMiniFrame>(object);
  if (!mini) {
    delete object;
    return nullptr;
  }
  std::u16string title(static_cast<size_t>(::GetWindowTextLengthW(bar->m_hWnd)) + 1, u'\0');
  ::GetWindowTextW(bar->m_hWnd, title.data(), static_cast<int>(title.size()));
  if (!mini->Create(title.c_str(), frame_, rect)) {
    if (!mini->m_hWnd) delete mini;
    return nullptr;
  }
  if (KitDockBar* dock = bar->m_pDockBar) {
    bar->m_dwRecentAlignment = dock->GetBarStyle() & CBRS_ALIGN_ANY;
    dock->RemoveBar(bar);
  }
  mini->AddBar(bar);
  bar->m_bRecentFloating = TRUE;
  bar->m_bPlaced = TRUE;
  mini->GetWindowRect(&bar->m_rectRecentFloat);
  bar->ShowWindow(SW_SHOWNOACTIVATE);
  mini->ShowWindow(SW_SHOWNOACTIVATE);
  RecalcLayout();
  return mini;
}

void KitDockManager::RestoreBarPlaces(const std::vector<KitControlBar*>& bars) {
  if (!impl_ || !frame_ || !frame_->m_hWnd) return;
  // Every layout records each docked bar's current row in its state, so
  // the loaded rows are taken before anything moves.
  struct Docked {
    KitControlBar* bar;
    int row;
    LONG along;  // where the bar stood from its row's start
  };
  std::vector<Docked> docked;
  std::vector<KitControlBar*> floating;
  for (KitControlBar* bar : bars) {
    if (!bar || !bar->m_hWnd || !bar->m_bStateLoaded || FwDynamicDowncast<KitDockingPane>(bar))
      continue;
    if (bar->m_bRecentFloating) {
      floating.push_back(bar);
      continue;
    }
    const RECT& r = bar->m_rectRecentDocked;
    const bool vertical = (bar->m_dwRecentAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    docked.push_back({bar, bar->m_nRecentRowIndex, vertical ? r.top : r.left});
  }
  for (KitControlBar* bar : floating) {
    const RECT r = bar->m_rectRecentFloat;
    if (r.right <= r.left || r.bottom <= r.top) continue;
    const BOOL visible = bar->m_bRecentVisible;
    if (KitMiniFrame* mini = FloatBar(bar, r); mini && !visible) {
      bar->ShowWindow(SW_HIDE);
      mini->ShowWindow(SW_HIDE);
      bar->m_bRecentVisible = FALSE;
    }
  }
  std::stable_sort(docked.begin(), docked.end(), [](const Docked& a, const Docked& b) {
    return a.row != b.row ? a.row < b.row : a.along < b.along;
  });
  for (const Docked& entry : docked)
    if (entry.bar->m_pDockBar) entry.bar->m_pDockBar->RemoveBar(entry.bar);
  // Each saved row becomes a row after those the dock bar keeps (bars
  // that are not restored here, such as the menu bar, stay first).
  std::map<KitDockBar*, std::pair<int, int>> rows;  // dock -> (saved row, row)
  for (const Docked& entry : docked) {
    KitControlBar* bar = entry.bar;
    KitDockBar* dock = impl_->DockBarFor(bar->m_dwRecentAlignment & CBRS_ALIGN_ANY);
    if (!dock) dock = impl_->DockBarFor(CBRS_ALIGN_TOP);
    if (!dock) continue;
    const BOOL visible = bar->m_bRecentVisible;
    if (auto* mini =
            FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(bar->m_hWnd)))) {
      mini->RemoveBar(bar);
      ::SetParent(bar->m_hWnd, frame_->m_hWnd);
      mini->SendMessage(KitMiniFrame::CheckEmptyMessage(), 0, 0);
    }
    auto found = rows.find(dock);
    if (found != rows.end() && found->second.first == entry.row) {
      dock->DockBar(bar, found->second.second);
    } else {
      dock->DockBar(bar, -1);
      rows[dock] = {entry.row, static_cast<int>(dock->Rows().size()) - 1};
    }
    bar->ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    bar->m_bRecentVisible = visible;
  }
  RecalcLayout();
}

KitSmartDockMarkers* KitDockManager::GetSmartDockMarkers() {
  if (!markers_) markers_ = std::make_unique<KitSmartDockMarkers>();
  return markers_.get();
}

BOOL KitDockManager::SaveState(const char16_t* prefix) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (workspace && !workspace->IsUsingRegistry()) return FALSE;
  KitRegistry reg(false);
  if (!reg.Open(KitGetRegSectionPath(kKitDockManagerKey, prefix).c_str())) return FALSE;
  using kit_dock_manager::Put;
  std::vector<BYTE> groups, layout;
  for (KitTabbedPane* group : KitTabbedPane::Groups())
    if (group->m_pDockSite == frame_ && group->m_hWnd) Put(groups, group->GetDlgCtrlID());
  for (KitSlider* slider : sliders_) {
    Put(layout, slider->GetAlignment());
    Put(layout, static_cast<UINT>(slider->GetSize()));
    Put(layout, static_cast<UINT>(slider->Bars().size()));
    for (KitDockingPane* pane : slider->Bars()) {
      RECT r{};
      pane->GetWindowRect(&r);
      Put(layout, static_cast<UINT>(pane->GetDlgCtrlID()));
      Put(layout, static_cast<UINT>(slider->IsHorizontal() ? r.right - r.left : r.bottom - r.top));
    }
  }
  reg.WriteBinary(kKitDockValueGroups, groups.data(), groups.size());
  reg.WriteBinary(u"Layout", layout.data(), layout.size());
  // Groups save their panes; the rest save themselves.
  for (KitDockingPane* pane : panes_) {
    if (!pane->m_hWnd || pane->m_pParentGroup) continue;
    pane->SaveState(prefix);
  }
  return TRUE;
}

BOOL KitDockManager::LoadState(const char16_t* prefix) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (workspace && !workspace->IsUsingRegistry()) return FALSE;
  KitRegistry reg(true);
  if (!reg.Open(KitGetRegSectionPath(kKitDockManagerKey, prefix).c_str())) return FALSE;
  auto words = [&reg](const char16_t* name) {
    std::vector<BYTE> bytes;
    std::vector<UINT> out;
    if (!reg.ReadBinary(name, bytes, 4 * kit_dock_manager::kMaxLayoutWords)) return out;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
      out.push_back(UINT(bytes[i]) | UINT(bytes[i + 1]) << 8 | UINT(bytes[i + 2]) << 16 |
                    UINT(bytes[i + 3]) << 24);
    return out;
  };
  const std::vector<UINT> group_ids = words(kKitDockValueGroups);
  const std::vector<UINT> layout = words(u"Layout");

  // Every pane reads its own record first.
  std::vector<KitDockingPane*> panes;
  for (KitDockingPane* pane : panes_)
    if (pane->m_hWnd && !FwDynamicDowncast<KitTabbedPane>(pane)) panes.push_back(pane);
  {
    std::vector<KitDockingPane*> loaded;
    for (KitDockingPane* pane : panes)
      if (pane->LoadState(prefix)) loaded.push_back(pane);
    panes.swap(loaded);
  }

  // Groups are made again around their first pane and take their tabs.
  std::vector<KitDockingPane*> units;  // what is placed: groups and lone panes
  std::vector<KitDockingPane*> grouped;
  for (UINT group_id : group_ids) {
    if (group_id == 0 || FindPane(group_id)) continue;
    KitTabbedPane probe;
    probe.m_pDockSite = frame_;
    // Read the group's record without a window.
    KitRegistry group_reg(true);
    if (!group_reg.Open(probe.StatePath(prefix, -1, group_id).c_str())) continue;
    probe.LoadState(prefix, -1, group_id);
    std::vector<KitDockingPane*> tabs;
    for (UINT id : probe.m_arrSavedTabs) {
      KitDockingPane* pane = FindPane(id);
      if (pane && !FwDynamicDowncast<KitTabbedPane>(pane) &&
          std::find(grouped.begin(), grouped.end(), pane) == grouped.end())
        tabs.push_back(pane);
    }
    if (tabs.empty()) continue;
    KitTabbedPane* group = tabs.front()->CreateTabbedControlBar();
    if (!group) continue;
    ::SetWindowLongPtrW(group->m_hWnd, GWLP_ID, static_cast<LONG_PTR>(group_id));
    group->LoadState(prefix);
    for (KitDockingPane* pane : tabs) {
      group->AddTab(pane, pane->m_bRecentVisible, FALSE, TRUE);
      grouped.push_back(pane);
    }
    if (group->m_nSavedActiveTab >= 0 && group->GetUnderlyingWindow()) {
      const UINT active_id = group->m_arrSavedTabs[group->m_nSavedActiveTab];
      if (KitDockingPane* active = FindPane(active_id))
        group->GetUnderlyingWindow()->SetActiveTab(
            group->GetUnderlyingWindow()->GetTabFromHwnd(active->m_hWnd));
    }
    units.push_back(group);
  }
  for (KitDockingPane* pane : panes)
    if (std::find(grouped.begin(), grouped.end(), pane) == grouped.end()) units.push_back(pane);
  // Placing shows what it places; the saved visibility comes afterwards.
  std::vector<BOOL> visible;
  for (KitDockingPane* pane : units) visible.push_back(pane->m_bRecentVisible);

  // Docked units: by the layout record, splitter by splitter, outermost
  // first; then any docked unit the record does not name.
  std::vector<KitDockingPane*> placed;
  auto is_unit = [&units](KitDockingPane* pane) {
    return std::find(units.begin(), units.end(), pane) != units.end();
  };
  size_t at = 0;
  while (at + 3 <= layout.size()) {
    const DWORD alignment = layout[at];
    const LONG size = static_cast<LONG>(std::min<UINT>(layout[at + 1], 16384));
    const UINT count = layout[at + 2];
    at += 3;
    if (count > (layout.size() - at) / 2) break;
    KitDockingPane* previous = nullptr;
    for (UINT i = 0; i < count; ++i, at += 2) {
      KitDockingPane* pane = FindPane(layout[at]);
      if (!pane || !is_unit(pane) || pane->m_bRecentFloating || pane->m_nPinState ||
          std::find(placed.begin(), placed.end(), pane) != placed.end())
        continue;
      pane->m_nAlongSize = static_cast<LONG>(std::min<UINT>(layout[at + 1], 16384));
      if (previous) {
        if (pane->DockBeside(previous, TRUE)) placed.push_back(pane);
      } else {
        const RECT r{0, 0, size, size};
        if (!kit_dock_manager::IsEdge(alignment) || !pane->DockToFrameWindow(alignment, &r))
          continue;
        placed.push_back(pane);
      }
      previous = pane;
    }
  }
  for (KitDockingPane* pane : units) {
    if (std::find(placed.begin(), placed.end(), pane) != placed.end()) continue;
    if (pane->m_bRecentFloating) {
      RECT r = pane->m_rectRecentFloat;
      if (r.right <= r.left || r.bottom <= r.top)
        r = RECT{100, 100, 100 + pane->m_sizeDefaultPane.cx, 100 + pane->m_sizeDefaultPane.cy};
      if (!pane->FloatControlBar(r, kKitDockMethodStandard, pane->m_bRecentVisible))
        pane->DockToFrameWindow(pane->m_dwRecentAlignment);
    } else {
      const BOOL pinned = pane->m_nPinState != 0;
      if (!pane->DockToFrameWindow(pane->m_dwRecentAlignment)) {
        // The side is not allowed here any more: the first side that is.
        for (DWORD a : {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM})
          if (pane->DockToFrameWindow(a)) break;
      }
      if (pinned) pane->SetAutoHideMode(TRUE);
    }
    placed.push_back(pane);
  }
  for (size_t i = 0; i < units.size(); ++i)
    if (!visible[i] && !units[i]->m_nPinState) units[i]->ShowControlBar(FALSE, FALSE, FALSE);
  RecalcLayout();
  return TRUE;
}
