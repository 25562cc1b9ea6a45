#include "app/chrome/creader_docklayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "app/chrome/docking/creader_panelsink.h"
#include "app/chrome/docking/ireader_panelcallback.h"
#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/images/reader_bitmaps.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_image_list.h"
#include "platform/kit/kit_ole.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_paint.h"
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

// Docking on the frame: a container frame takes every side the layout
// allows, other frames only the left.
void EnableFrameDocking(HWND frame, DWORD alignment) {
  FwWnd* wnd = FwWnd::FromHandlePermanent(frame);
  if (auto* container = FwDynamicDowncast<KitOleCntrFrameWnd>(wnd)) {
    container->EnableDocking(alignment);
  } else if (auto* plain = FwDynamicDowncast<KitFrameWnd>(wnd)) {
    plain->EnableDocking(CBRS_ALIGN_LEFT);
  } else if (auto* mdi = FwDynamicDowncast<KitMDIFrameWnd>(wnd)) {
    mdi->EnableDocking(CBRS_ALIGN_LEFT);
  } else if (auto* child = FwDynamicDowncast<KitMDIChildWnd>(wnd)) {
    child->EnableDocking(CBRS_ALIGN_LEFT);
  }
}

// The panes leader's saved group takes, by saved index from 1 to the
// group's saved size, the first pane in list order for an index. A
// frame with fewer panes than the saved layout still finds the later
// indices, and a hand-edited size of two billion costs one pass.
std::vector<CKL_DockingControlBar*> SavedTabsOf(const std::vector<CKL_DockingControlBar*>& panes,
                                                const CKL_DockingControlBar& leader) {
  std::vector<CKL_DockingControlBar*> tabs;
  for (CKL_DockingControlBar* pane : panes)
    if (pane->m_nRestoredGroupId == leader.m_nRestoredGroupId && pane->m_nRestoredIndex >= 1 &&
        pane->m_nRestoredIndex <= leader.m_nRestoredCount)
      tabs.push_back(pane);
  const auto by_index = [](const CKL_DockingControlBar* a, const CKL_DockingControlBar* b) {
    return a->m_nRestoredIndex < b->m_nRestoredIndex;
  };
  std::stable_sort(tabs.begin(), tabs.end(), by_index);
  const auto same_index = [](const CKL_DockingControlBar* a, const CKL_DockingControlBar* b) {
    return a->m_nRestoredIndex == b->m_nRestoredIndex;
  };
  tabs.erase(std::unique(tabs.begin(), tabs.end(), same_index), tabs.end());
  return tabs;
}

// Attaches pane to target as a tab without changing the group's active
// tab. A pane new to the layout, docked, joins as an inactive tab, placed
// where its tab shows it but not shown; one the user had placed, or one
// joining a floating group, is activated and the active tab chosen again,
// as before, so that its panel hears of the activation as it always did.
KitTabbedPane* AttachInactive(KitDockingPane* pane, KitDockingPane* target) {
  KitTabbedPane* group = FwDynamicDowncast<KitTabbedPane>(target);
  if (!group) group = target->GetParentTabbedPane();
  KitDockingPane* active = group ? group->GetActivePane() : target;
  const bool quiet = !pane->m_bPlaced && !pane->IsFloating() && !target->IsFloating() &&
                     !(group && group->IsFloating());
  KitTabbedPane* joined = pane->AttachToTabWnd(target, 3, quiet ? FALSE : TRUE);
  if (joined && active) {
    if (KitTabWnd* tabs = joined->GetUnderlyingWindow()) {
      const int index = tabs->GetTabFromHwnd(active->m_hWnd);
      if (index >= 0) tabs->SetActiveTab(index);
    }
  }
  return joined;
}

// The group a pane shows in, or the pane itself outside one.
KitDockingPane* Holder(KitDockingPane* pane) {
  KitTabbedPane* group = pane->GetParentTabbedPane();
  return group ? static_cast<KitDockingPane*>(group) : pane;
}

