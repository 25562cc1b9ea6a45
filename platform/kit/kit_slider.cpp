#include "platform/kit/kit_slider.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitSlider::kClass = FwRuntimeClassOf<KitSlider, FwControlBar>("KitSlider");

BOOL KitSlider::CreateSlider(FwFrameWnd* frame, DWORD alignment) {
  if (!frame || !frame->m_hWnd) return FALSE;
  alignment_ = alignment & CBRS_ALIGN_ANY;
  m_dwStyle = alignment_;
  m_bAutoDelete = TRUE;
  if (!FwRegisterControlBarClass() ||
      !CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                RECT{0, 0, 0, 0}, frame->m_hWnd, 0))
    return FALSE;
  SetDockSite(frame);
  return TRUE;
}

BOOL KitSlider::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~WS_BORDER;
  return FwControlBar::PreCreateWindow(cs);
}

void KitSlider::SetDockSite(FwWnd* site) {
  dock_site_ = FwDynamicDowncast<FwFrameWnd>(site);
  if (!dock_site_ && site && site->m_hWnd) dock_site_ = FwGetParentFrame(site->m_hWnd);
}

void KitSlider::SetSize(LONG size) { size_ = std::clamp<LONG>(size, 0, 16384); }

void KitSlider::AddBar(KitDockingPane* pane, int index) {
  if (!pane) return;
  RemoveBar(pane);
  if (index < 0 || index > static_cast<int>(bars_.size())) {
    bars_.push_back(pane);
  } else {
    bars_.insert(bars_.begin() + index, pane);
  }
}

void KitSlider::RemoveBar(KitDockingPane* pane) {
  bars_.erase(std::remove(bars_.begin(), bars_.end(), pane), bars_.end());
}

void KitSlider::ReplaceBar(KitDockingPane* old_pane, KitDockingPane* new_pane) {
  std::replace(bars_.begin(), bars_.end(), old_pane, new_pane);
}

int KitSlider::IndexOf(const KitDockingPane* pane) const {
  auto at = std::find(bars_.begin(), bars_.end(), pane);
  return at == bars_.end() ? -1 : static_cast<int>(at - bars_.begin());
}

BOOL KitSlider::HasVisibleBars() const {
  for (KitDockingPane* pane : bars_)
    if (pane->m_hWnd && (pane->GetStyle() & WS_VISIBLE)) return TRUE;
  return FALSE;
}

