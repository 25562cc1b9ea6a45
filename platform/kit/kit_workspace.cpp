#include "platform/kit/kit_workspace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_system.h"

namespace kit_workspace {

KitWorkspace* g_instance = nullptr;

std::u16string Str(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// The kit bars among the frame's direct children, in z-order.
std::vector<KitControlBar*> FrameBars(FwFrameWnd* frame) {
  std::vector<KitControlBar*> bars;
  for (HWND child = GetWindow(frame->m_hWnd, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (auto* bar = FwDynamicDowncast<KitControlBar>(FwWnd::FromHandlePermanent(child)))
      bars.push_back(bar);
  }
  return bars;
}

// The frame's bars and those floating in frames it owns: a bar that
// floats at exit is saved as floating.
std::vector<KitControlBar*> FrameAndFloatingBars(FwFrameWnd* frame) {
  std::vector<KitControlBar*> bars = FrameBars(frame);
  for (KitControlBar* bar : KitMiniFrame::FloatingBars()) {
    if (!bar || !bar->m_hWnd || FwDynamicDowncast<KitDockingPane>(bar)) continue;
    auto* mini =
        FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(bar->m_hWnd)));
    if (mini && mini->GetDockSiteFrame() == frame &&
        std::find(bars.begin(), bars.end(), bar) == bars.end())
      bars.push_back(bar);
  }
  return bars;
}

}  // namespace kit_workspace

KitWorkspace::KitWorkspace() { kit_workspace::g_instance = this; }

KitWorkspace::~KitWorkspace() {
  if (kit_workspace::g_instance == this) kit_workspace::g_instance = nullptr;
}

KitWorkspace* KitWorkspace::GetInstance() { return kit_workspace::g_instance; }

void KitWorkspace::CleanUp() {
  tooltip_.reset();
  keyboard_.reset();
  context_menu_.reset();
  mouse_.reset();
  KitToolbarImages::ReleaseShared();
  KitVisualManager::SetInstance(nullptr);
  if (kit_workspace::g_instance == this) kit_workspace::g_instance = nullptr;
}

BOOL KitWorkspace::InitMouseManager() {
  if (mouse_) return FALSE;
  mouse_ = std::make_unique<KitMouseManager>();
  return TRUE;
}

BOOL KitWorkspace::InitContextMenuManager() {
  if (context_menu_) return FALSE;
  context_menu_ = std::make_unique<KitContextMenuManager>();
  return TRUE;
}

BOOL KitWorkspace::InitKeyboardManager() {
  if (keyboard_) return FALSE;
  keyboard_ = std::make_unique<KitKeyboardManager>();
  return TRUE;
}

BOOL KitWorkspace::InitTooltipManager(UINT mask, const KitTooltipParams& params) {
  if (!tooltip_) tooltip_ = std::make_unique<KitTooltipManager>();
  tooltip_->SetTooltipParams(mask, params);
  return TRUE;
}

void KitWorkspace::SetDpiAware() { KitGlobalData::Get().OnDpiChanged(); }

void KitWorkspace::SetRegistryBase(const char16_t* base) { base_ = kit_workspace::Str(base); }

std::u16string KitWorkspace::GetRegSectionPath(const char16_t* section,
                                               const char16_t* prefix) const {
  std::u16string path;
  if (prefix && *prefix) {
    path = prefix;
  } else {
    path = u"SOFTWARE\\";
    if (FwApp* app = FwGetApp()) {
      if (!app->m_pszRegistryKey.IsEmpty()) {
        path += static_cast<const char16_t*>(app->m_pszRegistryKey);
        path += u'\\';
      }
      path += static_cast<const char16_t*>(app->m_pszProfileName);
      path += u'\\';
    }
    if (!base_.empty()) path += base_ + u'\\';
  }
  path += kit_workspace::Str(section);
  return path;
}

std::u16string KitGetRegSectionPath(const char16_t* section, const char16_t* prefix) {
  if (KitWorkspace* workspace = KitWorkspace::GetInstance())
    return workspace->GetRegSectionPath(section, prefix);
  KitWorkspace none;  // no base
  std::u16string path = none.GetRegSectionPath(section, prefix);
  return path;
}

