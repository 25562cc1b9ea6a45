#include "platform/kit/kit_control_bar.h"

#include <algorithm>
#include <cstdint>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_system.h"

const FwRuntimeClass KitControlBar::kClass =
    FwRuntimeClassOf<KitControlBar, FwControlBar>("KitControlBar");

void KitControlBar::ShowControlBar(BOOL show, BOOL delay, BOOL activate) {
  (void)activate;
  m_bRecentVisible = show ? TRUE : FALSE;
  if (FwFrameWnd* frame = GetDockingFrame()) {
    frame->ShowControlBar(this, show, delay);
  } else if (m_hWnd) {
    ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
}

SIZE KitControlBar::CalcSize(BOOL vertical) { return CalcFixedLayout(FALSE, !vertical); }

std::u16string KitControlBar::StateKeyName(int index, UINT id) const {
  long number;
  if (index != -1)
    number = index;
  else if (id != UINT(-1))
    number = static_cast<long>(id);
  else
    number = m_hWnd ? GetDlgCtrlID() : 0;
  std::u16string name = kKitBarKeyPrefix;
  for (char c : std::to_string(number)) name += static_cast<char16_t>(c);
  return name;
}

std::u16string KitControlBar::StatePath(const char16_t* prefix, int index, UINT id) const {
  return KitGetRegSectionPath(StateKeyName(index, id).c_str(), prefix);
}

void KitControlBar::ReadStateValues(KitRegistry& reg) {
  int id = 0;
  reg.Read(kKitBarValueId, id);
  reg.Read(kKitBarValueRectRecentFloat, m_rectRecentFloat);
  reg.Read(kKitBarValueRectRecentDocked, m_rectRecentDocked);
  reg.Read(kKitBarValueRecentFrameAlignment, m_dwRecentAlignment);
  reg.Read(kKitBarValueRecentRowIndex, m_nRecentRowIndex);
  int flag = m_bRecentFloating;
  if (reg.Read(kKitBarValueIsFloating, flag)) m_bRecentFloating = flag != 0;
  reg.Read(kKitBarValueMRUWidth, m_nMRUWidth);
  reg.Read(kKitBarValuePinState, m_nPinState);
  flag = m_bRecentVisible;
  if (reg.Read(kKitBarValueIsVisible, flag)) m_bRecentVisible = flag != 0;
  flag = m_bIsDefaultLayout;
  if (reg.Read(kKitBarValueIsDefaultLayout, flag)) m_bIsDefaultLayout = flag != 0;
}

void KitControlBar::WriteStateValues(KitRegistry& reg) {
  reg.Write(kKitBarValueId, m_hWnd ? GetDlgCtrlID() : 0);
  reg.Write(kKitBarValueRectRecentFloat, m_rectRecentFloat);
  reg.Write(kKitBarValueRectRecentDocked, m_rectRecentDocked);
  reg.Write(kKitBarValueRecentFrameAlignment, m_dwRecentAlignment);
  reg.Write(kKitBarValueRecentRowIndex, m_nRecentRowIndex);
  reg.Write(kKitBarValueIsFloating, m_bRecentFloating ? 1 : 0);
  reg.Write(kKitBarValueMRUWidth, m_nMRUWidth);
  reg.Write(kKitBarValuePinState, m_nPinState);
  reg.Write(kKitBarValueIsVisible, m_bRecentVisible ? 1 : 0);
  reg.Write(kKitBarValueIsDefaultLayout, m_bIsDefaultLayout ? 1 : 0);
}

void KitControlBar::SanitizeState() {
  // Ordered, sizes bounded, positions bounded with the size kept.
  auto bound = [](RECT& r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    const LONG width =
        static_cast<LONG>(std::min<int64_t>(int64_t{r.right} - r.left, kKitBarMaxExtent));
    const LONG height =
        static_cast<LONG>(std::min<int64_t>(int64_t{r.bottom} - r.top, kKitBarMaxExtent));
    r.left = std::clamp(r.left, -kKitBarMaxExtent, kKitBarMaxExtent);
    r.top = std::clamp(r.top, -kKitBarMaxExtent, kKitBarMaxExtent);
    r.right = r.left + width;
    r.bottom = r.top + height;
  };
  bound(m_rectRecentDocked);
  bound(m_rectRecentFloat);
  if (m_rectRecentFloat.right > m_rectRecentFloat.left)
    KitClampRectToWorkArea(m_rectRecentFloat, GetSystemMetrics(SM_CYSMCAPTION));
  switch (m_dwRecentAlignment) {
    case CBRS_ALIGN_LEFT:
    case CBRS_ALIGN_TOP:
    case CBRS_ALIGN_RIGHT:
    case CBRS_ALIGN_BOTTOM:
      break;
    default:
      m_dwRecentAlignment = CBRS_ALIGN_TOP;
  }
  m_nRecentRowIndex = std::clamp(m_nRecentRowIndex, 0, kKitBarMaxRowIndex);
  m_nMRUWidth = std::clamp(m_nMRUWidth, 0, static_cast<int>(kKitBarMaxExtent));
  m_nPinState = m_nPinState ? 1 : 0;
}

BOOL KitControlBar::LoadState(const char16_t* prefix, int index, UINT id) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (workspace && !workspace->IsUsingRegistry()) return FALSE;
  KitRegistry reg(true);
  if (!reg.Open(StatePath(prefix, index, id).c_str())) return FALSE;
  ReadStateValues(reg);
  SanitizeState();
  m_bStateLoaded = TRUE;
  m_bPlaced = TRUE;
  // A docked bar takes its alignment back; the frame lays it out.
  if (!m_bRecentFloating) m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | m_dwRecentAlignment;
  if (m_hWnd && !m_bRecentVisible != !IsWindowVisible())
    ShowWindow(m_bRecentVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
  return TRUE;
}

BOOL KitControlBar::SaveState(const char16_t* prefix, int index, UINT id) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (workspace && !workspace->IsUsingRegistry()) return FALSE;
  KitRegistry reg(false);
  if (!reg.Open(StatePath(prefix, index, id).c_str())) return FALSE;
  if (m_hWnd) {
    m_bRecentVisible = IsWindowVisible();
    // Where the bar is now: a bar in a floating frame saves the frame's
    // place, a docked one its row (the frame's layout may have moved it
    // since it was docked).
    HWND parent = ::GetParent(m_hWnd);
    if (FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(parent))) {
      m_bRecentFloating = TRUE;
      ::GetWindowRect(parent, &m_rectRecentFloat);
      m_bRecentVisible = m_bRecentVisible && ::IsWindowVisible(parent);
    } else if (m_pDockBar) {
      m_bRecentFloating = FALSE;
      m_nRecentRowIndex = std::max(m_pDockBar->RowOf(this), 0);
    }
    if (!m_bRecentFloating) {
      m_dwRecentAlignment = m_dwStyle & CBRS_ALIGN_ANY;
      if (m_dwRecentAlignment == 0) m_dwRecentAlignment = CBRS_ALIGN_TOP;
    }
    // A hidden bar whose state was loaded keeps the docked place it was
    // given: its hidden window takes no part in layouts, so where it lies
    // says nothing.
    if (!m_bRecentFloating && !(m_bStateLoaded && !m_bRecentVisible)) {
      RECT r{};
      GetWindowRect(&r);
      if (HWND parent = ::GetParent(m_hWnd))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
      m_rectRecentDocked = r;
    }
  }
  WriteStateValues(reg);
  return TRUE;
}

LRESULT KitControlBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  if (m_pDockBar) return 0;
  return FwControlBar::OnSizeParent(wParam, lParam);
}

void KitControlBar::PostNcDestroy() {
  if (m_pDockBar) m_pDockBar->RemoveBar(this);
  FwControlBar::PostNcDestroy();
}

void KitRestoreBarRow(const FwBarPlace& place) {
  if (place.row < 0) return;
  if (auto* bar = FwDynamicDowncast<KitControlBar>(FwWnd::FromHandlePermanent(place.bar)))
    bar->m_nRecentRowIndex = place.row;
}