bool IsHorizontalHolder(const KitDockingPane* holder) {
  return (holder->GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0 &&
         !holder->IsFloating();
}

// Where a pane saved floating floats again. A frame too small to see or
// take hold of (the empty rectangle of a record that lost its value) gets
// the pane's default size at its corner, kept on the work area.
RECT UsableFloatRect(const KitDockingPane& pane) {
  RECT r = pane.m_rectRecentFloat;
  SIZE least{};
  pane.GetMinSize(least);
  if (r.right - r.left >= least.cx && r.bottom - r.top >= least.cy) return r;
  r.right = r.left + std::max(pane.m_sizeDefaultPane.cx, least.cx);
  r.bottom = r.top + std::max(pane.m_sizeDefaultPane.cy, least.cy);
  KitClampRectToWorkArea(r, GetSystemMetrics(SM_CYSMCAPTION));
  return r;
}

// A new top-down 32-bit DIB section of width x height with its pixels.
HBITMAP MakeStripBitmap(int width, int height, void** bits) {
  BITMAPINFO info = plat::TopDown32BitmapInfo(width, height);
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The 24 x 24 premultiplied pixels of a 32-bit picture; empty when it is
// not one.
std::vector<uint32_t> IconPixels(const CKL_DIBSource* icon) {
  std::vector<uint32_t> pixels;
  if (!icon || icon->GetBPP() != 32) return pixels;
  std::unique_ptr<CKL_Bitmap> scaled;
  if (icon->GetWidth() != kReaderPanelIconSize || icon->GetHeight() != kReaderPanelIconSize) {
    scaled = Reader_ScaleBitmapTo24(icon);
    if (!scaled || scaled->GetBPP() != 32) return pixels;
    icon = scaled.get();
  }
  HBITMAP dib = Reader_CreateDIBSection(icon);
  if (!dib) return pixels;
  Reader_PremultiplyAlpha(dib, true);
  DIBSECTION ds{};
  if (GetObjectW(dib, sizeof(ds), &ds) >= static_cast<int>(sizeof(BITMAP)) && ds.dsBm.bmBits &&
      ds.dsBm.bmWidth == kReaderPanelIconSize && ds.dsBm.bmHeight == kReaderPanelIconSize &&
      ds.dsBm.bmBitsPixel == 32) {
    pixels.resize(static_cast<size_t>(kReaderPanelIconSize) * kReaderPanelIconSize);
    const auto* row = static_cast<const unsigned char*>(ds.dsBm.bmBits);
    for (int y = 0; y < kReaderPanelIconSize; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * kReaderPanelIconSize],
                  row + static_cast<ptrdiff_t>(y) * ds.dsBm.bmWidthBytes,
                  kReaderPanelIconSize * sizeof(uint32_t));
  }
  DeleteObject(dib);
  return pixels;
}

}  // namespace creader_docklayout

CReader_DockLayout::CReader_DockLayout(HWND frame)
    : frame_(frame), images_(std::make_unique<KitImageList>()) {
  images_->SetImageSize(SIZE{kReaderPanelIconSize, kReaderPanelIconSize});
  images_->SetTransparentColor(kReaderPanelIconTransparent);
}

int CReader_DockLayout::AddIcon(const CKL_DIBSource* icon) {
  const std::vector<uint32_t> cell = creader_docklayout::IconPixels(icon);
  if (cell.empty()) return -1;
  const int index = static_cast<int>(icon_pixels_.size() / cell.size());
  icon_pixels_.insert(icon_pixels_.end(), cell.begin(), cell.end());
  if (icon_batch_ > 0) {
    icons_pending_ = true;
    return index;
  }
  RebuildImageList();
  if (images_->GetCount() <= index) {
    icon_pixels_.resize(icon_pixels_.size() - cell.size());
    RebuildImageList();
    return -1;
  }
  return index;
}

void CReader_DockLayout::EndIconBatch() {
  if (icon_batch_ == 0 || --icon_batch_ > 0 || !icons_pending_) return;
  icons_pending_ = false;
  RebuildImageList();
  const size_t cell = static_cast<size_t>(kReaderPanelIconSize) * kReaderPanelIconSize;
  const int held = images_->GetCount();
  if (static_cast<size_t>(held) * cell >= icon_pixels_.size()) return;
  // The list could not be made with every cell: the panes whose cell it
  // lacks go without an icon.
  for (const auto& entry : bars_)
    if (auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second))
      if (pane->m_nImageIndex >= held) pane->m_nImageIndex = -1;
  icon_pixels_.resize(static_cast<size_t>(held) * cell);
  RebuildImageList();
}

