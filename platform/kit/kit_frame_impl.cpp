#include "platform/kit/kit_frame_impl.h"

#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_dock_manager.h"

namespace kit_frame_impl {

struct Edge {
  DWORD alignment;
  UINT id;
  int slot;
};
// The edges in the order their dock bars are made (see EnableDocking).
constexpr Edge kEdges[] = {
    {CBRS_ALIGN_TOP, kKitDockBarTop, 0},
    {CBRS_ALIGN_BOTTOM, kKitDockBarBottom, 3},
    {CBRS_ALIGN_LEFT, kKitDockBarLeft, 1},
    {CBRS_ALIGN_RIGHT, kKitDockBarRight, 2},
};

}  // namespace kit_frame_impl

KitFrameImpl::KitFrameImpl(FwFrameWnd* frame) : frame_(frame) {}

KitFrameImpl::~KitFrameImpl() = default;

BOOL KitFrameImpl::EnableDocking(DWORD alignment) {
  using kit_frame_impl::kEdges;
  if (!frame_ || !frame_->m_hWnd) return FALSE;
  // Each dock bar goes to the bottom of the z-order as it is made, and the
  // layout walks children from the top: made in the order top, bottom,
  // left, right, the top and bottom strips are taken before the sides.
  for (const auto& edge : kEdges) {
    if (!(alignment & edge.alignment) || dock_bars_[edge.slot]) continue;
    auto* dock = new KitDockBar;
    if (!dock->CreateDockBar(frame_, edge.alignment, edge.id)) {
      delete dock;
      return FALSE;
    }
    dock_bars_[edge.slot] = dock;
  }
  if (!dock_manager_) dock_manager_ = std::make_unique<KitDockManager>(frame_, this);
  return TRUE;
}

KitDockBar* KitFrameImpl::GetDockBar(UINT id) const {
  for (KitDockBar* dock : dock_bars_)
    if (dock && dock->m_hWnd && static_cast<UINT>(dock->GetDlgCtrlID()) == id) return dock;
  return nullptr;
}

KitDockBar* KitFrameImpl::DockBarFor(DWORD alignment) const {
  for (const auto& edge : kit_frame_impl::kEdges)
    if ((alignment & edge.alignment) && dock_bars_[edge.slot]) return dock_bars_[edge.slot];
  return nullptr;
}

BOOL KitFrameImpl::DockControlBar(KitControlBar* bar, UINT dock_bar_id, const RECT* rect) {
  if (!bar) return FALSE;
  KitDockBar* dock =
      dock_bar_id
          ? GetDockBar(dock_bar_id)
          : DockBarFor(bar->GetEnabledAlignment() ? bar->GetEnabledAlignment() : CBRS_ALIGN_ANY);
  if (!dock) return FALSE;
  int row = -1;
  KitControlBar* before = nullptr;
  if (rect) {
    // The row and the neighbour come from the bars' current places.
    frame_->FlushHeldLayout();
    // A corner before the dock bar's own start (above a top dock bar) asks
    // for a new first row, whatever the bar's row rule.
    RECT own{};
    dock->GetWindowRect(&own);
    const bool before_start =
        dock->IsHorizontalDock() ? rect->top < own.top : rect->left < own.left;
    if (before_start) {
      dock->DockBarInNewRow(bar, 0);
      frame_->DelayRecalcLayout();
      return TRUE;
    }
  }
  if (rect && !bar->m_bExclusiveRow) {
    POINT corner{rect->left, rect->top};
    ScreenToClient(frame_->m_hWnd, &corner);
    row = dock->RowAt(corner);
    if (row >= 0) {
      for (KitControlBar* other : dock->Rows()[row]) {
        if (other->m_bExclusiveRow) {
          row = -1;
          break;
        }
        RECT r{};
        other->GetWindowRect(&r);
        if ((dock->IsHorizontalDock() ? rect->left < r.right : rect->top < r.bottom)) {
          before = other;
          break;
        }
      }
    }
  }
  dock->DockBar(bar, row, before);
  frame_->DelayRecalcLayout();
  return TRUE;
}

BOOL KitFrameImpl::DockControlBarLeftOf(KitControlBar* bar, KitControlBar* other) {
  if (!bar || !other || !other->m_pDockBar || bar == other) return FALSE;
  KitDockBar* dock = other->m_pDockBar;
  dock->RemoveBar(bar);
  dock->DockBar(bar, dock->RowOf(other), other);
  frame_->DelayRecalcLayout();
  return TRUE;
}
