#include "platform/kit/kit_dock_bar.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_visual_manager.h"

const FwRuntimeClass KitDockBar::kClass = FwRuntimeClassOf<KitDockBar, FwControlBar>("KitDockBar");

BOOL KitDockBar::CreateDockBar(FwWnd* frame, DWORD alignment, UINT id) {
  m_dwStyle = alignment & CBRS_ALIGN_ANY;
  m_bAutoDelete = TRUE;
  if (!FwRegisterControlBarClass() ||
      !CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                RECT{0, 0, 0, 0}, frame->m_hWnd, id))
    return FALSE;
  // Below the frame's children made so far: the layout walks children
  // from the top, so a bar of its own made before docking was enabled (the
  // status bar) takes its strip first and spans the frame.
  SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void KitDockBar::DockBar(KitControlBar* bar, int row, KitControlBar* before) {
  if (!bar) return;
  RemoveBar(bar);
  if (bar->m_pDockBar && bar->m_pDockBar != this) bar->m_pDockBar->RemoveBar(bar);
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    rows_.push_back({bar});
  } else {
    auto& line = rows_[row];
    auto at = std::find(line.begin(), line.end(), before);
    line.insert(at, bar);
  }
  Adopt(bar);
}

void KitDockBar::DockBarInNewRow(KitControlBar* bar, int index) {
  if (!bar) return;
  RemoveBar(bar);
  if (bar->m_pDockBar && bar->m_pDockBar != this) bar->m_pDockBar->RemoveBar(bar);
  index = std::clamp(index, 0, static_cast<int>(rows_.size()));
  rows_.insert(rows_.begin() + index, std::vector<KitControlBar*>{bar});
  Adopt(bar);
}

void KitDockBar::Adopt(KitControlBar* bar) {
  bar->m_pDockBar = this;
  // Above the dock bars, which lie below the frame's other children, so
  // the bar gets its paint and its clicks.
  if (bar->m_hWnd)
    bar->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY);
  bar->m_bRecentFloating = FALSE;
  bar->m_bPlaced = TRUE;
}

void KitDockBar::RemoveBar(KitControlBar* bar) {
  for (auto& line : rows_) line.erase(std::remove(line.begin(), line.end(), bar), line.end());
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const auto& l) { return l.empty(); }),
              rows_.end());
  if (bar && bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
}

int KitDockBar::RowOf(const KitControlBar* bar) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (std::find(rows_[i].begin(), rows_[i].end(), bar) != rows_[i].end())
      return static_cast<int>(i);
  return -1;
}

int KitDockBar::RowAt(POINT frame_point) const {
  RECT own{};
  GetWindowRect(&own);
  if (HWND parent = ::GetParent(m_hWnd))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
  const LONG across = IsHorizontalDock() ? frame_point.y - own.top : frame_point.x - own.left;
  for (size_t i = 0; i < row_spans_.size() && i < rows_.size(); ++i)
    if (across >= row_spans_[i].first && across < row_spans_[i].second) return static_cast<int>(i);
  return -1;
}

LRESULT KitDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<FwSizeParentParams*>(lParam);
  if (!layout) return 0;
  const bool horizontal = IsHorizontalDock();
  RECT& r = layout->rect;
  const LONG length = std::max<LONG>(horizontal ? r.right - r.left : r.bottom - r.top, 0);

  // Each row packs its visible bars along the edge and wraps them onto
  // further lines when they do not fit; a line is as thick as its
  // thickest bar.
  struct Placed {
    KitControlBar* bar;
    LONG along, across, size_along, size_across;
  };
  std::vector<Placed> placed;
  row_spans_.clear();
  LONG thickness = 0;
  for (const auto& line : rows_) {
    const LONG row_start = thickness;
    LONG along = 0, line_thickness = 0;
    for (KitControlBar* bar : line) {
      if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE)) continue;
      const SIZE size = bar->CalcFixedLayout(FALSE, horizontal);
      const LONG size_along = horizontal ? size.cx : size.cy;
      const LONG size_across = horizontal ? size.cy : size.cx;
      if (along > 0 && along + size_along > length) {
        thickness += line_thickness;
        along = 0;
        line_thickness = 0;
      }
      // A bar longer than the whole edge gets the edge (toolbars then
      // overflow behind their customise button).
      const LONG fitted = length > 0 ? std::min(size_along, length - along) : size_along;
      placed.push_back({bar, along, thickness, fitted, size_across});
      along += fitted;
      line_thickness = std::max(line_thickness, size_across);
    }
    thickness += line_thickness;
    row_spans_.emplace_back(row_start, thickness);
  }
  thickness =
      std::min(thickness, std::max<LONG>(horizontal ? r.bottom - r.top : r.right - r.left, 0));

  RECT strip{};
  const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  if (align & CBRS_ALIGN_TOP) {
    strip = {r.left, r.top, r.right, r.top + thickness};
    r.top += thickness;
  } else if (align & CBRS_ALIGN_BOTTOM) {
    strip = {r.left, r.bottom - thickness, r.right, r.bottom};
    r.bottom -= thickness;
  } else if (align & CBRS_ALIGN_LEFT) {
    strip = {r.left, r.top, r.left + thickness, r.bottom};
    r.left += thickness;
  } else {
    strip = {r.right - thickness, r.top, r.right, r.bottom};
    r.right -= thickness;
  }
  if (horizontal) {
    layout->size.cy += thickness;
  } else {
    layout->size.cx += thickness;
  }
  if (!layout->hdwp) {
    if (layout->record) {
      for (const Placed& p : placed) {
        const LONG x = strip.left + (horizontal ? p.along : p.across);
        const LONG y = strip.top + (horizontal ? p.across : p.along);
        const LONG w = horizontal ? p.size_along : p.size_across;
        const LONG h = horizontal ? p.size_across : p.size_along;
        layout->record->push_back(
            FwBarPlace{p.bar->m_hWnd, RECT{x, y, x + w, y + h}, RowOf(p.bar)});
      }
    }
    return 0;
  }
  layout->hdwp =
      DeferWindowPos(layout->hdwp, m_hWnd, nullptr, strip.left, strip.top, strip.right - strip.left,
                     strip.bottom - strip.top, SWP_NOACTIVATE | SWP_NOZORDER);
  for (const Placed& p : placed) {
    const LONG x = strip.left + (horizontal ? p.along : p.across);
    const LONG y = strip.top + (horizontal ? p.across : p.along);
    const LONG w = horizontal ? p.size_along : p.size_across;
    const LONG h = horizontal ? p.size_across : p.size_along;
    if (layout->hdwp)
      layout->hdwp = DeferWindowPos(layout->hdwp, p.bar->m_hWnd, nullptr, x, y, w, h,
                                    SWP_NOACTIVATE | SWP_NOZORDER);
    p.bar->m_nRecentRowIndex = RowOf(p.bar);
  }
  return 0;
}

BOOL KitDockBar::OnEraseBkgnd(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  KitVisualManager::GetInstance()->OnFillDockBarBackground(dc, this, client);
  return TRUE;
}

void KitDockBar::PostNcDestroy() {
  for (auto& line : rows_)
    for (KitControlBar* bar : line)
      if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
  rows_.clear();
  FwControlBar::PostNcDestroy();
}