CKL_DockingControlBar* CReader_DockLayout::MakePane(FwWnd* parent, const CKL_WideString& caption,
                                                    UINT id) {
  if (!parent || !parent->m_hWnd) return nullptr;
  auto* pane = new CKL_DockingControlBar;  // deletes itself with its window
  if (!pane->Create(static_cast<const char16_t*>(caption), parent, SIZE{250, 250}, TRUE, id)) {
    if (!pane->m_hWnd) delete pane;
    return nullptr;
  }
  return pane;
}

CKL_DockingControlBar* CReader_DockLayout::AddBar(FwFrameWnd* frame,
                                                  const CKL_WideString& caption) {
  CKL_DockingControlBar* pane = MakePane(frame, caption, kReaderPanelPaneId);
  if (!pane) return nullptr;
  pane->EnableDocking(alignment_);
  bars_.emplace_back(std::string(), pane);
  kit_shown_.push_back(1);
  return pane;
}

int CReader_DockLayout::ConfigureBar(const CReader_PanelDesc& desc, int index) {
  if (index < 0 || index >= GetBarCount()) return 0;
  auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(bars_[static_cast<size_t>(index)].second);
  if (!pane) return 0;
  pane->SetPanel(desc.panelWindow, desc.title, desc.caption, desc.name, desc.tabLocation, nullptr,
                 desc.callback);
  pane->SetBottomGroup(desc.bottomGroup != 0);
  if (desc.icon) pane->m_nImageIndex = AddIcon(desc.icon);
  bars_[static_cast<size_t>(index)].first = static_cast<const char*>(desc.name);
  return 1;
}

HWND CReader_DockLayout::AddPanel(const CKL_WideString& title, const CKL_WideString& caption,
                                  const CKL_ByteString& name, const CKL_DIBSource* icon) {
  const std::string key(static_cast<const char*>(name));
  KitDockingPane* pane = FindBar(key);
  if (!pane) {
    CKL_DockingControlBar* made =
        MakePane(FwWnd::FromHandlePermanent(frame_), caption, kReaderPanelPaneId);
    if (!made) return nullptr;
    bars_.insert(bars_.begin(), {key, made});
    kit_shown_.insert(kit_shown_.begin(), 1);
    made->EnableDocking(alignment_);
    made->SetPanel(nullptr, title, caption, name, kReaderTabLocationPanelStrip, nullptr, nullptr);
    if (icon) made->m_nImageIndex = AddIcon(icon);
    pane = made;
  }
  pane->m_dwStyle = (pane->m_dwStyle & ~CBRS_ALIGN_ANY) | (alignment_ & CBRS_ALIGN_ANY);
  return pane->m_hWnd;
}

HWND CReader_DockLayout::GetPanelWindow(const CKL_ByteString& name) {
  const std::string key(static_cast<const char*>(name));
  if (KitDockingPane* pane = FindBar(key)) return pane->m_hWnd;
  if (!frame_) return nullptr;
  CKL_DockingControlBar* made = MakePane(FwWnd::FromHandlePermanent(frame_), CKL_WideString(), 0);
  if (!made) return nullptr;
  made->SetPanel(nullptr, CKL_WideString(), CKL_WideString(), name, tab_location_, nullptr,
                 nullptr);
  bars_.insert(bars_.begin(), {key, made});
  kit_shown_.insert(kit_shown_.begin(), 1);
  return made->m_hWnd;
}

void CReader_DockLayout::ShowAll(int show) {
  if (!frame_ || bars_.empty()) return;
  LockWindowUpdate(frame_);
  const BOOL on = show ? TRUE : FALSE;
  for (size_t i = 0; i < bars_.size(); ++i) {
    KitDockingPane* pane = bars_[i].second;
    KitTabbedPane* group = pane->GetParentTabbedPane();
    if (!group) {
      pane->ShowControlBar(on, TRUE, TRUE);
      if (on) NotifyPaneShown(pane);
      continue;
    }
    if ((group->IsWindowVisible() ? TRUE : FALSE) == on) continue;
    for (size_t j = 0; j < bars_.size(); ++j)
      if (bars_[j].second->GetParentTabbedPane() == group) ShownFlag(j) = 1;
    group->ShowControlBar(on, TRUE, FALSE);
  }
  // In place the layout's frame is the in-place frame (SetDockSite).
  if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(frame_)))
    frame->RecalcLayout();
  LockWindowUpdate(nullptr);
}