void KitClampRectToWorkArea(RECT& rect, LONG strip_height) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info)) return;
  const RECT& work = info.rcWork;
  // The rectangle comes from stored settings: its extent can pass the
  // 32-bit range, so sizes are taken in 64 bits.
  const int64_t full_width = int64_t{rect.right} - rect.left;
  const int64_t full_height = int64_t{rect.bottom} - rect.top;
  // A window hanging partly off the screen on purpose stays where it is as
  // long as its caption strip can still be reached.
  const int64_t strip = std::min<int64_t>(strip_height, full_height);
  if (rect.left >= work.left && rect.right <= work.right && rect.top >= work.top &&
      rect.top + strip <= work.bottom)
    return;
  const LONG width = static_cast<LONG>(std::min<int64_t>(full_width, work.right - work.left));
  const LONG height = static_cast<LONG>(std::min<int64_t>(full_height, work.bottom - work.top));
  const LONG left = std::clamp(rect.left, work.left, work.right - width);
  const LONG top = std::clamp(rect.top, work.top, work.bottom - height);
  rect = RECT{left, top, left + width, top + height};
}

void KitWorkspace::SanitizePlacement(WINDOWPLACEMENT& placement) {
  placement.length = sizeof(WINDOWPLACEMENT);
  placement.flags = 0;
  if (placement.showCmd != SW_SHOWMAXIMIZED) placement.showCmd = SW_SHOWNORMAL;
  KitClampRectToWorkArea(placement.rcNormalPosition, GetSystemMetrics(SM_CYCAPTION));
}

BOOL KitWorkspace::SaveState(FwFrameWnd* frame, const char16_t* prefix) {
  if (!use_registry_ || !frame || !frame->m_hWnd) return FALSE;
  KitRegistry reg(false);
  if (!reg.Open(GetRegSectionPath(u"", prefix).c_str())) return FALSE;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (GetWindowPlacement(frame->m_hWnd, &placement))
    reg.WriteBinary(kKitWindowPlacementValue, reinterpret_cast<const BYTE*>(&placement),
                    sizeof(placement));
  std::vector<uint32_t> ids;
  for (KitControlBar* bar : kit_workspace::FrameAndFloatingBars(frame)) {
    if (bar->SaveState(prefix)) ids.push_back(static_cast<uint32_t>(bar->GetDlgCtrlID()));
  }
  // In id order: the list says which bars saved a key, and the order of
  // the frame's children changes as bars dock and float.
  std::sort(ids.begin(), ids.end());
  KitRegistry summary(false);
  if (!summary.Open(GetRegSectionPath(kKitBarsSummaryKey, prefix).c_str())) return FALSE;
  summary.WriteBinary(kKitBarsSummaryValue, reinterpret_cast<const BYTE*>(ids.data()),
                      ids.size() * sizeof(uint32_t));
  return TRUE;
}

BOOL KitWorkspace::LoadState(FwFrameWnd* frame, const char16_t* prefix) {
  if (!use_registry_ || !frame || !frame->m_hWnd) return FALSE;
  BOOL placed = FALSE;
  KitRegistry reg(true);
  if (reg.Open(GetRegSectionPath(u"", prefix).c_str())) {
    std::vector<BYTE> raw;
    if (reg.ReadBinary(kKitWindowPlacementValue, raw, sizeof(WINDOWPLACEMENT)) &&
        raw.size() == sizeof(WINDOWPLACEMENT)) {
      WINDOWPLACEMENT placement{};
      std::memcpy(&placement, raw.data(), sizeof(placement));
      SanitizePlacement(placement);
      placed = SetWindowPlacement(frame->m_hWnd, &placement);
    }
  }
  KitRegistry summary(true);
  std::vector<BYTE> raw;
  if (summary.Open(GetRegSectionPath(kKitBarsSummaryKey, prefix).c_str()) &&
      summary.ReadBinary(kKitBarsSummaryValue, raw, kKitMaxSavedBars * sizeof(uint32_t))) {
    std::vector<uint32_t> ids(raw.size() / sizeof(uint32_t));
    std::memcpy(ids.data(), raw.data(), ids.size() * sizeof(uint32_t));
    std::vector<KitControlBar*> floating;
    for (KitControlBar* bar : kit_workspace::FrameAndFloatingBars(frame)) {
      const auto id = static_cast<uint32_t>(bar->GetDlgCtrlID());
      if (std::find(ids.begin(), ids.end(), id) == ids.end() || !bar->LoadState(prefix)) continue;
      if (bar->m_bRecentFloating && !FwDynamicDowncast<KitDockingPane>(bar))
        floating.push_back(bar);
    }
    // A bar saved floating floats again where it was; docked bars keep the
    // places the frame's own layout gave them.
    KitDockManager* docks = KitDockManager::FromFrame(frame->m_hWnd);
    if (docks && !floating.empty()) docks->RestoreBarPlaces(floating);
    frame->RecalcLayout();
  }
  return placed;
}