LRESULT KitSlider::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<FwSizeParentParams*>(lParam);
  if (!layout) return 0;
  std::vector<KitDockingPane*> shown;
  for (KitDockingPane* pane : bars_)
    if (pane->m_hWnd && (pane->GetStyle() & WS_VISIBLE)) shown.push_back(pane);
  RECT& r = layout->rect;
  const bool horizontal = IsHorizontal();
  const LONG room = std::max<LONG>(horizontal ? r.bottom - r.top : r.right - r.left, 0);
  if (shown.empty()) {
    if (layout->hdwp)
      layout->hdwp = DeferWindowPos(layout->hdwp, m_hWnd, nullptr, 0, 0, 0, 0,
                                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return 0;
  }
  // The strip and the bar never take more than the room left.
  limit_ = std::max<LONG>(room - kWidth, 0);
  const LONG size = std::min(size_, limit_);
  const LONG take = std::min(size + kWidth, room);
  RECT strip = r, bar = r;
  switch (alignment_) {
    case CBRS_ALIGN_LEFT:
      strip.right = r.left + size;
      bar = {strip.right, r.top, r.left + take, r.bottom};
      r.left += take;
      break;
    case CBRS_ALIGN_RIGHT:
      strip.left = r.right - size;
      bar = {r.right - take, r.top, strip.left, r.bottom};
      r.right -= take;
      break;
    case CBRS_ALIGN_TOP:
      strip.bottom = r.top + size;
      bar = {r.left, strip.bottom, r.right, r.top + take};
      r.top += take;
      break;
    default:
      strip.top = r.bottom - size;
      bar = {r.left, r.bottom - take, r.right, strip.top};
      r.bottom -= take;
      break;
  }
  if (horizontal) {
    layout->size.cy += take;
  } else {
    layout->size.cx += take;
  }
  if (!layout->hdwp && !layout->record) return 0;
  if (layout->hdwp)
    layout->hdwp =
        DeferWindowPos(layout->hdwp, m_hWnd, nullptr, bar.left, bar.top, bar.right - bar.left,
                       bar.bottom - bar.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Panes share the strip along the edge: by their own lengths when they
  // have them, the last one taking what is left.
  const LONG length = horizontal ? strip.right - strip.left : strip.bottom - strip.top;
  LONG wanted = 0;
  for (KitDockingPane* pane : shown) wanted += std::max<LONG>(pane->m_nAlongSize, 0);
  LONG at = horizontal ? strip.left : strip.top;
  const LONG end = horizontal ? strip.right : strip.bottom;
  for (size_t i = 0; i < shown.size(); ++i) {
    KitDockingPane* pane = shown[i];
    LONG extent;
    if (i + 1 == shown.size()) {
      extent = end - at;
    } else if (wanted > 0 && pane->m_nAlongSize > 0) {
      extent = static_cast<LONG>(int64_t{length} * pane->m_nAlongSize / wanted);
    } else {
      extent = length / static_cast<LONG>(shown.size());
    }
    extent = std::max<LONG>(0, std::min(extent, end - at));
    const RECT place = horizontal ? RECT{at, strip.top, at + extent, strip.bottom}
                                  : RECT{strip.left, at, strip.right, at + extent};
    if (layout->hdwp)
      layout->hdwp = DeferWindowPos(layout->hdwp, pane->m_hWnd, nullptr, place.left, place.top,
                                    place.right - place.left, place.bottom - place.top,
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    else
      layout->record->push_back(FwBarPlace{pane->m_hWnd, place, -1});
    at += extent;
  }
  return 0;
}

void KitSlider::Move(POINT offset) {
  LONG delta = 0;
  switch (alignment_) {
    case CBRS_ALIGN_LEFT:
      delta = offset.x;
      break;
    case CBRS_ALIGN_RIGHT:
      delta = -offset.x;
      break;
    case CBRS_ALIGN_TOP:
      delta = offset.y;
      break;
    default:
      delta = -offset.y;
      break;
  }
  LONG min = kKitPaneMinExtent;
  for (KitDockingPane* pane : bars_) {
    SIZE size{};
    pane->GetMinSize(size);
    min = std::max(min, IsHorizontal() ? size.cy : size.cx);
  }
  const LONG upper = limit_ > 0 ? std::max(limit_ - kKitPaneMinExtent, min) : 16384;
  size_ = std::clamp<LONG>(size_ + delta, min, upper);
  if (dock_site_ && dock_site_->m_hWnd) dock_site_->RecalcLayout();
}

void KitSlider::StopTracking(BOOL save) {
  if (!tracking_) return;
  tracking_ = FALSE;
  if (!save && size_ != size_at_start_) {
    size_ = size_at_start_;
    if (dock_site_ && dock_site_->m_hWnd) dock_site_->RecalcLayout();
  }
  if (GetCapture() == m_hWnd) ReleaseCapture();
}

void KitSlider::OnLButtonDown(UINT, POINT point) {
  tracking_ = TRUE;
  last_ = point;
  ::ClientToScreen(m_hWnd, &last_);
  size_at_start_ = size_;
  ::SetCapture(m_hWnd);
}

void KitSlider::OnMouseMove(UINT flags, POINT point) {
  if (!tracking_) {
    FwControlBar::OnMouseMove(flags, point);
    return;
  }
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  const LONG before = size_;
  Move(POINT{screen.x - last_.x, screen.y - last_.y});
  // What the size could not follow (limits) stays owed to the pointer.
  const LONG moved = size_ - before;
  switch (alignment_) {
    case CBRS_ALIGN_LEFT:
      last_.x += moved;
      break;
    case CBRS_ALIGN_RIGHT:
      last_.x -= moved;
      break;
    case CBRS_ALIGN_TOP:
      last_.y += moved;
      break;
    default:
      last_.y -= moved;
      break;
  }
}

void KitSlider::OnLButtonUp(UINT flags, POINT point) {
  if (tracking_) {
    StopTracking(TRUE);
    return;
  }
  FwControlBar::OnLButtonUp(flags, point);
}

void KitSlider::OnCaptureChanged(FwWnd* wnd) {
  if (tracking_) StopTracking(TRUE);
  FwControlBar::OnCaptureChanged(wnd);
}

BOOL KitSlider::OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
  if (hit_test != HTCLIENT) return FwControlBar::OnSetCursor(wnd, hit_test, message);
  KitGlobalData& data = KitGlobalData::Get();
  HCURSOR cursor = data.StretchCursor(IsHorizontal());
  if (!cursor) cursor = LoadCursorW(nullptr, IsHorizontal() ? IDC_SIZENS : IDC_SIZEWE);
  SetCursor(cursor);
  return TRUE;
}

void KitSlider::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager::GetInstance()->OnDrawSlider(dc, this, client, FALSE);
  EndPaint(m_hWnd, &ps);
}

void KitSlider::PostNcDestroy() {
  if (dock_site_ && dock_site_->m_hWnd)
    if (KitDockManager* manager = KitDockManager::FromFrame(dock_site_->m_hWnd))
      manager->RemoveSlider(this);
  for (KitDockingPane* pane : bars_)
    if (pane->m_pDefaultSlider == this) pane->m_pDefaultSlider = nullptr;
  bars_.clear();
  FwControlBar::PostNcDestroy();
}