void CReader_DockLayout::ShowPanel(const CKL_ByteString& name, int show) {
  KitDockingPane* pane = FindBar(std::string(static_cast<const char*>(name)));
  if (!pane) return;
  KitTabbedPane* group = pane->GetParentTabbedPane();
  if (!show) {
    if (group && group->IsDocked()) CollapseTabbedBar(group);
    return;
  }
  if (!group) {
    pane->ShowControlBar(TRUE, FALSE, TRUE);
    NotifyPaneShown(pane);
    return;
  }
  group->ShowControlBar(TRUE, FALSE, FALSE);
  group->ShowPaneTab(pane, TRUE);
  KitTabWnd* tabs = group->GetUnderlyingWindow();
  const int index = tabs ? tabs->GetTabFromHwnd(pane->m_hWnd) : -1;
  auto* program_group = FwDynamicDowncast<CKL_TabbedControlBar>(group);
  if (program_group) program_group->SetLayout(this);
  if (program_group && pane->IsBottomGroup()) {
    // A lower-group tab only tells its panel; the strip keeps its page.
    program_group->Expand(pane, 1);
  } else if (program_group && group->IsCollapsed()) {
    // The group expands to its remembered tab; the pane asked for is the
    // one that shows.
    if (CPanelTabWnd* panel_tabs = program_group->GetPanelTabs())
      panel_tabs->m_nRememberedTab = index;
    program_group->Expand(nullptr, 0);
  } else if (tabs && index >= 0) {
    tabs->SetActiveTab(index);
  }
  group->AdjustLayout();
}

namespace {

// The layouts between Init and their end; a handful at most.
std::vector<CReader_DockLayout*>& LiveLayouts() {
  static std::vector<CReader_DockLayout*> layouts;
  return layouts;
}

}  // namespace

CReader_DockLayout::~CReader_DockLayout() {
  // The groups it placed may outlive it (their windows go with the frame's).
  CKL_TabbedControlBar::ReplaceLayout(this, nullptr);
  std::vector<CReader_DockLayout*>& live = LiveLayouts();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

CReader_DockLayout* CReader_DockLayout::ForWindow(HWND window) {
  for (HWND w = window; w; w = ::GetParent(w))
    for (CReader_DockLayout* layout : LiveLayouts())
      if (layout->frame_ == w) return layout;
  return nullptr;
}

void CReader_DockLayout::AddBar(const std::string& name, KitDockingPane* bar) {
  if (!bar) return;
  for (auto& entry : bars_) {
    if (entry.first == name) {
      entry.second = bar;
      return;
    }
  }
  bars_.emplace_back(name, bar);
  kit_shown_.push_back(1);
}

void CReader_DockLayout::RemoveBar(KitDockingPane* bar) {
  for (size_t i = bars_.size(); i-- > 0;) {
    if (bars_[i].second != bar) continue;
    bars_.erase(bars_.begin() + static_cast<std::ptrdiff_t>(i));
    kit_shown_.erase(kit_shown_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

KitDockingPane* CReader_DockLayout::FindBar(const std::string& name) const {
  for (const auto& entry : bars_) {
    if (entry.first == name) return entry.second;
  }
  return nullptr;
}

bool CReader_DockLayout::ShowBar(const std::string& name, bool show) {
  if (!FindBar(name)) return false;
  ShowPanel(CKL_ByteString(name.c_str()), show ? 1 : 0);
  return true;
}

int& CReader_DockLayout::ShownFlag(size_t index) {
  if (auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(bars_[index].second))
    return pane->m_bShown;
  return kit_shown_[index];
}

void CReader_DockLayout::ShowBars(bool show, bool recalc) {
  if (bars_.empty()) return;
  // Every layout pane that is a tab of group.
  auto set_group_flags = [this](const KitTabbedPane* group, int value) {
    for (size_t j = 0; j < bars_.size(); ++j)
      if (bars_[j].second->GetParentTabbedPane() == group) ShownFlag(j) = value;
  };
  for (size_t i = 0; i < bars_.size(); ++i) {
    KitDockingPane* pane = bars_[i].second;
    KitTabbedPane* group = pane->GetParentTabbedPane();
    if (!show) {
      if (group) {
        if (!group->IsWindowVisible()) continue;
        set_group_flags(group, 0);
        group->ShowControlBar(FALSE, TRUE, FALSE);
      } else if (pane->IsWindowVisible()) {
        // A pane that was hidden already is not one this hide took away,
        // so the next show leaves it hidden.
        pane->ShowControlBar(FALSE, TRUE, FALSE);
        ShownFlag(i) = 0;
      }
      continue;
    }
    if (ShownFlag(i) != 0) continue;
    if (group) {
      if (group->IsWindowVisible()) continue;
      set_group_flags(group, 1);
      group->ShowControlBar(TRUE, TRUE, FALSE);
    } else {
      pane->ShowControlBar(TRUE, TRUE, FALSE);
      ShownFlag(i) = 1;
    }
  }
  if (recalc) {
    if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(frame_)))
      frame->RecalcLayout();
  }
}

int CReader_DockLayout::Init(HWND frame, int tab_location, DWORD alignment,
                             CReader_PanelSink* sink) {
  frame_ = frame;
  tab_location_ = tab_location;
  alignment_ = alignment;
  sink_ = sink;
  std::vector<CReader_DockLayout*>& live = LiveLayouts();
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
  return 1;
}

int CReader_DockLayout::AreAllHidden() const {
  for (const auto& entry : bars_)
    if (entry.second->m_hWnd && entry.second->IsWindowVisible()) return 0;
  return 1;
}

int CReader_DockLayout::IsAnyFloating() const {
  for (const auto& entry : bars_) {
    const KitTabbedPane* group = entry.second->GetParentTabbedPane();
    if (entry.second->IsFloating() || (group && group->IsFloating())) return 1;
  }
  return 0;
}

int CReader_DockLayout::IsPanelHidden(const std::string& name) const {
  const KitDockingPane* pane = FindBar(name);
  if (!pane || !pane->m_hWnd || !pane->IsWindowVisible()) return 1;
  const KitTabbedPane* group = pane->GetParentTabbedPane();
  if (pane->IsFloating() || (group && group->IsFloating())) return 0;
  return group && !group->IsCollapsed() ? 0 : 1;
}

void CReader_DockLayout::SetPanelTexts(const std::string& name, const CKL_WideString& caption,
                                       const CKL_WideString& title) {
  if (auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(FindBar(name)))
    pane->SetTexts(caption, title);
}

KitTabbedPane* CReader_DockLayout::FindDockedGroup(DWORD mask) const {
  for (const auto& entry : bars_) {
    KitTabbedPane* group = entry.second->GetParentTabbedPane();
    if (group && group->IsDocked() && (group->GetCurrentAlignment() & mask)) return group;
  }
  return nullptr;
}

KitTabbedPane* CReader_DockLayout::FindHorizontalDockedGroup() const {
  for (const auto& entry : bars_) {
    KitTabbedPane* group = entry.second->GetParentTabbedPane();
    if (group && group->IsDocked() &&
        (group->GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)))
      return group;
  }
  return nullptr;
}

void CReader_DockLayout::OnMiniFrameDoubleClick(KitTabbedPane* group) {
  if (!group || !group->m_hWnd) return;
  KitTabbedPane* left = FindDockedGroup(CBRS_ALIGN_LEFT);
  if (left && left != group) {
    group->AttachToTabWnd(left, kKitDockMethodStandard);
    return;
  }
  if (left == group && group->IsDocked()) return;
  if (!group->DockToFrameWindow(CBRS_ALIGN_LEFT)) return;
  AdoptGroup(group);
  CollapseTabbedBar(group);
}

void CReader_DockLayout::NotifyPanelActivated(CReader_PanelInfo* info) {
  if (!info) return;
  if (info->callback)
    info->callback->OnPanelActivated();
  else if (sink_)
    sink_->OnPanelActivated(info->name);
  info->activatedOnce = 1;
}

void CReader_DockLayout::NotifyPaneShown(KitDockingPane* pane) {
  auto* own = FwDynamicDowncast<CKL_DockingControlBar>(pane);
  CReader_PanelInfo* info = own ? own->GetPanelInfo() : nullptr;
  if (info && info->callback) info->callback->OnPaneShown();
}

void CReader_DockLayout::NotifyPanelArea(const CKL_ByteString& name, const RECT& rect) {
  if (!sink_ || !frame_ || !KitDockManager::FromFrame(frame_)) return;
  sink_->OnPanelArea(name, rect.left, rect.top, rect.right, rect.bottom, frame_);
}

void CReader_DockLayout::AdoptGroup(KitTabbedPane* tabbed) {
  if (auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(tabbed)) group->SetLayout(this);
}

void CReader_DockLayout::CollapseTabbedBar(KitTabbedPane* tabbed) {
  auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(tabbed);
  if (!group) {
    tabbed->ShowControlBar(FALSE, FALSE, FALSE);
    return;
  }
  group->SetLayout(this);
  group->Collapse(0);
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
  // An entry recorded without panels has no layout to give back.
  if (!found || found->Panels.empty()) return LoadLayoutFromRegistry();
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
  // The history is as user-editable as the hive: a negative size is unknown.
  left_width_ = std::max(found->LeftWidth, 0);
  bottom_height_ = std::max(found->BottomHeight, 0);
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

void CReader_DockLayout::AttachGroup(KitTabbedPane* group, KitDockingPane* target) {
  if (!group || !target || group == target) return;
  // The group may go away with its last tab.
  for (KitDockingPane* tab : group->GetPanes())
    AdoptGroup(creader_docklayout::AttachInactive(tab, target));
}

void CReader_DockLayout::DockAll() {
  namespace d = creader_docklayout;
  if (bars_.empty() || !frame_) return;
  d::EnableFrameDocking(frame_, alignment_);
  KitDockingPane* first = bars_.front().second;
  KitTabbedPane* first_group = first->GetParentTabbedPane();
  if (!first_group || !first_group->IsDocked()) {
    KitDockingPane* holder = first_group && first_group->IsFloating() ? first_group : first;
    holder->DockToFrameWindow(CBRS_ALIGN_LEFT);
  }
  for (size_t i = 1; i < bars_.size(); ++i) {
    KitDockingPane* pane = bars_[i].second;
    KitTabbedPane* group = pane->GetParentTabbedPane();
    if (!group) {
      AdoptGroup(d::AttachInactive(pane, first));
    } else if (group != first->GetParentTabbedPane()) {
      AttachGroup(group, first);
    }
  }
  for (const auto& entry : bars_) {
    entry.second->EnableDocking(alignment_);
    entry.second->m_bPlaced = TRUE;
  }
  if (KitTabbedPane* common = bars_.back().second->GetParentTabbedPane()) {
    CollapseTabbedBar(common);
    common->ShowControlBar(TRUE, FALSE, FALSE);
  }
  applied_ = 1;
}

void CReader_DockLayout::GatherPanels() {
  namespace d = creader_docklayout;
  if (bars_.empty()) return;
  KitTabbedPane* target = FindDockedGroup(CBRS_ALIGN_LEFT);
  size_t start = 0;
  if (!target) {
    KitDockingPane* first = bars_.front().second;
    d::Holder(first)->DockToFrameWindow(CBRS_ALIGN_LEFT);
    if (auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(first)) ConvertToTabbed(pane);
    target = first->GetParentTabbedPane();
    if (!target) return;
    AdoptGroup(target);
    start = 1;
  }
  if (!target->IsCollapsed()) CollapseTabbedBar(target);
  const RECT parked{0, 0, 250, 250};
  for (size_t i = start; i < bars_.size(); ++i) {
    KitDockingPane* pane = bars_[i].second;
    KitTabbedPane* group = pane->GetParentTabbedPane();
    if (group == target) continue;
    KitDockingPane* holder = d::Holder(pane);
    if (!holder->m_hWnd || !holder->IsWindowVisible()) continue;
    if (d::IsHorizontalHolder(holder)) holder->FloatControlBar(parked, 4);
    if (group) {
      for (KitDockingPane* tab : group->GetPanes()) AdoptGroup(tab->AttachToTabWnd(target, 5));
    } else {
      AdoptGroup(pane->AttachToTabWnd(target, 5));
    }
  }
  if (!target->IsWindowVisible()) target->ShowControlBar(TRUE, FALSE, FALSE);
}

void CReader_DockLayout::CollapsePanels() {
  for (const auto& entry : bars_) {
    auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second);
    if (!pane) continue;
    KitTabbedPane* group = pane->GetParentTabbedPane();
    if (pane->m_bRecentFloating) {
      if (group && group->IsWindowVisible()) group->ShowControlBar(FALSE, FALSE, FALSE);
    } else if (group && (pane->GetCurrentAlignment() & CBRS_ALIGN_ANY) == CBRS_ALIGN_LEFT) {
      CollapseTabbedBar(group);
    }
  }
}

void CReader_DockLayout::ExpandTabbedBar(KitTabbedPane* tabbed, KitDockingPane* pane) {
  tabbed->ShowControlBar(TRUE, FALSE, FALSE);
  if (auto* group = FwDynamicDowncast<CKL_TabbedControlBar>(tabbed)) {
    group->SetLayout(this);
    if (CPanelTabWnd* tabs = group->GetPanelTabs()) tabs->m_nRememberedTab = -1;
    group->Expand(pane, 0);
    return;
  }
  if (!pane) return;
  if (KitTabWnd* tabs = tabbed->GetUnderlyingWindow()) {
    const int index = tabs->GetTabFromHwnd(pane->m_hWnd);
    if (index >= 0) tabs->SetActiveTab(index);
  }
}

int CReader_DockLayout::ConvertToTabbed(CKL_DockingControlBar* pane) {
  if (!pane || !pane->m_hWnd) return 0;
  if (pane->IsTabbed()) return 1;
  KitTabbedPane* group = pane->CreateTabbedControlBar();
  if (!group) return 0;
  group->TakePlaceOf(pane);
  if (!group->AddTab(pane, TRUE, TRUE, TRUE)) {
    group->DestroyWindow();
    return 0;
  }
  group->EnableDocking(pane->GetEnabledAlignment());
  AdoptGroup(group);
  return 1;
}

void CReader_DockLayout::ApplyLayout(HWND frame, int restored) {
  namespace d = creader_docklayout;
  frame_ = frame;
  d::EnableFrameDocking(frame, alignment_);
  std::vector<CKL_DockingControlBar*> panes;
  for (const auto& entry : bars_)
    if (auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second)) panes.push_back(pane);
  if (panes.empty()) return;

  if (!restored) {
    CKL_DockingControlBar* first = panes.front();
    first->DockToFrameWindow(CBRS_ALIGN_LEFT);
    for (CKL_DockingControlBar* pane : panes) {
      if (pane != first) AdoptGroup(d::AttachInactive(pane, first));
      pane->EnableDocking(alignment_);
      pane->m_bPlaced = TRUE;
    }
    if (KitTabbedPane* common = panes.back()->GetParentTabbedPane()) {
      CollapseTabbedBar(common);
    }
    applied_ = 1;
    return;
  }

  SharedSizes().leftWidth = left_width_;
  SharedSizes().bottomHeight = bottom_height_;
  const bool from_history = restored_from_history_ != 0;
  CKL_DockingControlBar* left_leader = nullptr;
  KitDockingPane* show_at_end = nullptr;
  for (CKL_DockingControlBar* pane : panes) {
    if (!pane->m_bRestoredTabbed || pane->m_nRestoredIndex == 0 || pane->m_nRestoredIndex == 1) {
      CKL_DockingControlBar* leader = pane;
      const DWORD recent_alignment = leader->m_dwRecentAlignment;
      if (leader->m_bRecentFloating) {
        leader->FloatControlBar(d::UsableFloatRect(*leader), 3);
        leader->EnableDocking(alignment_);
      } else if (left_leader) {
        AdoptGroup(d::AttachInactive(leader, left_leader));
      } else {
        leader->DockToFrameWindow(CBRS_ALIGN_LEFT);
        leader->EnableDocking(alignment_);
        if (recent_alignment == CBRS_ALIGN_LEFT) left_leader = leader;
      }
      KitDockingPane* active = nullptr;
      for (CKL_DockingControlBar* tab : d::SavedTabsOf(panes, *leader)) {
        if (tab->m_bRestoredActive && tab->m_bRestoredTabbed) active = tab;
        if (tab != leader) {
          AdoptGroup(d::AttachInactive(tab, leader));
          tab->EnableDocking(alignment_);
        }
      }
      KitTabbedPane* group = leader->GetParentTabbedPane();
      if (leader->IsFloating() || recent_alignment != CBRS_ALIGN_BOTTOM || !from_history) {
        if (leader->IsFloating() && group) {
          if (leader->m_bRecentVisible && from_history)
            ExpandTabbedBar(group, active ? active : leader);
        } else if (!leader->IsFloating()) {
          show_at_end = active;
        }
      } else if (group) {
        ExpandTabbedBar(group, active ? active : leader);
      }
      if (leader->m_nRestoredCount <= 1 && !ConvertToTabbed(leader)) return;
    }
    if (pane->m_bRecentFloating && from_history && pane->m_bRecentVisible)
      pane->ShowControlBar(TRUE, FALSE, FALSE);
    pane->m_bPlaced = TRUE;
  }
  // A pane no saved group takes (its group's record is gone or claims
  // fewer tabs, as after a crash between two panes' saves) joins the left
  // group as on a first run, rather than staying out of every place.
  for (CKL_DockingControlBar* pane : panes) {
    if (pane->GetParentTabbedPane() || pane->IsDocked() || pane->IsFloating() ||
        pane->IsAutoHideMode())
      continue;
    if (left_leader) {
      AdoptGroup(d::AttachInactive(pane, left_leader));
    } else {
      pane->DockToFrameWindow(CBRS_ALIGN_LEFT);
      if (!ConvertToTabbed(pane)) continue;
      left_leader = pane;
    }
    pane->EnableDocking(alignment_);
  }

  if (left_leader) {
    if (KitTabbedPane* group = left_leader->GetParentTabbedPane()) {
      left_leader->ShowControlBar(TRUE, FALSE, FALSE);
      if (from_history && show_at_end)
        ExpandTabbedBar(group, show_at_end);
      else
        CollapseTabbedBar(group);
    }
  }
  applied_ = 1;
}

void CReader_DockLayout::TakeBarsFrom(CReader_DockLayout& other) {
  if (&other == this) return;
  // The panes keep their icons: the other's cells follow this layout's.
  const size_t cell = static_cast<size_t>(kReaderPanelIconSize) * kReaderPanelIconSize;
  const int offset = static_cast<int>(icon_pixels_.size() / cell);
  if (!other.icon_pixels_.empty()) {
    for (const auto& entry : other.bars_)
      if (auto* pane = FwDynamicDowncast<CKL_DockingControlBar>(entry.second))
        if (pane->m_nImageIndex >= 0) pane->m_nImageIndex += offset;
    icon_pixels_.insert(icon_pixels_.end(), other.icon_pixels_.begin(), other.icon_pixels_.end());
    RebuildImageList();
    other.icon_pixels_.clear();
    other.RebuildImageList();
  }
  for (size_t i = 0; i < other.bars_.size(); ++i) {
    bars_.push_back(other.bars_[i]);
    kit_shown_.push_back(other.kit_shown_[i]);
  }
  other.bars_.clear();
  other.kit_shown_.clear();
  CKL_TabbedControlBar::ReplaceLayout(&other, this);
}

void CReader_DockLayout::SetDockSite(HWND frame) {
  auto* site = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(frame));
  if (!site) return;
  frame_ = frame;
  for (const auto& entry : bars_) entry.second->m_pDockSite = site;
}

void CReader_DockLayout::DestroyBars() {
  // The panes delete themselves with their windows; the list lets go first
  // so that nothing here points at them meanwhile.
  std::vector<std::pair<std::string, KitDockingPane*>> bars;
  bars.swap(bars_);
  kit_shown_.clear();
  icon_pixels_.clear();
  RebuildImageList();
  for (const auto& entry : bars)
    if (entry.second->m_hWnd) entry.second->DestroyWindow();
}

void CReader_DockLayout::RebuildImageList() {
  images_->Clear();
  if (!icon_pixels_.empty()) {
    const int rows = static_cast<int>(icon_pixels_.size() / kReaderPanelIconSize);
    void* bits = nullptr;
    if (HBITMAP strip = creader_docklayout::MakeStripBitmap(kReaderPanelIconSize, rows, &bits)) {
      if (bits) {
        std::memcpy(bits, icon_pixels_.data(), icon_pixels_.size() * sizeof(uint32_t));
        images_->Load(strip);
      }
      DeleteObject(strip);
    }
  }
  images_->SetImageSize(SIZE{kReaderPanelIconSize, kReaderPanelIconSize});
  images_->SetTransparentColor(kReaderPanelIconTransparent);
}
